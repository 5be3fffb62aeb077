#!/usr/bin/env bash
# Screenshots of every stage as a child sees it: plays the whole-story walkthrough
# (tests/e2e/WholeStory.txt) on the built headless host against the promotion server on
# loopback, with a screenshot before every touch and one a moment into every drag (the tool in
# the hand). The shots are named by stage and walkthrough line: 1-treatment-0052.png is the
# screen before the touch of line 52, 1-treatment-0054-drag.png the tool in the hand after the
# move of line 54.
#
#   tools/stage_shots.sh [--build DIR] [--size WxH] [OUTDIR]
#
# DIR is the build tree (default build/), WxH the window (default 768x1024), OUTDIR where the
# shots go (default DIR/stage_shots/WxH; the shots left there by an earlier run are removed).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

# DIR and OUTDIR as given are taken from where the script is called.
build=$repo/build
size=768x1024
out=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build|--size)
      if [[ $# -lt 2 ]]; then echo "$1 needs a value (see --help)" >&2; exit 2; fi
      if [[ $1 == --build ]]; then build=$2; else size=$2; fi
      shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1 (see --help)" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
out=${out:-$build/stage_shots/$size}
build=$(cd "$build" 2>/dev/null && pwd || echo "$build")
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$repo"
headless="$build/bin/lunavelle-headless"
server="$build/bin/lunavelle-server"
for program in "$headless" "$server"; do
  if [[ ! -x "$program" ]]; then
    echo "$program is missing: build it first (cmake --build $build)" >&2
    exit 1
  fi
done

rm -f "$out"/[0-9]-*.png
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The promotion server, so that the house adverts the walkthrough closes do come.
"$server" --listen 127.0.0.1:0 --db "$work/promo.sqlite" --sample "$build/server/sample" \
  >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
url=""
for _ in $(seq 1 100); do
  line=$(head -n 1 "$work/server.out")
  if [[ "$line" == "listening on "* ]]; then url=${line#listening on }; break; fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$url" ]]; then
  echo "the promotion server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

# The walkthrough with the shots put in. A stage's name comes from its heading
# ("# 1. The treatment: ..." gives "1-treatment"); before it, the title and the map.
awk -v out="$out" '
  function shot(suffix) { printf "shot %s/%s-%04d%s.png\n", out, stage, NR, suffix }
  /^# [0-9]+\. The [a-z-]+/ { name = $4; sub(/[^a-z-].*/, "", name); stage = $2 name; sub(/\./, "-", stage) }
  /^(down|tap)( if)? / { shot("") }
  { print }
  /^down( if)? / { dragging = 1; next }
  dragging && /^move( if)? / { shot("-drag"); dragging = 0 }
  /^up/ { dragging = 0 }
' stage="0-title" "tests/e2e/WholeStory.txt" >"$work/script.txt"

mkdir -p "$work/run/pictures"
(cd "$work/run" && "$headless" --size "$size" --seed 1 --time 1798372800 --server "$url" \
  --data "$work/run/data" --script - <<<"java answer getSDPictures $work/run/pictures/story.png
$(cat "$work/script.txt")")
echo "$(ls "$out" | wc -l) screenshots in $out"
