#!/usr/bin/env python3
"""A seeded random player for the headless host: it taps, drags and gestures on what is on
screen, with several fingers, the back key, background and foreground and the Java part's
callbacks, and reports a crash, a non-zero exit, a sanitizer report, a hang or a stuck game.

  tools/monkey.py run --start tests/monkey/treatment.txt --seed 7 --events 300 --size 768x1024
  tools/monkey.py replay build/monkey/treatment-768x1024-s7.txt
  tools/monkey.py shrink build/monkey/treatment-768x1024-s7.txt

A run drives `lunavelle-headless --interactive`: it reads the tree (`dump tree -`) before each
event, so most taps land on visible nodes. Every command it sends is written to a script; a
failing run keeps it, headed by the failure and the command that replays it. The script is a
plain headless script too (coordinates only), so the host alone replays a crash with
`lunavelle-headless --size ... --seed ... --time ... --script FILE`.

Stuck: 20 s of game time in which the tree (its nodes, their visibility, opacity and size;
particles and positions aside) does not change. The monkey then taps every visible node in turn,
the button bar's last, each followed by half a second; when none of them changes the tree
either, the game is stuck. Exit status: 0 when every run passed, 1 when one failed, 2 for bad
arguments or a host that cannot be started.
"""

import argparse
import concurrent.futures
import json
import os
import queue
import random
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_HOST = os.path.join(ROOT, "build", "bin", "lunavelle-headless")
CLOCK = 1798372800  # the fixed clock start of every run
FRAME = 1.0 / 60
STUCK_SECONDS = 20.0
STUCK_DETAIL = f"nothing changed for {STUCK_SECONDS:.0f} s of game time, and no tap on a visible node changed it"
PROBE_WAIT = 0.5
PROBE_LIMIT = 80
CALLBACKS = ["onRewardVideoClose", "onRewardVideoCloseComplete", "onRewardVideoSuccess",
             "onBannerSuccess", "onInterstialSuccess"]
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                       r"UndefinedBehaviorSanitizer|SUMMARY: \w+Sanitizer")
EVENT_MARK = "# --- event "
START_MARK = "# --- start"


class Failure(Exception):
    """What went wrong: kind is crash, exit, sanitizer, hang, stuck or refused."""

    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind = kind
        self.detail = detail

    def signature(self):
        return (self.kind, self.detail)


def sanitizer_summary(text):
    """The line that names a sanitizer report, or None."""
    lines = text.splitlines()
    for line in lines:
        if line.startswith("SUMMARY: ") and "Sanitizer" in line:
            return line.strip()
    for line in lines:
        if SANITIZER.search(line):
            return line.strip()
    return None


def sanitizer_env():
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:abort_on_error=0:"
                                   "detect_stack_use_after_return=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    return env


# --- the host process ---

