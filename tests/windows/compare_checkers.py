#!/usr/bin/python3
"""Compares two kivanor-check programs byte for byte on the same batch.

Usage: compare_checkers.py CHECKER_A CHECKER_B [N] [--seed S]

Generates N cases with the differential test's generator (realistic and
hostile texts, huge slopes, both load modes and separators), adds the slopes
near 2^53 radians and beyond, runs both checkers with --batch on the same
input and compares the answers line by line, as bytes. Made to hold the
Windows build (under Wine) against the Linux one; prints the differing cases
and exits 1 when there is any.
"""

import argparse
import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "model"))
import differential_test  # noqa: E402

# Slopes in degrees whose angle in radians runs from 2^40 up to past 2^53,
# where a cosine of the x87 fcos would go wrong.
HUGE_SLOPES = ["%.17g" % (2.0 ** e * m * 180 / 3.141592)
               for e in range(40, 55) for m in (1.0, 1.1234567, 1.5, 1.9999999)]


def answers(binary, data):
    proc = subprocess.run([binary, "--batch"], input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=False, env=dict(os.environ, LC_ALL="C"))
    if proc.returncode != 0:
        sys.exit("%s exited with %d: %s" % (binary, proc.returncode, proc.stderr[:2000]))
    return proc.stdout.split(b"\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("a")
    ap.add_argument("b")
    ap.add_argument("n", nargs="?", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=20261213)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    cases = [differential_test.generate(rng, i) for i in range(args.n)]
    for k, slope in enumerate(HUGE_SLOPES):
        cases.append({"id": args.n + k, "texts": {"Ugol": slope, "StrH": "250"}})
    data = "".join(json.dumps(c, ensure_ascii=False) + "\n" for c in cases).encode("utf-8")
    a, b = answers(args.a, data), answers(args.b, data)
    bad = 0
    if len(a) != len(b):
        print("%d answers against %d" % (len(a), len(b)))
        bad += 1
    for case, x, y in zip(cases, a, b):
        if x != y:
            bad += 1
            if bad <= 20:
                print("DIFFERENT case %s\n  %r\n  %r" % (json.dumps(case, ensure_ascii=False), x, y))
    print("%d cases, %d answers different" % (len(cases), bad))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
