#!/usr/bin/python3
"""Differential test: kivanor-check --batch against the Python model.

Usage: differential_test.py KIVANOR_CHECK [N] [--seed S] [--show K]

Generates N random cases (realistic and hostile texts, both load modes,
full stop and comma as decimal separator) from a fixed seed, runs them
through the checker in one batch, recomputes each with rafter_model.py and
compares outcome, message, field or error kind, every report line and every
value of "values" bit for bit (32-bit floats by their bits, the two extended
values as their 21-digit strings). Prints the mismatches and exits 1 when
there is any.
"""

import argparse
import collections
import json
import os
import random
import subprocess
import sys
from fractions import Fraction

try:
    import numpy as np
except ImportError:
    # CTest reads exit status 77 as "skipped" (SKIP_RETURN_CODE).
    print("differential test skipped: numpy is not installed "
          "(Debian: apt-get install python3-numpy)")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rafter_model as model  # noqa: E402

F32 = np.float32

# ---------------------------------------------------------------------------
# Case generation
# ---------------------------------------------------------------------------

REALISTIC = {
    # field: (low, high, max decimals, integer only?)
    "A": (0.5, 8.0, 3, False),
    "B": (0.5, 8.0, 3, False),
    "Ugol": (0.0, 60.0, 2, False),
    "StrB": (25, 250, 0, True),
    "StrH": (25, 250, 0, True),
    "StrStep": (300, 1500, 1, False),
    "ObrB": (25, 150, 1, False),
    "ObrH": (16, 60, 1, False),
    "ObrStep": (100, 600, 1, False),
    "Pokr": (0, 60, 2, False),
    "Snow": (0, 400, 2, False),
    "Yf": (1.0, 1.8, 3, False),
    "qr": (0, 1000, 3, False),
    "qn": (0, 700, 3, False),
}

UNUSUAL_SLOPES = ["0", "20", "25", "30", "60", "90", "100", "-30", "45",
                  "19.9999999", "30.0000001", "25.01", "19.99", "30.01",
                  "59.9999", "60.0001", "180", "270", "360", "-90", "89.9",
                  "1e18", "5e17", "-1e20", "1e3", "720.5", "0.0001", "24.9999",
                  "5.15e17", "5.16e17", "5.1566e17", "5.17e17", "-5.17e17",
                  "1e-30", "-0", "1e38", "3.4e38", "25.0000001", "60.000001"]

# Span pairs (plan lengths) and slopes that reach the rarer branches of the
# analysis: equal spans, a cubic with a double root, a quadratic coefficient
# of exactly zero, spans far apart, no admissible root.
UNUSUAL_SPANS = [
    ("3", "3", None), ("1", "3", None), ("2", "2.5", None),
    ("1", "3.3312456", None), ("1", "200", None), ("1", "120", None),
    ("1", "121", None), ("1", "2.3027756", "0"), ("2.3027756", "1", "0"),
    ("1", "6000", None), ("6000", "1", None), ("0", "2", None),
    ("2", "0", None), ("0", "0", None), ("1", "-1", None), ("2", "-1", None),
    ("-3", "-2", None), ("3", "2", "0"), ("4.49", "2", "0"),
    ("1", "1000", None), ("1", "2000", None), ("1", "5000", None),
    ("2.3027756", "1", None), ("1", "1.6", None), ("1.6", "1", None),
    ("1e-20", "1", None), ("1", "1e-20", None), ("1e20", "1e20", None),
    ("1e-20", "1e-20", None), ("1", "2.3027756", "-0"),
]