class Host:
    """lunavelle-headless --interactive: one command a line, one status line back."""

    def __init__(self, binary, options, timeout):
        self.timeout = timeout
        self.errfile = tempfile.TemporaryFile(mode="w+b")
        self.datadir = tempfile.TemporaryDirectory(prefix="lunavelle-monkey-")
        try:
            self.proc = subprocess.Popen(
                [binary, "--interactive", "--data", self.datadir.name] + options,
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errfile,
                env=sanitizer_env(), text=True, bufsize=1)
        except OSError as e:
            self.datadir.cleanup()
            raise SystemExit(f"monkey: cannot start the host {binary}: {e}")
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.ended = False

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def stderr_text(self):
        self.errfile.seek(0)
        return self.errfile.read().decode("utf-8", "replace")

    def _died(self):
        """The failure of a host that stopped answering on its own."""
        try:
            code = self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.kill()
            return Failure("hang", "the host closed its output but did not exit")
        summary = sanitizer_summary(self.stderr_text())
        if summary:
            return Failure("sanitizer", summary)
        if code < 0:
            return Failure("crash", f"signal {-code}")
        return Failure("exit", f"status {code} before the end")

    def send(self, command, game_seconds=0.0):
        """Runs one command; returns its data lines. Raises Failure."""
        if self.ended:
            return []
        try:
            self.proc.stdin.write(command + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self._died()
        data = []
        deadline = time.monotonic() + self.timeout + 10 * game_seconds
        while True:
            left = deadline - time.monotonic()
            try:
                line = self.lines.get(timeout=max(0.01, left))
            except queue.Empty:
                self.kill()
                raise Failure("hang", f"no answer to \"{command}\" within {self.timeout + 10 * game_seconds:.0f} s")
            if line is None:
                raise self._died()
            if line == "ok":
                return data
            if line == "end":
                self.ended = True
                return data
            if line.startswith("error: "):
                raise Failure("refused", line[len("error: "):])
            data.append(line)

    def finish(self):
        """Quits and checks the exit: a leak or a non-zero status is a failure."""
        if not self.ended:
            self.send("quit")
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            code = self.proc.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failure("hang", "the host did not exit after quit")
        summary = sanitizer_summary(self.stderr_text())
        self.close()
        if summary:
            raise Failure("sanitizer", summary)
        if code < 0:
            raise Failure("crash", f"signal {-code} at exit")
        if code != 0:
            raise Failure("exit", f"status {code} at exit")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def close(self):
        self.kill()
        self.errfile.close()
        self.datadir.cleanup()


# --- the tree ---

class Tree:
    """The nodes of a tree dump that matter here: what can be tapped and what shows progress."""

    def __init__(self, dump, window):
        self.window = window
        self.targets = []  # (x0, y0, x1, y1, weight), boxes clipped to the window
        self.view = None  # the class of the main layer's view
        shape = []
        if dump is not None:
            for layer in dump.get("children", []):
                self._walk(layer, 0, True, layer.get("class", ""), shape)
                if layer.get("class") == "game::MainLayer" and layer.get("children"):
                    self.view = layer["children"][0].get("class", "").replace("game::", "")
        self.fingerprint = hash(tuple(shape))

    def _walk(self, node, depth, shown, layer, shape):
        cls = node.get("class", "")
        if cls == "eng::ParticleSystem":
            return
        shown = shown and bool(node.get("visible"))
        opacity = node.get("opacity", 0)
        size = tuple(round(v or 0) for v in node.get("size", [0, 0]))
        shape.append((depth, cls, node.get("name"), node.get("tag"), shown, opacity, size))
        if shown and opacity > 0 and depth > 0:
            self._target(node.get("world"), 0.2 if layer == "game::ButtonLayer" else 1.0)
        for child in node.get("children", []):
            self._walk(child, depth + 1, shown, layer, shape)

    def _target(self, world, weight):
        if not world or any(v is None for v in world):
            return
        w, h = self.window
        x0, y0, x1, y1 = max(world[0], 0), max(world[1], 0), min(world[2], w), min(world[3], h)
        if x1 - x0 < 1 or y1 - y0 < 1:
            return
        # A box that covers most of the window is a backdrop: rarely worth a tap of its own.
        if (x1 - x0) * (y1 - y0) > 0.6 * w * h:
            weight *= 0.1
        box = (round(x0), round(y0), round(x1), round(y1), weight)
        if box not in self.targets:
            self.targets.append(box)

    def probe_points(self):
        """The centre of every target, the bar's last."""
        points = [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2, b[4]) for b in self.targets]
        points.sort(key=lambda p: p[2] < 1.0)  # stable: tree order, then the bar
        seen, out = set(), []
        for x, y, _ in points:
            key = (round(x), round(y))
            if key not in seen:
                seen.add(key)
                out.append(key)
        return out[:PROBE_LIMIT]


def read_tree(host, window):
    lines = host.send("dump tree -")
    if host.ended:
        return None
    try:
        return Tree(json.loads("\n".join(lines)), window)
    except ValueError as e:
        raise Failure("refused", f"the tree dump does not read as JSON: {e}")


# --- events ---

def fmt(v):
    text = f"{v:.1f}"
    return text[:-2] if text.endswith(".0") else text


def seconds_of(command):
    """Game time a command takes, in seconds."""
    words = command.split()
    if not words:
        return 0.0
    if words[0] == "wait":
        return float(words[1])
    if words[0] == "tap":
        return FRAME
    if words[0] == "drag":
        return max(FRAME, float(words[-1]))
    return 0.0


