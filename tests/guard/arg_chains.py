#!/usr/bin/env python3
"""Fails on a chained QString::arg (`.arg(a).arg(b)`) anywhere under the given directory.

Each .arg of a chain works on the text the one before produced: a "%2" inside a name or path
becomes the next argument's place. The multi-argument form substitutes all at once.
"""
import os
import re
import sys


def ende(s, i):
    """Index of the parenthesis closing the one at s[i], skipping string and char literals."""
    tiefe = 0
    while i < len(s):
        c = s[i]
        if c in "\"'":
            j = i + 1
            while j < len(s) and s[j] != c:
                j += 2 if s[j] == "\\" else 1
            i = j
        elif c == "(":
            tiefe += 1
        elif c == ")":
            tiefe -= 1
            if tiefe == 0:
                return i
        i += 1
    return len(s)


def ketten(s):
    for m in re.finditer(r"\.arg\(", s):
        zu = ende(s, m.end() - 1)
        if re.match(r"\s*\.arg\(", s[zu + 1:]):
            yield s.count("\n", 0, m.start()) + 1


funde = []
for wurzel, _, dateien in os.walk(sys.argv[1]):
    for name in sorted(dateien):
        if name.endswith((".cpp", ".h")):
            pfad = os.path.join(wurzel, name)
            with open(pfad, encoding="utf-8") as f:
                text = f.read()
            funde += [f"{pfad}:{zeile}" for zeile in ketten(text)]
for f in funde:
    print(f"{f}: chained .arg(); use the multi-argument form .arg(a, b, ...)")
sys.exit(1 if funde else 0)