HOSTILE_COMMON = [
    "", " ", "  ", "0", "-0", "+0", ".", "-.", "+.", "5.", ".5", "1e", "1e+",
    "1E-", "e5", ".e5", "+", "-", "1e3", "2e3", "1E-2", "1,5", "1.5", "1.2.3",
    "1,2,3", "abc", "0x10", "$FF", "x1F", "\t5", "5\t", " 12 ", " 12", "12 ",
    "+12", "-12", "- 12", "1 2", "1e400", "1e39", "-1e39", "1e38", "3e38",
    "3.4028235e38", "3.4028236e38", "1e-38", "1e-45", "1e-46", "7e-46",
    "1e-50", "1e-400", "1e4999", "1e5000", "1e4932", "1e4933", "1e-4999",
    "1e-4940", "1e00000000000000003", "3000000000", "2147483647",
    "2147483648", "-2147483648", "-2147483649", "00000000000000000000012",
    "0.000000000000000000000000001", "1e0499", "1e0500", "inf", "nan",
    "NaN", "Infinity", "1_000", "1 000", "١", "５", "1e+5", "1E+05",
    "99999999999999999999", "1" * 40, "0." + "0" * 60 + "1",
    "-" + "9" * 19, "1e-", "1ee5", "1e5.0", "1.e5", ".1e-5", "1.5e",
    "0e0", "-0e-0", "1e-0", "1e-5000", "0e5000", "-1e-50000", "1e-4998",
    "1e+04999", "0e-4999", "5\x00", "\x00", "1\x002", "abc\x00def",
    "\x01", "3\x7f", "\u00a03", "3\u00a0", "\r3", "3\n", " " * 5000 + "3",
    "\u2212" + "3",
]

# Sections (width, height in mm) whose moment of inertia depends on the last
# bit of the constants 0.0001 and 1/12.
UNUSUAL_SECTIONS = [
    (597, 375), (599, 375), (555, 385), (585, 385), (525, 395), (555, 395),
    (585, 395), (475, 405), (495, 405), (515, 405), (535, 405), (575, 405),
    (1000, 1465), (1000, 1466), (1, 46340), (1, 46341), (-2, 32768),
    (65536, 65536), (46341, 1), (-1, 46341), (2147483647, 1), (1, 3), (1, 2),
    (0, 150), (50, 0), (-50, 150), (50, -150),
]


# Whole cases for boundaries that random texts almost never reach.
UNUSUAL_CASES = [
    # stress exactly equal to the resistance: strength fails, ratio 1,
    # reserve 0
    ({"Ugol": "0", "qr": "222.8571319580078"}, True),
    ({"Ugol": "0", "qr": "222.85714721679688"}, True),
    # allowed deflection just below a tie of its printed digit
    ({"A": "4.49", "Ugol": "0"}, False),
    # given normative load zero, design load zero
    ({"qn": "0"}, True),
    ({"qr": "0"}, True),
    ({"qr": "0", "qn": "0"}, True),
]


def fmt_number(rng, value, decimals, sep):
    text = ("%." + str(decimals) + "f") % value
    if decimals and rng.random() < 0.3:
        text = text.rstrip("0")
        if text.endswith("."):
            text = text[:-1] if rng.random() < 0.5 else text
    return text.replace(".", sep)


def random_sig_number(rng, sep):
    """A number of at most 19 significant digits, scaled within 10**+-27."""
    ndig = rng.randint(1, 19)
    digits = str(rng.randint(1, 9)) + "".join(
        rng.choice("0123456789") for _ in range(ndig - 1))
    point = rng.randint(0, ndig)
    mant = digits[:point] + sep + digits[point:] if point < ndig else digits
    scale = rng.randint(-27, 27)
    exp = scale + (ndig - point)
    text = mant
    if exp or rng.random() < 0.2:
        sign = "-" if exp < 0 else rng.choice(["", "+"])
        text += rng.choice("eE") + sign + str(abs(exp))
    if rng.random() < 0.3:
        text = rng.choice(["-", "+"]) + text
    if rng.random() < 0.1:
        text = " " * rng.randint(1, 3) + text
    if rng.random() < 0.1:
        text = text + " " * rng.randint(1, 2)
    return text


def mutate(rng, text, sep):
    """Inserts, deletes or replaces one character."""
    chars = "0123456789.,eE+- $xa\t\x00\x01\x7f\u00a0" + sep
    if not text:
        return rng.choice(chars)
    i = rng.randrange(len(text) + 1)
    op = rng.randrange(3)
    if op == 0:
        return text[:i] + rng.choice(chars) + text[i:]
    if op == 1 and i < len(text):
        return text[:i] + text[i + 1:]
    if i < len(text):
        return text[:i] + rng.choice(chars) + text[i + 1:]
    return text + rng.choice(chars)