class Events:
    """The random mix of inputs, each event a few script lines."""

    KINDS = [("tap", 50), ("tap_anywhere", 5), ("drag", 14), ("gesture", 8), ("fingers", 5),
             ("wait", 8), ("back", 4), ("background", 2), ("java", 4), ("stray", 1)]

    def __init__(self, rng, window):
        self.rng = rng
        self.window = window

    def point_in(self, tree):
        r = self.rng
        if not tree.targets:
            return self.anywhere()
        x0, y0, x1, y1, _ = r.choices(tree.targets, weights=[t[4] for t in tree.targets])[0]
        # Mostly near the middle of the box, sometimes anywhere in it.
        if r.random() < 0.7:
            return ((x0 + x1) / 2 + r.uniform(-0.25, 0.25) * (x1 - x0),
                    (y0 + y1) / 2 + r.uniform(-0.25, 0.25) * (y1 - y0))
        return r.uniform(x0, x1), r.uniform(y0, y1)

    def anywhere(self):
        # Anywhere in the window: a finger never lands outside it, and the host refuses one that would.
        w, h = self.window
        return self.rng.uniform(0, w), self.rng.uniform(0, h)

    def pause(self):
        r = self.rng.random()
        if r < 0.1:
            return []
        return [f"wait {fmt(self.rng.uniform(0.05, 0.2) if r < 0.5 else self.rng.uniform(0.2, 0.8))}"]

    def next(self, tree):
        r = self.rng
        kind = r.choices([k for k, _ in self.KINDS], weights=[w for _, w in self.KINDS])[0]
        p = lambda xy: f"{fmt(xy[0])} {fmt(xy[1])}"
        lines = []
        if kind == "tap":
            lines = [f"tap {p(self.point_in(tree))}"]
            if r.random() < 0.1:  # a double tap
                lines += [f"tap {lines[0][4:]}"]
        elif kind == "tap_anywhere":
            lines = [f"tap {p(self.anywhere())}"]
        elif kind == "drag":
            to = self.point_in(tree) if r.random() < 0.7 else self.anywhere()
            lines = [f"drag {p(self.point_in(tree))} {p(to)} {fmt(r.uniform(0.1, 1.2))}"]
        elif kind == "gesture":
            lines = [f"down {p(self.point_in(tree))}"]
            for _ in range(r.randint(2, 6)):
                to = self.point_in(tree) if r.random() < 0.6 else self.anywhere()
                lines += [f"wait {fmt(r.uniform(0.03, 0.3))}", f"move {p(to)}"]
            lines += [f"wait {fmt(r.uniform(0.0, 0.3))}", f"up {p(self.point_in(tree))}"]
        elif kind == "fingers":
            fingers = list(range(r.randint(2, 3)))
            for f in fingers:
                lines += [f"down {p(self.point_in(tree))} {f}", f"wait {fmt(r.uniform(0.0, 0.2))}"]
            for _ in range(r.randint(1, 4)):
                lines += [f"move {p(self.point_in(tree))} {r.choice(fingers)}", "wait 0.1"]
            r.shuffle(fingers)
            for f in fingers:
                lines += [f"up {p(self.point_in(tree))} {f}", f"wait {fmt(r.uniform(0.0, 0.2))}"]
        elif kind == "wait":
            lines = [f"wait {fmt(r.uniform(0.5, 4.0))}"]
        elif kind == "back":
            lines = ["key back"]
        elif kind == "background":
            lines = ["background", f"wait {fmt(r.uniform(0.0, 1.0))}"]
            if r.random() < 0.2:
                lines += ["background"]  # twice: the second is ignored
            lines += ["foreground"]
            if r.random() < 0.2:
                lines += ["foreground"]
        elif kind == "java":
            lines = [f"java {r.choice(CALLBACKS)}"]
        elif kind == "stray":  # a finger that is not down moves or lifts
            f = r.randint(4, 9)
            lines = [f"{r.choice(['move', 'up'])} {p(self.anywhere())} {f}"]
        return [l for l in lines if l != "wait 0"] + self.pause()


# --- a run ---

