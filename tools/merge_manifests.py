#!/usr/bin/env python3
"""Merges asset manifests: the main one and every part manifest, into one file.

usage: merge_manifests.py KEY OUTPUT [INPUT ...]

Each input is a JSON object whose KEY ("pictures", "sounds" or "captions") holds a list of
entries with a "name". Entries keep their order (the inputs in the order given); a name given
twice is an error naming both files, so two parts can never silently fight over one file.
"""
import json
import os
import sys


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    key, output, inputs = argv[1], argv[2], argv[3:]
    merged, seen = [], {}
    for path in inputs:
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{path}: cannot read manifest: {e}", file=sys.stderr)
            return 1
        entries = doc.get(key) if isinstance(doc, dict) else None
        if not isinstance(entries, list):
            print(f'{path}: expected an object with a "{key}" list', file=sys.stderr)
            return 1
        for entry in entries:
            name = entry.get("name") if isinstance(entry, dict) else None
            if not isinstance(name, str):
                print(f"{path}: an entry without a name: {entry!r}", file=sys.stderr)
                return 1
            if name in seen:
                print(f'{path}: "{name}" is already in {seen[name]}', file=sys.stderr)
                return 1
            seen[name] = path
            merged.append(entry)
    text = json.dumps({key: merged}, ensure_ascii=False, indent=1) + "\n"
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return 0  # unchanged: keep the time stamp, so nothing downstream rebuilds
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