def realistic_text(rng, field, sep):
    lo, hi, dec, integer = REALISTIC[field]
    if integer:
        v = rng.randint(lo, hi)
        if rng.random() < 0.15:
            v = rng.choice([1, 2, 3, 5, 6, 10, 12, 100, 109, 110, 120, 129,
                            130, 131, 140, 300, 500, 501, 1000, 1465, 1466])
        return str(v)
    v = rng.uniform(lo, hi)
    return fmt_number(rng, v, rng.randint(0, dec), sep)


def hostile_text(rng, field, sep):
    r = rng.random()
    if r < 0.35:
        t = rng.choice(HOSTILE_COMMON)
        return t.replace(".", sep) if rng.random() < 0.5 else t
    if r < 0.55:
        return random_sig_number(rng, sep)
    if r < 0.7:
        return mutate(rng, realistic_text(rng, field, sep), sep)
    if r < 0.8 and field == "Ugol":
        return rng.choice(UNUSUAL_SLOPES).replace(".", sep)
    if r < 0.85:
        return rng.choice(["0", "-1", "-2", "0" + sep + "001", "1e-6",
                           "1000", "6000", "1e5", "1e7", "-3", "1e-30"])
    if r < 0.9:
        return str(rng.randint(-5, 5))
    return fmt_number(rng, rng.uniform(-50, 5000), rng.randint(0, 4), sep)


def span_pair(rng, sep):
    r = rng.random()
    if r < 0.3:
        a = rng.uniform(0.5, 8)
        return (fmt_number(rng, a, 3, sep),
                fmt_number(rng, a * rng.uniform(0.95, 1.05), 3, sep))
    if r < 0.5:
        a = rng.uniform(0.5, 8)
        return (fmt_number(rng, a, 2, sep),
                fmt_number(rng, a * rng.choice([1, 1.6, 0.62, 3, 1 / 3, 100,
                                                0.01, 2.3027756]), 7, sep))
    a = rng.uniform(0.5, 8)
    return (fmt_number(rng, a, 3, sep), fmt_number(rng, a, 3, sep))


def generate(rng, idx):
    sep = "." if rng.random() < 0.5 else ","
    if rng.random() < 0.03:
        # any one character may be asked for as the decimal separator; those
        # that would change what a number means are refused
        sep = rng.choice([" ", "e", "E", "\u066b", "'", "-", "+", "0", "$"])
    given = rng.random() < 0.35
    texts = {}
    hostile_rate = rng.choice([0.0, 0.0, 0.05, 0.15, 0.5])
    r = rng.random()
    if r < 0.15:
        texts["A"], texts["B"] = span_pair(rng, sep)
    elif r < 0.2:
        a, b, slope = rng.choice(UNUSUAL_SPANS)
        texts["A"], texts["B"] = a.replace(".", sep), b.replace(".", sep)
        if slope is not None:
            texts["Ugol"] = slope
        hostile_rate = min(hostile_rate, 0.05)
    elif r < 0.25:
        # Flat rafter, spans in whole centimetres: the allowed deflection
        # (span / 200) often lies on a tie of its printed digit.
        texts["Ugol"] = "0"
        texts["A"] = "%d%s%02d" % (rng.randint(1, 7), sep, rng.randint(0, 99))
        texts["B"] = "%d%s%02d" % (rng.randint(1, 7), sep, rng.randint(0, 99))
    for field in model.FIELDS:
        if field in texts:
            continue
        r = rng.random()
        if r < hostile_rate:
            texts[field] = hostile_text(rng, field, sep)
        elif r < 0.85:
            texts[field] = realistic_text(rng, field, sep)
        # otherwise the default text is used
    if rng.random() < 0.05:
        texts["Ugol"] = rng.choice(UNUSUAL_SLOPES).replace(".", sep)
    if rng.random() < 0.04:
        b, h = rng.choice(UNUSUAL_SECTIONS)
        texts["StrB"], texts["StrH"] = str(b), str(h)
    if rng.random() < 0.01:
        fixed, given = rng.choice(UNUSUAL_CASES)
        texts = {k: v.replace(".", sep) for k, v in fixed.items()}
    r = rng.random()
    if r < 0.7:
        sort = "2"
    elif r < 0.9:
        sort = rng.choice(["1", "3"])
    else:
        sort = rng.choice(["4", " 2", "", "2 ", "1.0", "3\n", "0"])
    case = {"id": idx, "texts": texts, "given_loads": given, "sort": sort,
            "separator": sep}
    if rng.random() < 0.1:
        del case["sort"]
    return case


