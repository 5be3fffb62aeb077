#!/usr/bin/env python3
"""A hostile promotion server, to see what broken or malicious replies do to the game, and slow
clients to see what they do to the real server. For Release builds, by hand; figures depend on
the machine and what else runs on it.

  tools/hostile_server.py serve --case inflate_bomb          # prints its URL, serves until ^C
  tools/hostile_server.py frames --host build-rel/bin/lunavelle-headless [--case NAME ...]
  tools/hostile_server.py trickle --server build-rel/bin/lunavelle-server --clients 200

`frames` plays each case against the headless host in real time (`--interactive`, one frame a
command, paced at 60 frames a second): the launch, the title, the map and the treatment stage,
where the house banner and interstitial show their pictures, with a screenshot every 15 frames
so that drawing is timed too. It reports the slowest frame (logic, and logic with a screenshot)
and the host's peak resident memory, and checks that the journal dump is strict JSON and that
no overlong package id reached the Java part.

`trickle` starts the server on a free port with a scratch database, holds CLIENTS connections
that send a request a byte every 100 ms (coming back at once when cut off), and times ordinary
requests meanwhile; then it sends REQUESTS requests, IN_FLIGHT at once, and counts those that
were not answered.

Cases (every picture of every advert and app is the case's file):
  text_bomb      PNG, 300 zTXt chunks inflating to 8 MB of text each (2.4 MB)
  text_bomb_990  PNG, 990 of them (7.7 MB)
  inflate_bomb   64 x 64 PNG whose pixel data inflates to 1 GB (1 MB)
  inflate_bomb_big  the same to 7.5 GB (7.5 MB)
  scan_bomb      progressive 4096 x 4096 JPEG of 200,000 scans (8 MB)
  big_legal      a legal 4096 x 4096 PNG (about 70 KB)
  huge_header    a PNG claiming 30000 x 30000
  deep_reply     every reply nested 1,000,000 deep
  bad_text       replies with bytes that are no UTF-8 and a 2.7 MB ios_id
"""

import argparse
import http.server
import json
import os
import socket
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CACHE = os.path.join(tempfile.gettempdir(), "lunavelle-hostile")


# --- hostile files ---

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, idat, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    chunks = b"".join(png_chunk(b"IDAT", idat[i:i + (1 << 20)]) for i in range(0, len(idat), 1 << 20))
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra + chunks + png_chunk(b"IEND", b"")


def rows(width, height):
    return (b"\x00" + b"\xff\x00\x00\xff" * width) * height


def text_bomb(count):
    text = zlib.compress(b"a" * (8 << 20), 9)
    extra = b"".join(png_chunk(b"zTXt", b"Comment%d\x00\x00" % i + text) for i in range(count))
    return png(64, 64, zlib.compress(rows(64, 64)), extra)


def inflate_bomb(gigabytes):
    z = zlib.compressobj(9)
    data = z.compress(rows(64, 64))
    zeros = bytes(1 << 20)
    for _ in range(int(gigabytes * 1024)):
        data += z.compress(zeros)
    return png(64, 64, data + z.flush())


