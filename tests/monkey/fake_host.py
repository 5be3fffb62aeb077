#!/usr/bin/env python3
"""A stand-in for `lunavelle-headless --interactive` with one planted fault, for the monkey's
own test. FAKE_HOST_FAULT names it:

  none       every tap flips a button: the game goes on
  sanitizer  a use-after-free report once both "key back" and "java onBannerSuccess" came
  signal     killed by SIGSEGV at "key back"
  leak       a leak report and status 23 at quit
  hang       stops answering at "background"
  stuck      nothing ever changes
"""

import json
import os
import signal
import sys
import time

fault = os.environ.get("FAKE_HOST_FAULT", "none")
args = sys.argv[1:]
size = args[args.index("--size") + 1] if "--size" in args else "768x1024"
width, height = (int(v) for v in size.split("x"))


def node(cls, name, world, children=(), visible=True):
    return {"class": cls, "name": name, "tag": -1, "z": 0, "pos": [0, 0], "anchor": [0, 0],
            "size": [world[2] - world[0], world[3] - world[1]], "scale": [1, 1], "rotation": 0,
            "visible": visible, "opacity": 255, "world": world, "children": list(children)}


lit = False
seen = set()
for raw in sys.stdin:
    line = raw.strip()
    words = line.split()
    if line == "quit":
        print("end", flush=True)
        if fault == "leak":
            sys.stderr.write("==1==ERROR: LeakSanitizer: detected memory leaks\n"
                             "SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).\n")
            sys.exit(23)
        sys.exit(0)
    if line in ("key back", "java onBannerSuccess", "background"):
        seen.add(line)
    if fault == "signal" and line == "key back":
        os.kill(os.getpid(), signal.SIGSEGV)
    if fault == "hang" and line == "background":
        time.sleep(3600)
    if fault == "sanitizer" and {"key back", "java onBannerSuccess"} <= seen:
        sys.stderr.write("==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n"
                         "SUMMARY: AddressSanitizer: heap-use-after-free Fake.cpp:1 in fake()\n")
        sys.exit(1)
    if words[:1] == ["tap"] and fault != "stuck":
        lit = not lit
    if line == "dump tree -":
        button = node("eng::Sprite", "button", [100, 100, 300, 200])
        light = node("eng::Sprite", "light", [400, 100, 500, 200], visible=lit)
        view = node("game::FakeView", "", [0, 0, width, height], [button, light])
        print(json.dumps(node("eng::Scene", "", [0, 0, width, height], [node("game::MainLayer", "", [0, 0, width, height], [view])])))
    print("ok", flush=True)