# ---------------------------------------------------------------------------
# Comparison
# ---------------------------------------------------------------------------

EXTENDED_KEYS = {"AllowedDeflection", "Capacity"}
INT_KEYS = {"Wmm3", "StrBmm", "StrHmm"}


def json_f32(text):
    neg_zero = text.lstrip().startswith("-")
    return model.f32_from_fraction(Fraction(text), negative_zero=neg_zero)


def bits(x):
    return int(F32(x).view(np.uint32))


def compare_values(path, mine, theirs, out):
    if isinstance(mine, dict):
        if not isinstance(theirs, dict):
            out.append("%s: expected an object, got %r" % (path, theirs))
            return
        if set(mine) != set(theirs):
            out.append("%s: keys differ: model %s, checker %s" % (
                path, sorted(mine), sorted(theirs)))
        for k in mine:
            if k in theirs:
                compare_values(path + "." + k, mine[k], theirs[k], out)
        return
    if isinstance(mine, list):
        if not isinstance(theirs, list) or len(theirs) != len(mine):
            out.append("%s: model %r, checker %r" % (path, mine, theirs))
            return
        for i, (m, t) in enumerate(zip(mine, theirs)):
            compare_values("%s[%d]" % (path, i), m, t, out)
        return
    key = path.rsplit(".", 1)[-1]
    if isinstance(mine, bool):
        if theirs is not mine:
            out.append("%s: model %r, checker %r" % (path, mine, theirs))
        return
    if isinstance(mine, str):
        if theirs != mine:
            out.append("%s: model %r, checker %r" % (path, mine, theirs))
        return
    if key in EXTENDED_KEYS:
        want = model.format_le20(mine)
        if theirs != want:
            out.append("%s: model %s, checker %s" % (path, want, theirs))
        return
    if key in INT_KEYS:
        if not isinstance(theirs, str) or int(theirs) != int(mine):
            out.append("%s: model %d, checker %r" % (path, mine, theirs))
        return
    if not isinstance(theirs, str):
        out.append("%s: model %r, checker %r" % (path, mine, theirs))
        return
    got = json_f32(theirs)
    if bits(got) != bits(mine):
        out.append("%s: model %s (0x%08x), checker %s (0x%08x)" % (
            path, repr(F32(mine)), bits(mine), theirs, bits(got)))


def compare(expected, answer):
    out = []
    if expected["outcome"] == "invalid":
        if answer.get("outcome") != "invalid" or "separator" not in answer.get("message", ""):
            out.append("separator: model invalid, checker %r" % (answer,))
        return out
    for key in ("outcome", "message", "field", "error_kind"):
        if expected.get(key) != answer.get(key):
            out.append("%s: model %r, checker %r" % (
                key, expected.get(key), answer.get(key)))
    extra = set(answer) - {"id", "outcome", "message", "field", "error_kind",
                           "report", "values"}
    if extra:
        out.append("unexpected keys %s" % sorted(extra))
    if expected["outcome"] == "report" and answer.get("outcome") == "report":
        rep = answer.get("report")
        if rep != expected["report"]:
            if not isinstance(rep, list) or len(rep) != 10:
                out.append("report: checker %r" % (rep,))
            else:
                for i, (m, t) in enumerate(zip(expected["report"], rep)):
                    if m != t:
                        out.append("report line %d: model %r, checker %r" % (
                            i + 1, m, t))
        compare_values("values", expected["values"], answer.get("values"), out)
    elif "report" in answer or "values" in answer:
        if answer.get("outcome") == expected["outcome"]:
            out.append("report/values present on a %s" % expected["outcome"])
    return out


