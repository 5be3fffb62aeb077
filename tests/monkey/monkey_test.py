#!/usr/bin/env python3
"""tools/monkey.py (the random player) against a stand-in host with one planted fault: each
fault is reported as what it is, its script replays it, and shrinking keeps only the events
the fault needs."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MONKEY = os.path.join(ROOT, "tools", "monkey.py")
FAKE = os.path.join(HERE, "fake_host.py")


# How long the stand-in host may take to answer before it counts as hung: generous, so that a
# busy machine never makes a hang of a slow answer; the planted hang waits it out once.
TIMEOUT = 10


def monkey(fault, *args):
    env = dict(os.environ, FAKE_HOST_FAULT=fault)
    return subprocess.run([sys.executable, MONKEY, *args, "--host", FAKE, "--timeout", str(TIMEOUT)],
                          capture_output=True, text=True, env=env, timeout=600)


class MonkeyTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="monkey-test-")
        self.addCleanup(self.tmp.cleanup)

    def run_title(self, fault, events=400):
        return monkey(fault, "run", "--start", "title", "--seed", "1", "--events", str(events),
                      "--out", self.tmp.name)

    def script(self):
        return os.path.join(self.tmp.name, "title-768x1024-s1.txt")

    def test_each_fault_is_reported_and_replays(self):
        cases = [
            ("sanitizer", "sanitizer: SUMMARY: AddressSanitizer: heap-use-after-free Fake.cpp:1 in fake()"),
            ("signal", "crash: signal 11"),
            ("leak", "sanitizer: SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s)."),
            ("hang", f"hang: no answer to \"background\" within {TIMEOUT} s"),
            ("stuck", "stuck: nothing changed for 20 s of game time, and no tap on a visible node changed it"),
        ]
        for fault, report in cases:
            with self.subTest(fault=fault):
                result = self.run_title(fault)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(f"FAIL  title 768x1024 seed 1: {report}", result.stdout)
                with open(self.script()) as f:
                    text = f.read()
                self.assertIn(f"# failure: {report}", text)
                self.assertIn("# host: --size 768x1024 --seed 1 --time ", text)
                self.assertNotIn("dump tree", text, "the script holds inputs only")
                replay = monkey(fault, "replay", self.script())
                self.assertEqual(replay.returncode, 1)
                self.assertTrue(replay.stdout.startswith("replay: " + report), replay.stdout)
                self.assertNotIn("not the failure", replay.stdout)
                os.remove(self.script())

    def test_a_run_without_fault_passes_and_keeps_no_script(self):
        result = self.run_title("none", events=200)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"pass  title 768x1024 seed 1: 200 events, \d+ s of game time")
        self.assertFalse(os.path.exists(self.script()))

    def test_replay_and_shrink_say_what_they_found(self):
        missing = monkey("none", "replay", self.script())
        self.assertEqual(missing.returncode, 1)
        self.assertIn(f"monkey: no script {self.script()} (a run writes one when it fails, or with --keep)",
                      missing.stderr)
        self.assertNotIn("Traceback", missing.stderr)
        # A passing run kept with --keep: it replays without failure, and has nothing to shrink.
        kept = monkey("none", "run", "--start", "title", "--seed", "1", "--events", "20", "--out", self.tmp.name,
                      "--keep")
        self.assertEqual(kept.returncode, 0, kept.stdout + kept.stderr)
        self.assertEqual(monkey("none", "replay", self.script()).stdout.strip(), "replay: no failure (20 events)")
        nothing = monkey("none", "shrink", self.script())
        self.assertEqual(nothing.returncode, 0, nothing.stderr)
        self.assertIn("names no failure (its run passed); there is nothing to shrink", nothing.stderr)

    def test_shrinking_keeps_the_events_the_fault_needs(self):
        self.assertEqual(self.run_title("sanitizer").returncode, 1)
        result = monkey("sanitizer", "shrink", self.script())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        small = re.sub(r"\.txt$", ".min.txt", self.script())
        with open(small) as f:
            lines = [l.strip() for l in f if l.strip()]
        events = [l for l in lines if l.startswith("# --- event ")]
        self.assertEqual(len(events), 2, "\n".join(lines))
        inputs = [l for l in lines[lines.index("# --- start ---") + 1:] if not l.startswith("#")]
        self.assertIn("key back", inputs)
        self.assertIn("java onBannerSuccess", inputs)
        self.assertEqual(monkey("sanitizer", "replay", small).returncode, 1)
        self.assertEqual(monkey("none", "replay", small).stdout.strip(), "replay: no failure (2 events)")


if __name__ == "__main__":
    unittest.main()