class Session:
    """One host process, the commands sent to it and the game time they took."""

    def __init__(self, binary, options, timeout):
        self.options = options
        self.window = window_of(options)
        self.host = Host(binary, options, timeout)
        self.sent = []  # every command, dumps aside
        self.clock = 0.0
        self.last_change = 0.0
        self.fingerprint = None
        self.views = {}  # the main layer's views, in the order they first showed: trees seen

    def send(self, command):
        self.sent.append(command)
        seconds = seconds_of(command)
        data = self.host.send(command, seconds)
        self.clock += seconds
        return data

    def tree(self):
        """The tree now; None once the game has ended."""
        tree = read_tree(self.host, self.window)
        if tree is not None and tree.fingerprint != self.fingerprint:
            self.fingerprint = tree.fingerprint
            self.last_change = self.clock
        if tree is not None and tree.view:
            self.views[tree.view] = self.views.get(tree.view, 0) + 1
        return tree

    def stuck_check(self, wait_first=False):
        """True when nothing changes the tree: first (when asked) 20 s of waiting, in which a
        curtain or a pop-up may close, then a tap on every target."""
        tree = self.tree()
        if tree is None:
            return False
        before = self.fingerprint
        waited = 0.0
        while wait_first and waited < STUCK_SECONDS:
            self.send("wait 1")
            waited += 1
            tree = self.tree()
            if tree is None or tree.fingerprint != before:
                return False
        for x, y in tree.probe_points():
            self.send(f"tap {x} {y}")
            self.send(f"wait {PROBE_WAIT}")
            after = self.tree()
            if after is None or after.fingerprint != before:
                return False
        return True

    def close(self):
        self.host.close()


def host_options(size, seed):
    return ["--size", f"{size[0]}x{size[1]}", "--seed", str(seed), "--time", str(CLOCK)]


def window_of(options):
    i = options.index("--size") if "--size" in options else -1
    return parse_size(options[i + 1]) if i >= 0 else (768, 1024)


def read_start(path):
    """The name and the lines of a starting point: title, or a script leading to a scene."""
    if path == "title":
        return "title", ["wait 6"]
    with open(path) as f:
        lines = [l.strip() for l in f]
    name = os.path.splitext(os.path.basename(path))[0]
    return name, [l for l in lines if l and not l.startswith("#")]


def parse_size(text):
    m = re.fullmatch(r"(\d+)x(\d+)", text)
    if not m or int(m.group(1)) == 0 or int(m.group(2)) == 0:
        raise argparse.ArgumentTypeError(f"bad size \"{text}\" (expected WIDTHxHEIGHT)")
    return int(m.group(1)), int(m.group(2))


def parse_seeds(text):
    m = re.fullmatch(r"(\d+)(?:-(\d+))?", text)
    if not m or int(m.group(2) or m.group(1)) < int(m.group(1)):
        raise argparse.ArgumentTypeError(f"bad seed \"{text}\" (expected N or N-M)")
    return list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))


def write_script(path, header, prefix, events):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        for line in header:
            f.write(f"# {line}\n")
        f.write(f"{START_MARK} ---\n")
        for line in prefix:
            f.write(line + "\n")
        for i, event in enumerate(events, 1):
            f.write(f"{EVENT_MARK}{i} ---\n")
            for line in event:
                f.write(line + "\n")


def script_header(about, options, failure, path):
    host = " ".join(options)
    lines = [f"monkey: {about}", f"host: {host}"]
    if failure:
        lines.append(f"failure: {failure.kind}: {failure.detail}")
    return lines + [f"replay: tools/monkey.py replay {path}",
                    f"or: build/bin/lunavelle-headless {host} --script {path}"]