def run_checker(binary, cases):
    data = "".join(json.dumps(c, ensure_ascii=False) + "\n" for c in cases)
    proc = subprocess.run([binary, "--batch"], input=data.encode("utf-8"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False, env=dict(os.environ, LC_ALL="C"))
    if proc.returncode != 0:
        sys.exit("checker exited with %d: %s" % (
            proc.returncode, proc.stderr.decode("utf-8", "replace")[:2000]))
    lines = proc.stdout.decode("utf-8").splitlines()
    if len(lines) != len(cases):
        sys.exit("checker answered %d lines for %d cases" % (
            len(lines), len(cases)))
    return [json.loads(line, parse_float=str, parse_int=str) for line in lines]


def separator_can_serve(sep):
    """A digit, sign, exponent letter, blank or control character would
    change what a number text means; the checker refuses it."""
    code = ord(sep)
    return not (sep in "0123456789+-eE " or code < 0x20 or 0x7f <= code <= 0x9f)


def model_answer(case):
    if not separator_can_serve(case.get("separator", ".")):
        return {"outcome": "invalid"}
    texts = model.default_texts(case.get("separator", "."))
    texts.update(case.get("texts", {}))
    return model.run_calculation(texts, case.get("given_loads", False),
                                 case.get("sort", "2"),
                                 case.get("separator", "."))


def self_check():
    """Values of the model itself on the program's documented examples."""
    sep = ","
    t = model.default_texts(sep)
    a = model.run_calculation(t, False, "2", sep)
    v = a["values"]
    assert float(v["loads"]["qn"]) == 180.93951416015625
    assert float(v["loads"]["qr"]) == 276.17633056640625
    assert float(v["section"]["f"]) == 14.40673065185546875
    assert model.format_le20(v["section"]["AllowedDeflection"]) == \
        "1.73205078124999999993e+01"
    assert a["report"][3]["text"] == \
        "Максимальный момент 241,7 кг*м. Несущая способность 195,0 кг*м."
    for value, places, text in [
            (241.654296875, 1, "241,7"), (1406.25, 1, "1406,3"),
            (-0.04, 1, "0,0"), (-0.06, 1, "-0,1"), (0.000225, 1, "0,0"),
            (1234567.89, 1, "1234568,0"), (0.125, 2, "0,13"),
            (123456.78, 2, "123456,80"), (12345678, 1, "1,234568E7"),
            (20000000, 1, "2E7"), (87457304, 1, "8,74573E7")]:
        got = model.format_fixed(value, places, sep)
        assert got == text, (value, got, text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("n", nargs="?", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=20261213)
    ap.add_argument("--show", type=int, default=30,
                    help="mismatching cases to print in full")
    ap.add_argument("--coverage", action="store_true",
                    help="print how often the model took each branch")
    args = ap.parse_args()

    self_check()
    if args.coverage:
        model.COVERAGE = collections.Counter()
    rng = random.Random(args.seed)
    cases = [generate(rng, i) for i in range(args.n)]
    answers = run_checker(args.binary, cases)

    counts = {}
    bad = 0
    for case, answer in zip(cases, answers):
        expected = model_answer(case)
        counts[expected["outcome"]] = counts.get(expected["outcome"], 0) + 1
        if str(answer.get("id")) != str(case["id"]):
            print("case %s: checker answered id %r" % (case["id"],
                                                       answer.get("id")))
            bad += 1
            continue
        diffs = compare(expected, answer)
        if diffs:
            bad += 1
            if bad <= args.show:
                print("MISMATCH case %s" % json.dumps(case, ensure_ascii=False))
                for d in diffs[:12]:
                    print("   ", d)
    print("%d cases (%s), %d mismatching" % (
        args.n, ", ".join("%s %d" % kv for kv in sorted(counts.items())), bad))
    if args.coverage:
        for key, count in sorted(model.COVERAGE.items()):
            print("  %7d  %s" % (count, key))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