def scan_bomb(side=4096, scans=200000):
    """A grey progressive JPEG whose coefficients are all zero: one DC scan, then the same AC
    scan (every block an end-of-band run) again and again."""
    blocks = (side // 8) ** 2
    one_code = bytes([1] + [0] * 15)  # one Huffman code, one bit long
    out = bytearray(b"\xff\xd8")
    out += b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + bytes([1] * 64)
    out += b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, side, side, 1) + bytes([1, 0x11, 0])
    out += b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + one_code + b"\x00"  # DC: category 0
    out += b"\xff\xc4" + struct.pack(">H", 20) + b"\x10" + one_code + b"\xe0"  # AC: a run of 2^14 + 14 bits
    out += b"\xff\xda" + struct.pack(">HB", 8, 1) + bytes([1, 0x00, 0, 0, 0]) + bytes(blocks // 8)
    ac = b"\xff\xda" + struct.pack(">HB", 8, 1) + bytes([1, 0x00, 1, 63, 0]) + bytes(blocks // 16384 * 15 // 8)
    out += ac * scans
    out += b"\xff\xd9"
    return bytes(out)


def picture(case):
    makers = {
        "text_bomb": lambda: text_bomb(300),
        "text_bomb_990": lambda: text_bomb(990),
        "inflate_bomb": lambda: inflate_bomb(1),
        "inflate_bomb_big": lambda: inflate_bomb(7.5),
        "scan_bomb": scan_bomb,
        "big_legal": lambda: png(4096, 4096, zlib.compress(rows(4096, 4096), 9)),
        "huge_header": lambda: png(30000, 30000, zlib.compress(bytes(4096))),
    }
    if case not in makers:
        return None
    os.makedirs(CACHE, exist_ok=True)
    path = os.path.join(CACHE, case + (".jpg" if case == "scan_bomb" else ".png"))
    if not os.path.exists(path):
        with open(path + ".part", "wb") as f:
            f.write(makers[case]())
        os.replace(path + ".part", path)
    with open(path, "rb") as f:
        return f.read()


CASES = ["text_bomb", "text_bomb_990", "inflate_bomb", "inflate_bomb_big", "scan_bomb", "big_legal", "huge_header",
         "deep_reply", "bad_text"]


# --- the server ---

class Hostile(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    case = "big_legal"
    body = b""
    base = ""

    def log_message(self, *args):
        pass

    def send(self, status, body, kind):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path.startswith("/pictures/") and self.body:
            self.send(200, self.body, "image/png")
        else:
            self.send(404, b"{}", "application/json")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        endpoint = self.path.rsplit("/", 1)[-1]
        self.send(200, reply(self.case, endpoint, self.base), "application/json")


def reply(case, endpoint, base):
    if case == "deep_reply":
        return b"[" * 1000000 + b"]" * 1000000
    url = base + "/pictures/" + case + ".png"
    iosid = "org.example.app"
    name = "Advert"
    if case == "bad_text":
        url = base + "/pictures/\udcff\udcfe.png"
        iosid = "org." + "z" * 2700000
        name = "bad \udcff\udcc0\udc80 bytes"
    advert = {"advert_id": 1, "advert_code": "C1", "advert_name": name, "advert_bag": iosid, "ios_id": iosid,
              "banner_image": url, "advert_image": url, "p_images_arr": [url] * 3, "l_images_arr": [url] * 3,
              "portrait_image": url, "shu_mp4_image": url}
    if endpoint in ("advertNew", "advert"):
        data = advert
    elif endpoint == "appList":
        data = {"apps": [{"app_name": name, "app_url": "https://store.example/a", "app_image": url, "app_bag": iosid}] * 12}
    elif endpoint == "protocolCalvetra":
        data = {"content": "<p>" + "Policy text. " * 55000 + "</p>"}
    else:
        data = {}
    return json.dumps({"data": data}, ensure_ascii=False).encode("utf-8", "surrogateescape")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    request_queue_size = 128


def start_server(case):
    handler = type("Handler", (Hostile,), {"case": case, "body": picture(case) or b""})
    server = Server(("127.0.0.1", 0), handler)
    handler.base = "http://127.0.0.1:%d" % server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, handler.base


# --- the game against it ---

PLAY = [(6.0, "tap node **/start"), (12.0, "tap node **/ditu/level#1"), (24.0, None)]


class Host:
    def __init__(self, binary, url):
        self.data = tempfile.TemporaryDirectory(prefix="lunavelle-hostile-")
        self.proc = subprocess.Popen([binary, "--interactive", "--size", "768x1024", "--time", "1798372800",
                                      "--data", self.data.name, "--server", url],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, errors="replace", bufsize=1)

    def send(self, line):
        start = time.monotonic()
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        while True:
            answer = self.proc.stdout.readline()
            if not answer:
                raise RuntimeError("the host ended at: " + line)
            if answer.startswith(("ok", "error", "end")):
                return time.monotonic() - start, answer.strip()

    def peak_mb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
        return 0.0

    def close(self):
        try:
            self.send("quit")
        except (RuntimeError, BrokenPipeError):
            pass
        self.proc.wait(timeout=30)
        self.data.cleanup()


def frames(args):
    worst_all = 0.0
    peak_all = 0.0
    for case in args.case or CASES:
        server, url = start_server(case)
        host = Host(args.host, url)
        shot = os.path.join(host.data.name, "frame.png")
        logic, drawn, frame = 0.0, 0.0, 0
        try:
            for until, action in PLAY:
                while frame / 60.0 < until:
                    due = time.monotonic() + 1 / 60.0
                    took, _ = host.send("wait 0.0166")
                    logic = max(logic, took)
                    if frame % 15 == 0:
                        took_shot, _ = host.send("shot " + shot)
                        drawn = max(drawn, took + took_shot)
                    frame += 1
                    time.sleep(max(0.0, due - time.monotonic()))
                if action:
                    host.send(action)
            journal = os.path.join(host.data.name, "journal.json")
            host.send("dump journal " + journal)
            with open(journal, "rb") as f:
                entries = json.loads(f.read().decode("utf-8", "strict"))
            overlong = [e for e in entries if e.get("kind") == "java" and len(json.dumps(e)) > 100000]
            peak = host.peak_mb()
        finally:
            host.close()
            server.shutdown()
        worst_all, peak_all = max(worst_all, drawn, logic), max(peak_all, peak)
        print("%-17s slowest frame %6.1f ms (with a screenshot %6.1f ms), peak %6.1f MB, journal strict JSON (%d entries)%s"
              % (case, logic * 1000, drawn * 1000, peak, len(entries),
                 ", OVERLONG JAVA ARGUMENT" if overlong else ""))
        sys.stdout.flush()
    print("all cases: slowest %.1f ms, peak %.1f MB" % (worst_all * 1000, peak_all))


# --- slow clients against the real server ---

def ordinary(port):
    body = b"country=en-US&app_code=R7203016&mac_ip=1&type=3"
    start = time.monotonic()
    s = socket.create_connection(("127.0.0.1", port), timeout=60)
    s.sendall(b"POST /v1/api/advertNew HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: %d\r\n\r\n%s"
              % (len(body), body))
    answer = b""
    while True:
        part = s.recv(65536)
        if not part:
            break
        answer += part
    s.close()
    return time.monotonic() - start, answer.startswith(b"HTTP/1.1 200")


def trickle(args):
    scratch = tempfile.TemporaryDirectory(prefix="lunavelle-trickle-")
    proc = subprocess.Popen([args.server, "--listen", "127.0.0.1:0", "--db", os.path.join(scratch.name, "db.sqlite")],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(proc.stdout.readline().strip().rsplit(":", 1)[1])
        request = b"POST /v1/api/checkCode HTTP/1.1\r\nHost: x\r\nX-Padding: " + b"x" * 4000
        # Each slow client: its socket and how far into its request it is. One that the server
        # cuts off comes back at once, as a hostile client would.
        slow = [[socket.create_connection(("127.0.0.1", port)), 0] for _ in range(args.clients)]
        stop = threading.Event()
        cut = [0]

        def drip():
            while not stop.is_set():
                for client in slow:
                    try:
                        client[0].send(request[client[1]:client[1] + 1])
                        client[1] = (client[1] + 1) % len(request)
                    except OSError:
                        cut[0] += 1
                        client[0].close()
                        client[0], client[1] = socket.create_connection(("127.0.0.1", port)), 0
                stop.wait(0.1)
        threading.Thread(target=drip, daemon=True).start()
        time.sleep(0.5)
        waits = []
        end = time.monotonic() + args.seconds
        while time.monotonic() < end:
            took, ok = ordinary(port)
            waits.append(took if ok else float("inf"))
            time.sleep(0.2)
        stop.set()
        waits.sort()
        print("%d trickling clients (cut off and back %d times): %d ordinary requests over %.0f s, median %.1f ms, "
              "slowest %.1f ms, %d failed" % (args.clients, cut[0], len(waits), args.seconds, waits[len(waits) // 2] * 1000,
                                              waits[-1] * 1000 if waits[-1] != float("inf") else -1,
                                              waits.count(float("inf"))))
        for client in slow:
            client[0].close()

        # Many requests in flight at once.
        lost = [0]
        lock = threading.Lock()

        def burst(count):
            for _ in range(count):
                try:
                    _, ok = ordinary(port)
                except OSError:
                    ok = False
                if not ok:
                    with lock:
                        lost[0] += 1
        threads = [threading.Thread(target=burst, args=(args.requests // args.in_flight,)) for _ in range(args.in_flight)]
        start = time.monotonic()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        print("%d requests, %d in flight: %d not answered, %.1f s" % (args.requests, args.in_flight, lost[0],
                                                                       time.monotonic() - start))
    finally:
        proc.terminate()
        proc.wait(timeout=30)
        scratch.cleanup()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    serve = sub.add_parser("serve")
    serve.add_argument("--case", choices=CASES, default="big_legal")
    play = sub.add_parser("frames")
    play.add_argument("--host", default=os.path.join(ROOT, "build-rel", "bin", "lunavelle-headless"))
    play.add_argument("--case", choices=CASES, action="append")
    slow = sub.add_parser("trickle")
    slow.add_argument("--server", default=os.path.join(ROOT, "build-rel", "bin", "lunavelle-server"))
    slow.add_argument("--clients", type=int, default=200)
    slow.add_argument("--seconds", type=float, default=20)
    slow.add_argument("--requests", type=int, default=5000)
    slow.add_argument("--in-flight", type=int, default=1000)
    args = parser.parse_args()
    if args.command == "serve":
        server, url = start_server(args.case)
        print(url, flush=True)
        try:
            threading.Event().wait()
        except KeyboardInterrupt:
            server.shutdown()
    elif args.command == "frames":
        frames(args)
    else:
        trickle(args)


if __name__ == "__main__":
    main()