def run_one(args, start, seed, size):
    """Plays one run; returns (passed, message)."""
    name, prefix = read_start(start)
    rng = random.Random(f"{seed}/{name}/{size[0]}x{size[1]}")
    path = os.path.join(args.out, f"{name}-{size[0]}x{size[1]}-s{seed}.txt")
    about = f"start {start}, seed {seed}, {args.events} events, size {size[0]}x{size[1]}"
    session = Session(args.host, host_options(size, seed), args.timeout)
    starts = []  # where each event begins in session.sent
    failure = None
    checks = 0  # stuck checks that found the game going
    try:
        for line in prefix:
            session.send(line)
        events = Events(rng, size)
        tree = session.tree()
        while len(starts) < args.events and tree is not None:
            starts.append(len(session.sent))
            for line in events.next(tree):
                session.send(line)
            tree = session.tree()
            if tree is not None and session.clock - session.last_change >= STUCK_SECONDS:
                checks += 1
                starts.append(len(session.sent))
                if session.stuck_check():
                    del session.sent[starts.pop():]  # a replay checks again
                    failure = Failure("stuck", STUCK_DETAIL)
                    break
                tree = session.tree()
        ended = session.host.ended
        if failure is None:
            session.host.finish()
    except Failure as f:
        failure = f
    finally:
        session.close()
    played = len(prefix)
    bounds = [max(played, b) for b in starts] + [len(session.sent)]
    prefix_sent = session.sent[:played]
    script = [session.sent[a:b] for a, b in zip(bounds, bounds[1:]) if b > a]
    if failure is not None or args.keep:
        write_script(path, script_header(about, session.options, failure, path), prefix_sent, script)
    label = f"{name} {size[0]}x{size[1]} seed {seed}"
    if failure is None:
        note = f" (the game ended itself after {len(script)} events)" if ended else ""
        note += f", {checks} stuck checks" if checks else ""
        return True, (f"pass  {label}: {len(script)} events, {session.clock:.0f} s of game time{note}; "
                      f"views: {' '.join(f'{v} {n}' for v, n in session.views.items())}")
    message = f"FAIL  {label}: {failure.kind}: {failure.detail}\n      script: {path}"
    if args.shrink and failure.kind != "hang":
        small = shrink(args, path)
        if small:
            message += f"\n      shrunk: {small}"
    return False, message


# --- replay and shrink ---

def read_script(path):
    """(header dict, prefix lines, event line lists) of a monkey script."""
    header, prefix, events = {}, [], []
    section = None
    if not os.path.isfile(path):
        raise SystemExit(f"monkey: no script {path} (a run writes one when it fails, or with --keep)")
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith(START_MARK):
                section = prefix
                continue
            if line.startswith(EVENT_MARK):
                events.append([])
                section = events[-1]
                continue
            if section is None:
                m = re.match(r"# (\w+): (.*)", line)
                if m:
                    header[m.group(1)] = m.group(2)
                continue
            if line.strip() and not line.startswith("#"):
                section.append(line.strip())
    if "host" not in header:
        raise SystemExit(f"monkey: {path} has no \"# host:\" line; it is not a monkey script")
    return header, prefix, events


def replay_lines(args, options, lines, check_stuck):
    """Plays `lines` on a fresh host; returns the Failure seen, or None."""
    session = Session(args.host, options, args.timeout)
    try:
        for line in lines:
            session.send(line)
        if check_stuck and not session.host.ended and session.stuck_check(wait_first=True):
            return Failure("stuck", STUCK_DETAIL)
        session.host.finish()
        return None
    except Failure as f:
        return f
    finally:
        session.close()


def expected_failure(header):
    m = re.match(r"(\w+): (.*)", header.get("failure", ""))
    return (m.group(1), m.group(2)) if m else None


def same_failure(found, expected):
    """Whether a replay failed as the script says: the same kind and report (a leak of any
    size counts as the same leak)."""
    if found is None:
        return False
    if expected is None:
        return True
    leak = lambda d: re.sub(r"\d+ byte\(s\) leaked in \d+ allocation\(s\)", "a leak", d)
    return found.kind == expected[0] and (found.kind in ("stuck", "hang") or leak(found.detail) == leak(expected[1]))


def cmd_replay(args):
    header, prefix, events = read_script(args.script)
    expected = expected_failure(header)
    lines = prefix + [l for e in events for l in e]
    found = replay_lines(args, header["host"].split(), lines, expected is not None and expected[0] == "stuck")
    if found is None:
        print(f"replay: no failure ({len(events)} events)")
        return 0
    same = "" if expected is None or same_failure(found, expected) else " (not the failure the script names)"
    print(f"replay: {found.kind}: {found.detail}{same}")
    return 1


