#!/usr/bin/env python3
"""Checks the 13 text tables next to this script.

Each table must be a well-formed property list whose root array holds
dictionaries with exactly the keys "id" and "info" (both strings), ids
"1".."27" once each in numeric order, the same id set in every table, no
empty text, the table's own script present in every line, and no line of a
translated table left identical to the English one.

Run: python3 assets/language/check.py   (exit status 0 when every table passes)
"""
import os
import plistlib
import re
import sys
import xml.etree.ElementTree as ET

WORDS = ["zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
         "yinniyu", "eyu", "fayu", "hanyu", "riyu", "taiyu", "deyu"]
EXPECTED_IDS = [str(i) for i in range(1, 28)]

# A character class every line of the table must contain at least once.
SCRIPT = {
    "zhongwen": r"[\u4e00-\u9fff]",
    "alaboyu": r"[\u0600-\u06ff]",
    "eyu": r"[\u0400-\u04ff]",
    "hanyu": r"[\uac00-\ud7af]",
    "riyu": r"[\u3040-\u30ff]",
    "taiyu": r"[\u0e00-\u0e7f]",
    "yuenanyu": r"[\u0102\u0103\u0110\u0111\u01a0\u01a1\u01af\u01b0\u1ea0-\u1ef9\u00c0-\u00fd]",
}
LATIN = r"[A-Za-z]"

HERE = os.path.dirname(os.path.abspath(__file__))


def load(word, errors):
    path = os.path.join(HERE, "language_%s.xml" % word)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        errors.append("%s: cannot read: %s" % (word, e))
        return None
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError as e:
        errors.append("%s: not UTF-8: %s" % (word, e))
        return None
    try:
        root = ET.fromstring(raw)
    except ET.ParseError as e:
        errors.append("%s: not well-formed XML: %s" % (word, e))
        return None
    if root.tag != "plist" or len(root) != 1 or root[0].tag != "array":
        errors.append("%s: root must be <plist> holding one <array>" % word)
        return None
    rows = []
    for n, d in enumerate(root[0]):
        kids = list(d)
        shape = [(k.tag, k.text if k.tag == "key" else None) for k in kids]
        if (d.tag != "dict" or any(len(k) for k in kids)
                or shape != [("key", "id"), ("string", None), ("key", "info"), ("string", None)]):
            errors.append("%s: element %d is not <dict> with key id, string, key info, string" % (word, n))
            continue
        rows.append((kids[1].text or "", kids[3].text or ""))
    # The same file must also read as a property list.
    try:
        pl = plistlib.loads(raw)
    except Exception as e:  # plistlib raises several kinds
        errors.append("%s: not a readable property list: %s" % (word, e))
        return None
    if [(d.get("id"), d.get("info")) for d in pl] != rows:
        errors.append("%s: property-list reading differs from XML reading" % word)
    return rows


def main():
    errors = []
    tables = {}
    for word in WORDS:
        rows = load(word, errors)
        if rows is None:
            continue
        ids = [i for i, _ in rows]
        if ids != EXPECTED_IDS:
            missing = sorted(set(EXPECTED_IDS) - set(ids), key=int)
            extra = sorted(set(ids) - set(EXPECTED_IDS))
            dup = sorted({i for i in ids if ids.count(i) > 1})
            errors.append("%s: ids not 1..27 in order (missing %s, extra %s, duplicated %s)"
                          % (word, missing, extra, dup))
        pattern = re.compile(SCRIPT.get(word, LATIN))
        for i, info in rows:
            if not info.strip():
                errors.append("%s: id %s has empty info" % (word, i))
            elif not pattern.search(info):
                errors.append("%s: id %s is not written in the table's script: %r" % (word, i, info))
        tables[word] = dict(rows)

    english = tables.get("yingyu", {})
    for word, table in tables.items():
        if word == "yingyu":
            continue
        for i, info in table.items():
            if english.get(i) == info:
                errors.append("%s: id %s is the English text unchanged" % (word, i))

    id_sets = {frozenset(t) for t in tables.values()}
    print("%-10s %5s %8s" % ("table", "ids", "longest"))
    for word in WORDS:
        if word in tables:
            t = tables[word]
            print("%-10s %5d %8d" % (word, len(t), max((len(s) for s in t.values()), default=0)))
    print("tables read: %d of %d; same id set in all: %s"
          % (len(tables), len(WORDS), "yes" if len(id_sets) == 1 and len(tables) == len(WORDS) else "no"))
    if len(id_sets) > 1:
        errors.append("tables differ in their id sets")
    for e in errors:
        print("FAIL:", e)
    print("OK" if not errors else "%d problem(s)" % len(errors))
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main())