def shrink(args, path):
    """Removes events while the failure stays the same; returns the shrunk script's path, or
    None when there is nothing to shrink or it does not fail again (both said on stderr)."""
    header, prefix, events = read_script(path)
    expected = expected_failure(header)
    if expected is None:
        print(f"shrink: {path} names no failure (its run passed); there is nothing to shrink", file=sys.stderr)
        return None
    options = header["host"].split()
    stuck = expected[0] == "stuck"
    runs = [0]

    def fails(subset):
        runs[0] += 1
        found = replay_lines(args, options, prefix + [l for e in subset for l in e], stuck)
        return same_failure(found, expected)

    if not fails(events):
        print(f"shrink: {path} does not fail the same way again; left as it is", file=sys.stderr)
        return None
    # Delta debugging over whole events: drop chunks, halving the chunk size down to one.
    chunk = max(1, len(events) // 2)
    while chunk >= 1 and runs[0] < args.budget:
        i, removed = 0, False
        while i < len(events) and runs[0] < args.budget:
            trial = events[:i] + events[i + chunk:]
            if trial != events and fails(trial):
                events, removed = trial, True
            else:
                i += chunk
        if not removed:
            chunk //= 2
    small = re.sub(r"\.txt$", "", path) + ".min.txt"
    about = f"{header.get('monkey', path)}; shrunk to {len(events)} events in {runs[0]} runs"
    write_script(small, script_header(about, options, Failure(*expected), small), prefix, events)
    return small


def cmd_shrink(args):
    small = shrink(args, args.script)
    if small:
        print(f"shrunk: {small}")
        return 0
    # A passing run's script has nothing to shrink: not an error.
    return 0 if expected_failure(read_script(args.script)[0]) is None else 1


def cmd_run(args):
    if not os.access(args.host, os.X_OK):
        print(f"monkey: no host at {args.host} (build it, or pass --host)", file=sys.stderr)
        return 2
    for start in args.start:
        if start != "title" and not os.path.isfile(start):
            print(f"monkey: no start script {start}", file=sys.stderr)
            return 2
    runs = [(start, seed, size) for start in args.start for seed in args.seed for size in (args.size or [(768, 1024)])]
    passed = True
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for ok, message in pool.map(lambda r: run_one(args, *r), runs):
            print(message, flush=True)
            passed = passed and ok
    return 0 if passed else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    common = argparse.ArgumentParser(add_help=False)
    common.add_argument("--host", default=DEFAULT_HOST, help="the headless host (default build/bin/lunavelle-headless)")
    common.add_argument("--timeout", type=float, default=60,
                        help="seconds a command may take before the host counts as hung (default 60)")
    sub = parser.add_subparsers(dest="command", required=True)

    run = sub.add_parser("run", parents=[common], help="play seeded random runs")
    run.add_argument("--start", action="append", required=True,
                     help="title, or a script that leads to the starting scene (repeatable)")
    run.add_argument("--seed", type=parse_seeds, default="1", help="a seed or a range N-M (default 1)")
    run.add_argument("--events", type=int, default=300, help="events a run (default 300)")
    run.add_argument("--size", type=parse_size, action="append", help="window size WxH (repeatable; default 768x1024)")
    run.add_argument("--out", default=os.path.join(ROOT, "build", "monkey"), help="folder of the scripts")
    run.add_argument("--jobs", type=int, default=1, help="runs at once (default 1)")
    run.add_argument("--keep", action="store_true", help="write the script of a run that passed too")
    run.add_argument("--shrink", action="store_true", help="shrink the script of a failing run")
    run.add_argument("--budget", type=int, default=300, help="host runs a shrink may take (default 300)")

    replay = sub.add_parser("replay", parents=[common], help="play a script again and report what it does")
    replay.add_argument("script")

    small = sub.add_parser("shrink", parents=[common], help="remove the events a failure does not need")
    small.add_argument("script")
    small.add_argument("--budget", type=int, default=300, help="host runs it may take (default 300)")

    args = parser.parse_args()
    if args.command == "run":
        return cmd_run(args)
    if args.command == "replay":
        return cmd_replay(args)
    return cmd_shrink(args)


if __name__ == "__main__":
    sys.exit(main())
