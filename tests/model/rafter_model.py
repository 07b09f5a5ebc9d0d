"""An independent model of Kivanor's rafter check, written in Python.

It recomputes a whole calculation run (required fields, conversions, loads,
the two-span analysis with its cubic solver, the section check and the
ten-line report) in the program's numeric convention:

* every named quantity is a 32-bit float (numpy.float32), rounded to nearest
  once from an 80-bit extended intermediate (numpy.longdouble, which on
  x86-64 Linux is the x87 extended format);
* arithmetic between two stores is done on numpy.longdouble;
* constants come as 32-bit floats, doubles or the extended value nearest to
  a fraction, each as the calculation prescribes;
* square root, arc cosine, cosine, logarithm, power and absolute value take
  their argument rounded to a double and return an extended result;
* arithmetic faults are explicit checks that raise CalcError.

The model is deliberately written without looking at the C++ core, so that
the differential test (differential_test.py) can catch misreadings on
either side.
"""

from fractions import Fraction
import sys
import warnings

import numpy as np

warnings.simplefilter("ignore", RuntimeWarning)
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)   # texts of thousands of digits

LD = np.longdouble
F32 = np.float32

# Set to a collections.Counter to count which branches the runs take.
COVERAGE = None


def cover(key):
    if COVERAGE is not None:
        COVERAGE[key] += 1

FIELDS = ("A", "B", "Ugol", "StrB", "StrH", "StrStep", "ObrB", "ObrH",
          "ObrStep", "Pokr", "Snow", "Yf", "qr", "qn")


def default_texts(sep="."):
    return {"A": "3", "B": "2", "Ugol": "30", "StrB": "50", "StrH": "150",
            "StrStep": "1200", "ObrB": "100", "ObrH": "32", "ObrStep": "350",
            "Pokr": "10", "Snow": "120", "Yf": "1" + sep + "6", "qr": "200",
            "qn": "130"}


# ---------------------------------------------------------------------------
# Exact rounding helpers
# ---------------------------------------------------------------------------

EXT_MANT = 64            # significand bits of the extended format
EXT_EMIN = -16382        # exponent of the smallest normal extended value
EXT_EMAX = 16383
F32_MANT = 24
F32_EMIN = -126
F32_EMAX = 127


def _round_fraction(fr, mant, emin, emax):
    """Rounds a non-negative Fraction to nearest-even in a binary format.

    Returns (m, e) with value m * 2**e, m < 2**mant, or None on overflow.
    """
    if fr == 0:
        return 0, 0
    n, d = fr.numerator, fr.denominator
    # exponent k with 2**k <= fr < 2**(k+1)
    k = n.bit_length() - d.bit_length()
    if (n << max(0, -k)) < (d << max(0, k)):
        k -= 1
    e = max(k, emin) - (mant - 1)        # weight of the last significand bit
    if e >= 0:
        q, r = divmod(n, d << e)
        rem2 = 2 * r
        den = d << e
    else:
        q, r = divmod(n << (-e), d)
        rem2 = 2 * r
        den = d
    if rem2 > den or (rem2 == den and (q & 1)):
        q += 1
    if q >= (1 << mant):
        q >>= 1
        e += 1
    if q and q.bit_length() + e - 1 > emax:
        return None
    return q, e


def ld_from_fraction(fr):
    """The extended value nearest to fr (ties to even); None on overflow."""
    neg = fr < 0
    res = _round_fraction(abs(fr), EXT_MANT, EXT_EMIN, EXT_EMAX)
    if res is None:
        return None
    m, e = res
    hi, lo = divmod(m, 1 << 32)
    v = np.ldexp(LD(hi) * LD(4294967296.0) + LD(lo), e)
    return -v if neg else v


def f32_from_fraction(fr, negative_zero=False):
    """The 32-bit float nearest to fr (ties to even); inf on overflow."""
    neg = fr < 0 or (fr == 0 and negative_zero)
    res = _round_fraction(abs(fr), F32_MANT, F32_EMIN, F32_EMAX)
    if res is None:
        v = F32(np.inf)
    else:
        m, e = res
        v = F32(np.ldexp(float(m), e))
    return F32(-v) if neg else v


def exact(x):
    """Exact Fraction of a finite numpy/Python float."""
    return Fraction(*LD(x).as_integer_ratio())


def nearest_ld(num, den):
    return ld_from_fraction(Fraction(num, den))


# ---------------------------------------------------------------------------
# Faults
# ---------------------------------------------------------------------------

class CalcError(Exception):
    MESSAGES = {
        "ceInvalidOp": "Invalid floating point operation",
        "ceZeroDivide": "Floating point division by zero",
        "ceOverflow": "Floating point overflow",
    }

    def __init__(self, kind, message=None):
        self.kind = kind
        self.message = message if message is not None else self.MESSAGES[kind]
        super().__init__(self.message)


class Stop(Exception):
    def __init__(self, message, field):
        self.message = message
        self.field = field
        super().__init__(message)


FLT_MAX = LD(np.finfo(np.float32).max)
DBL_MAX = LD(np.finfo(np.float64).max)


def st(x):
    """Stores an extended value as a 32-bit float: one rounding, overflow fault."""
    x = LD(x)
    if np.isinf(x):
        raise CalcError("ceOverflow")
    v = F32(x)
    if np.isinf(v):
        raise CalcError("ceOverflow")
    return v


def dbl(x):
    """Rounds an extended value to a double (function arguments)."""
    x = LD(x)
    if np.isnan(x):
        return float("nan")
    v = float(np.float64(x))
    if np.isinf(v) and not np.isinf(x):
        raise CalcError("ceOverflow")
    return v


def div(a, b):
    a = LD(a)
    b = LD(b)
    if np.isnan(a) or np.isnan(b):
        return LD(np.nan)
    if b == 0:
        if a == 0:
            raise CalcError("ceInvalidOp")
        if np.isinf(a):
            return a / b
        raise CalcError("ceZeroDivide")
    if np.isinf(a) and np.isinf(b):
        raise CalcError("ceInvalidOp")
    return a / b


def _cmp_check(*xs):
    for x in xs:
        if np.isnan(LD(x)):
            raise CalcError("ceInvalidOp")


def gt(a, b):
    _cmp_check(a, b)
    return LD(a) > LD(b)


def lt(a, b):
    _cmp_check(a, b)
    return LD(a) < LD(b)


def ge(a, b):
    _cmp_check(a, b)
    return LD(a) >= LD(b)


def le(a, b):
    _cmp_check(a, b)
    return LD(a) <= LD(b)


def eq(a, b):
    _cmp_check(a, b)
    return LD(a) == LD(b)


# Mathematical functions: argument rounded to a double, extended result.

def m_sqrt(x):
    d = dbl(x)
    if d < 0:
        raise CalcError("ceInvalidOp")
    return np.sqrt(LD(d))


def m_acos(x):
    d = dbl(x)
    if not (-1.0 <= d <= 1.0):
        raise CalcError("ceInvalidOp")
    return np.arccos(LD(d))


def m_cos(x):
    d = dbl(x)
    return np.cos(LD(d))


def m_ln(x):
    d = dbl(x)
    if d < 0 or np.isnan(d):
        raise CalcError("ceInvalidOp")
    if d == 0:
        raise CalcError("ceZeroDivide")
    return np.log(LD(d))


def m_abs(x):
    return abs(LD(dbl(x)))


def m_power(base, y):
    b = LD(dbl(base))
    yy = LD(dbl(y))
    if yy == 3:
        return (b * b) * b
    return np.exp(yy * m_ln(b))


# ---------------------------------------------------------------------------
# Constants
# ---------------------------------------------------------------------------

X_1_35 = nearest_ld(1, 35)
X_1_180 = nearest_ld(1, 180)
X_1_9 = nearest_ld(1, 9)
X_1_54 = nearest_ld(1, 54)
X_1_3 = nearest_ld(1, 3)
X_1_6 = nearest_ld(1, 6)
X_1_24 = nearest_ld(1, 24)
X_1_12 = nearest_ld(1, 12)
X_0_001 = nearest_ld(1, 1000)
X_0_005 = nearest_ld(5, 1000)
X_0_1 = nearest_ld(1, 10)

D_PI_SHORT = LD(3.141592)
D_1_1 = LD(1.1)
D_0_8 = LD(0.8)
D_0_0001 = LD(0.0001)
D_0_001 = LD(0.001)
D_E_SHORT = 2.7183
D_THIRD = 1.0 / 3.0

F_PI = LD(F32(np.pi))

# ---------------------------------------------------------------------------
# Required fields and conversions
# ---------------------------------------------------------------------------

REQUIRED_BOTH = [
    ("A", "Укажите длину пролета А."),
    ("B", "Укажите длину пролета B."),
    ("Ugol", "Укажите укол наклона стропильной ноги."),
    ("StrB", "Укажите ширину сечения стропильной ноги."),
    ("StrH", "Укажите высоту сечения стропильной ноги."),
]
REQUIRED_GIVEN = [
    ("qr", "Укажите расчетную нагрузку."),
    ("qn", "Укажите нормативную нагрузку."),
]
REQUIRED_COMPUTED = [
    ("StrStep", "Укажите шаг стропильных ног."),
    ("ObrB", "Укажите ширину сечения обрешетки."),
    ("ObrH", "Укажите высоту сечения обрешетки."),
    ("ObrStep", "Укажите шаг обрешетки."),
    ("Pokr", "Укажите вес покрытия."),
    ("Snow", "Укажите снеговую нагрузку."),
    ("Yf", "Укажите коэффициент запаса по снеговой нагрузке."),
]

# Chosen by the program for sections whose b*h*h leaves the 32-bit range.
SECTION_TOO_LARGE = (
    "Сечение стропильной ноги слишком велико: произведение ширины на квадрат "
    "высоты не должно превышать по модулю 2147483647 мм3. Проверьте ширину и "
    "высоту сечения стропильной ноги.")


def check_required(texts, given_loads):
    order = REQUIRED_BOTH + (REQUIRED_GIVEN if given_loads else REQUIRED_COMPUTED)
    for field, message in order:
        if texts[field] == "":
            raise Stop(message, field)


DIGITS = "0123456789"


def parse_float_text(text, sep):
    """Returns the exact value of a float text as (Fraction, negative), or None."""
    n = len(text)
    i = 0
    while i < n and text[i] == " ":
        i += 1
    neg = False
    if i < n and text[i] in "+-":
        neg = text[i] == "-"
        i += 1
    start = i
    int_digits = ""
    while i < n and text[i] in DIGITS:
        i += 1
    int_digits = text[start:i]
    frac_digits = ""
    has_sep = False
    if i < n and text[i] == sep:
        has_sep = True
        i += 1
        s2 = i
        while i < n and text[i] in DIGITS:
            i += 1
        frac_digits = text[s2:i]
    if not int_digits and not has_sep:
        return None
    exp = 0
    exp_neg = False
    if i < n and text[i] in "Ee":
        i += 1
        if i < n and text[i] in "+-":
            exp_neg = text[i] == "-"
            i += 1
        while i < n and text[i] in DIGITS and exp < 500:
            exp = exp * 10 + (ord(text[i]) - 48)
            i += 1
    while i < n and text[i] == " ":
        i += 1
    if i != n:
        return None
    mant = int(int_digits + frac_digits) if (int_digits + frac_digits) else 0
    scale = (-exp if exp_neg else exp) - len(frac_digits)
    if scale >= 0:
        value = Fraction(mant * 10 ** scale)
    else:
        value = Fraction(mant, 10 ** (-scale))
    return value, neg


def convert_extended(text, sep):
    parsed = parse_float_text(text, sep)
    if parsed is None:
        raise CalcError("ceConvert",
                        "'%s' is not a valid floating point value" % text)
    value, neg = parsed
    x = ld_from_fraction(value)
    if x is None:
        raise CalcError("ceConvert",
                        "'%s' is not a valid floating point value" % text)
    return -x if neg else x


def convert_float(text, sep):
    return st(convert_extended(text, sep))


def convert_mm(text, sep):
    return st(convert_extended(text, sep) * X_0_001)


def convert_int(text):
    bad = CalcError("ceConvert", "'%s' is not a valid integer value" % text)
    i = 0
    n = len(text)
    while i < n and text[i] == " ":
        i += 1
    rest = text[i:]
    for prefix in ("$", "0x", "0X", "x", "X"):
        if rest.startswith(prefix) and len(rest) > len(prefix):
            digits = rest[len(prefix):]
            if all(c in "0123456789abcdefABCDEF" for c in digits):
                v = int(digits, 16)
                if v > 0xFFFFFFFF:
                    raise bad
                return v - (1 << 32) if v >= (1 << 31) else v
    body = rest
    neg = False
    if body[:1] in ("+", "-"):
        neg = body[0] == "-"
        body = body[1:]
    if not body or not all(c in DIGITS for c in body):
        raise bad
    v = int(body)
    if neg:
        v = -v
    if v < -2147483648 or v > 2147483647:
        raise bad
    return v


# ---------------------------------------------------------------------------
# Cubic solver
# ---------------------------------------------------------------------------

def solve_cubic(a, b, c, d, slots, trace=None):
    a, b, c, d = LD(a), LD(b), LD(c), LD(d)
    k2 = st(div(b, a))
    k1 = st(div(c, a))
    k0 = st(div(d, a))
    K2, K1, K0 = LD(k2), LD(k1), LD(k0)
    Q = st(((K2 * K2) - (LD(3) * K1)) * X_1_9)
    t1 = ((LD(2) * K2) * K2) * K2
    t2 = (LD(9) * K2) * K1
    t3 = LD(27) * K0
    R = st(((t1 - t2) + t3) * X_1_54)
    QL, RL = LD(Q), LD(R)
    R2 = st(RL * RL)
    Q3 = st((QL * QL) * QL)
    S = st(LD(Q3) - LD(R2))
    if trace is not None:
        trace.update(k2=k2, k1=k1, k0=k0, Q=Q, R=R, R2=R2, Q3=Q3, S=S)
    if gt(S, 0):
        cover("cubic S>0")
        theta = st(m_acos(div(RL, m_sqrt(Q3))) * X_1_3)
        T = st(X_1_3 * K2)
        K = st(m_sqrt(Q) * LD(-2))
        TH, TT, KK = LD(theta), LD(T), LD(K)
        off = (LD(2) * F_PI) * X_1_3
        slots[0] = st(m_cos(TH) * KK - TT)
        slots[1] = st(m_cos(off + TH) * KK - TT)
        slots[2] = st(m_cos(TH - off) * KK - TT)
    elif lt(S, 0):
        if gt(Q, 0):
            cover("cubic S<0 Q>0")
            u = st(div(m_abs(RL), m_sqrt(m_power(QL, 3))))
            U = LD(u)
            w = st(m_ln(U + m_sqrt((U * U) - LD(1))))
            phi = st(X_1_3 * LD(w))
            sigma = LD(-1) if lt(R, 0) else LD(1)
            P = LD(phi)
            h = st((m_power(D_E_SHORT, P) + m_power(D_E_SHORT, -P)) * LD(0.5))
            slots[0] = st(m_sqrt(QL) * (LD(-2) * sigma) * LD(h) - X_1_3 * K2)
            slots[1] = F32(0)
            slots[2] = F32(0)
        elif lt(Q, 0):
            cover("cubic S<0 Q<0")
            aq = m_abs(QL)
            v = st(div(RL, m_sqrt(m_power(aq, 3))))
            V = LD(v)
            w = st(m_ln(V + m_sqrt((V * V) + LD(1))))
            phi = st(X_1_3 * LD(w))
            P = LD(phi)
            h = st((m_power(D_E_SHORT, P) - m_power(D_E_SHORT, -P)) * LD(0.5))
            slots[0] = st(m_sqrt(aq) * LD(-2) * LD(h) - X_1_3 * K2)
            slots[1] = F32(0)
            slots[2] = F32(0)
        else:
            cover("cubic S<0 Q=0")
    else:
        cover("cubic S=0")

        def cube_root():
            ar = m_abs(RL)
            r = LD(0) if ar == 0 else m_power(ar, D_THIRD)
            return -r if lt(R, 0) else r
        r = cube_root()
        slots[0] = st((r * LD(-2)) - X_1_3 * K2)
        r = cube_root()
        x = st(r - X_1_3 * K2)
        slots[1] = x
        slots[2] = x


# ---------------------------------------------------------------------------
# The run
# ---------------------------------------------------------------------------

def _f(x):
    return LD(x)


def format_fixed(x, places, sep):
    """The report's number format (seven significant digits at most)."""
    x = LD(x)
    fr = exact(x)
    neg = fr < 0 or (fr == 0 and np.signbit(x))
    zero_text = "0" + sep + "0" * places
    if fr == 0:
        return zero_text
    mag = abs(fr)
    # E: 10**(E-1) <= mag < 10**E
    E = len(str(mag.numerator)) - len(str(mag.denominator))
    while mag >= Fraction(10) ** E:
        E += 1
    while mag < Fraction(10) ** (E - 1):
        E -= 1
    scaled = mag * Fraction(10) ** (18 - E)
    q, r = divmod(scaled.numerator, scaled.denominator)
    if 2 * r > scaled.denominator or (2 * r == scaled.denominator and q & 1):
        q += 1
    if q >= 10 ** 18:
        q //= 10
        E += 1
    digits = str(q)
    assert len(digits) == 18
    N = min(E + places, 7)
    if N < 0:
        cover("format N<0")
        return zero_text
    kept = list(digits[:N])
    nxt = digits[N]
    if nxt >= "5":
        i = len(kept) - 1
        while i >= 0 and kept[i] == "9":
            kept.pop()
            i -= 1
        if i < 0:
            cover("format carry out")
            kept = ["1"]
            E += 1
        else:
            kept[i] = chr(ord(kept[i]) + 1)
    else:
        while kept and kept[-1] == "0":
            kept.pop()
        if not kept:
            return zero_text
    while kept and kept[-1] == "0":
        kept.pop()
    sign = "-" if neg else ""
    if E > 7:
        cover("format exponent form")
        s = sign + kept[0]
        if len(kept) > 1:
            s += sep + "".join(kept[1:])
        return s + "E" + str(E - 1)
    if E <= 0:
        ip = "0"
        zeros = min(-E, places)
        dec = "0" * zeros + "".join(kept)
    else:
        ip = "".join(kept[:E]).ljust(E, "0")
        dec = "".join(kept[E:])
    dec = dec[:places].ljust(places, "0")
    return sign + ip + sep + dec


def in_field(field, convert, *args):
    """A conversion of a field's text; its error names the field."""
    try:
        return convert(*args)
    except CalcError as e:
        e.field = field
        raise


def run_calculation(texts, given_loads, sort, sep):
    """Returns a dict shaped like the checker's JSON answer for one run."""
    rec = {}
    try:
        report = _run(texts, given_loads, sort, sep, rec)
    except Stop as s:
        cover("stop " + s.field)
        return {"outcome": "stop", "message": s.message, "field": s.field}
    except CalcError as e:
        cover("error %s%s" % (e.kind, " (integer)" if "integer" in e.message
                                else ""))
        answer = {"outcome": "error", "message": e.message, "error_kind": e.kind}
        if getattr(e, "field", None):
            answer["field"] = e.field
        return answer
    cover("report gov=%s strength=%s deflection=%s" % (
        rec["beam"]["GovSpan"], rec["section"]["StrengthOk"],
        rec["section"]["DeflectionOk"]))
    return {"outcome": "report", "report": report, "values": rec}


def _run(texts, given, sort, sep, rec):
    check_required(texts, given)
    inp = {}
    rec["input"] = inp
    # Step 2
    inp["A"] = in_field("A", convert_float, texts["A"], sep)
    inp["B"] = in_field("B", convert_float, texts["B"], sep)
    inp["Ugol"] = in_field("Ugol", convert_float, texts["Ugol"], sep)
    inp["StrB"] = in_field("StrB", convert_mm, texts["StrB"], sep)
    inp["StrH"] = in_field("StrH", convert_mm, texts["StrH"], sep)
    inp["StrStep"] = in_field("StrStep", convert_mm, texts["StrStep"], sep)
    # Step 3
    if not given:
        inp["ObrB"] = in_field("ObrB", convert_mm, texts["ObrB"], sep)
        inp["ObrH"] = in_field("ObrH", convert_mm, texts["ObrH"], sep)
        inp["ObrStep"] = in_field("ObrStep", convert_mm, texts["ObrStep"], sep)
        inp["Pokr"] = in_field("Pokr", convert_float, texts["Pokr"], sep)
        inp["Snow"] = in_field("Snow", convert_float, texts["Snow"], sep)
        inp["Yf"] = in_field("Yf", convert_float, texts["Yf"], sep)
    ugol = inp["Ugol"]
    U = _f(ugol)
    loads = {}
    rec["loads"] = loads
    # Step 4
    if not given:
        mu = F32(0)
        if ge(ugol, F32(60)):
            mu = F32(0)
        if not gt(ugol, F32(25)):
            mu = F32(1)
        if gt(ugol, F32(25)) and lt(ugol, F32(60)):
            mu = st(LD(1) - (U - LD(25)) * X_1_35)
        if ge(ugol, F32(20)) and le(ugol, F32(30)):
            snow_calc = st(_f(inp["Snow"]) * _f(F32(1.25)))
        else:
            snow_calc = inp["Snow"]
    # Step 5
    angle = dbl((D_PI_SHORT * U) * X_1_180)
    if abs(angle) >= 2.0 ** 53:
        cos_ugol = F32(np.nan)
    else:
        cos_ugol = st(m_cos(angle))
    loads["CosUgol"] = cos_ugol
    C = _f(cos_ugol)
    # Steps 6 and 7
    if given:
        qn = in_field("qn", convert_float, texts["qn"], sep)
        inp["qn"] = qn
        qr = in_field("qr", convert_float, texts["qr"], sep)
        inp["qr"] = qr
    else:
        StrB, StrH, StrStep = _f(inp["StrB"]), _f(inp["StrH"]), _f(inp["StrStep"])
        qnStr = st(div((StrB * StrH) * LD(600), C))
        recip = div(LD(1), _f(inp["ObrStep"]))
        qnObr = st(div((((_f(inp["ObrB"]) * _f(inp["ObrH"])) * LD(600)) * StrStep)
                       * recip, C))
        qnPokr = st(div(_f(inp["Pokr"]) * StrStep, C))
        qnSnow = st((_f(snow_calc) * _f(mu)) * StrStep)
        qn = st(((_f(qnStr) + _f(qnObr)) + _f(qnPokr)) + _f(qnSnow))
        qrStr = st(_f(qnStr) * D_1_1)
        qrObr = st(_f(qnObr) * D_1_1)
        qrPokr = st(_f(qnPokr) * D_1_1)
        qrSnow = st(_f(qnSnow) * _f(inp["Yf"]))
        qr = st(((_f(qrStr) + _f(qrObr)) + _f(qrPokr)) + _f(qrSnow))
    loads["qn"] = qn
    loads["qr"] = qr
    if not given:
        loads.update(Mu=mu, SnowCalc=snow_calc, qnStr=qnStr, qnObr=qnObr,
                     qnPokr=qnPokr, qnSnow=qnSnow, qrStr=qrStr, qrObr=qrObr,
                     qrPokr=qrPokr, qrSnow=qrSnow)
    # Step 8
    beam = {}
    rec["beam"] = beam
    L1 = st(div(_f(inp["A"]), C))
    L2 = st(div(_f(inp["B"]), C))
    qnPerp = st((_f(qn) * C) * C)
    qrPerp = st((_f(qr) * C) * C)
    l1, l2 = _f(L1), _f(L2)
    cubes = (l1 * l1) * l1 + (l2 * l2) * l2
    M = st(div(cubes * _f(qrPerp), (l1 + l2) * LD(8)))
    beam.update(L1=L1, L2=L2, qnPerp=qnPerp, qrPerp=qrPerp, M=M)
    # Step 9
    b = in_field("StrB", convert_int, texts["StrB"])
    h = in_field("StrH", convert_int, texts["StrH"])
    inp["StrBmm"] = b
    inp["StrHmm"] = h
    inp["Sort"] = sort
    inp["GivenLoads"] = given
    # Step 10
    I = st(((((LD(b) * D_0_0001) * LD(h)) * LD(h)) * LD(h)) * X_1_12)
    # Step 11
    qp = _f(qnPerp)
    Mn = st(div(cubes * qp, (l1 + l2) * LD(8)))
    MN = _f(Mn)
    FsA = st((qp * l1) * LD(0.5))
    FsB = st((qp * l2) * LD(0.5))
    beam["Mn"] = Mn
    slots = [F32(0), F32(0), F32(0)]
    cubic = None
    spans = []
    for name, Lf, Fsf in (("spanA", L1, FsA), ("spanB", L2, FsB)):
        L, Fs = _f(Lf), _f(Fsf)
        t1 = ((((qp * L) * L) * L) * L) * X_1_24
        t2 = (((Fs * L) * L) * L) * X_1_6
        t3 = div(((MN * L) * L) * L, LD(6) * L)
        C1 = st(div((t1 - t2) + t3, L))
        if cubic is None:
            cubic = st((-qp) * X_1_6)
            beam["Cubic"] = cubic
        quad = st((Fs * LD(0.5)) - div(MN, LD(2) * L))
        solve_cubic(cubic, quad, F32(0), C1, slots)
        X = F32(0)
        choice = "none"
        for i, x in enumerate(slots):
            if gt(x, 0) and gt(L - D_0_001, x):
                X = x
                choice = "x%d" % (i + 1)
                break
        cover("%s X=%s" % (name, choice))
        XX = _f(X)
        u1 = (((Fs * XX) * XX) * XX) * X_1_6
        u2 = ((((qp * XX) * XX) * XX) * XX) * X_1_24
        u3 = div(((MN * XX) * XX) * XX, LD(6) * L)
        EIy = st(((u1 - u2) - u3) + (_f(C1) * XX))
        span = {"L": Lf, "Fs": Fsf, "C1": C1, "Quad": quad,
                "Roots": list(slots), "X": X, "EIy": EIy}
        beam[name] = span
        spans.append(span)
    # Step 12
    eA, eB = spans[0]["EIy"], spans[1]["EIy"]
    _cmp_check(eA, eB)
    if abs(_f(eB)) > abs(_f(eA)):
        gov, gspan = "spanB", spans[1]
    else:
        gov, gspan = "spanA", spans[0]
    EIy = gspan["EIy"]
    SpanMm = st(LD(1000) * _f(gspan["L"]))
    beam.update(GovSpan=gov, EIy=EIy, SpanMm=SpanMm)
    # Step 13
    sec = {"I": I}
    rec["section"] = sec
    q = div(LD(1000000) * _f(EIy), LD(6800) * _f(I))
    f = st(abs(LD(dbl(q))))
    allowed = X_0_005 * _f(SpanMm)
    # Step 14
    if b > 130 and 130 <= h <= 500:
        cls = 0
    elif 110 <= b <= 130 and 110 <= h <= 500:
        cls = 1
    else:
        cls = 2
    table = {"1": (16, 15, 14), "2": (15, 14, 13), "3": (11, 10, 8.5)}
    fmd_table = F32(0)
    for g in ("1", "2", "3"):
        if sort == g:
            fmd_table = F32(table[g][cls])
    # Step 15
    bh = b * h
    bhh = bh * h
    if not (-2 ** 31 <= bh < 2 ** 31 and -2 ** 31 <= bhh < 2 ** 31):
        raise Stop(SECTION_TOO_LARGE, "StrH")
    wmm3 = abs(bhh) // 6 * (1 if bhh >= 0 else -1)
    W = st(LD(F32(wmm3)) * X_0_001)
    sigma = st(div(_f(M) * LD(10), _f(W)))
    fmd = st(_f(fmd_table) * D_0_8)
    ratio = st(div(_f(sigma), _f(fmd)))
    if gt(ratio, 1):
        reserve = F32(-1)
    else:
        reserve = st(div(_f(fmd) - _f(sigma), _f(sigma)))
    strength_ok = bool(lt(sigma, fmd))
    _cmp_check(allowed, f)
    deflection_ok = bool(allowed > _f(f))
    capacity = (_f(fmd) * _f(W)) * X_0_1
    sec.update(Wmm3=wmm3, W=W, f=f, SpanMm=SpanMm, AllowedDeflection=allowed,
               fmdTable=fmd_table, fmd=fmd, Sigma=sigma, Ratio=ratio,
               Reserve=reserve, Capacity=capacity, StrengthOk=strength_ok,
               DeflectionOk=deflection_ok)
    # Step 16: the report
    lines = []
    state = {"colour": "clWindowText", "bold": False}

    def set_colour(c):
        state["colour"] = c

    def set_bold():
        state["bold"] = True

    def append(text):
        lines.append({"text": text, "colour": state["colour"],
                      "bold": state["bold"]})
        state["colour"] = "clWindowText"
        state["bold"] = False

    def F1(v):
        return format_fixed(v, 1, sep)

    def F2(v):
        return format_fixed(v, 2, sep)

    set_bold()
    if strength_ok:
        set_colour("clGreen")
        append("Прочность обеспечена.")
    else:
        set_colour("clRed")
        append("Прочность не обеспечена.")
    set_bold()
    if deflection_ok:
        set_colour("clGreen")
        append("По прогибам сечение проходит.")
    else:
        set_colour("clRed")
        append("По прогибам сечение не проходит.")
    append("")
    if strength_ok:
        append("Максимальный момент " + F1(M) + " кг*м. Несущая способность "
               + F1(capacity) + " кг*м. Запас " + F2(_f(reserve) * LD(100))
               + "%.")
    else:
        set_colour("clRed")
        append("Максимальный момент " + F1(M) + " кг*м. Несущая способность "
               + F1(capacity) + " кг*м.")
    if not deflection_ok:
        set_colour("clRed")
    label = "(пролет А)" if gov == "spanA" else "(пролет Б)"
    append("Максимальный прогиб " + F1(f) + " мм " + label
           + ". Допустимый прогиб " + F1(allowed) + " мм.")
    append("")
    set_bold()
    append("Расчетные параметры.")
    append("Момент сопротивления сечения W = " + F1(W) + " см3.")
    append("Момент инерции сечения I = " + F1(I) + " см4.")
    append("Расчетное сопротивление на изгиб fmd = " + F1(fmd) + " МПа.")
    return lines


def format_le20(x):
    """C's "%.20Le" of an extended value, from its exact value."""
    x = LD(x)
    fr = exact(x)
    sign = "-" if (fr < 0 or (fr == 0 and np.signbit(x))) else ""
    mag = abs(fr)
    if mag == 0:
        return sign + "0." + "0" * 20 + "e+00"
    E = len(str(mag.numerator)) - len(str(mag.denominator))
    while mag >= Fraction(10) ** (E + 1):
        E += 1
    while mag < Fraction(10) ** E:
        E -= 1
    scaled = mag * Fraction(10) ** (20 - E)
    q, r = divmod(scaled.numerator, scaled.denominator)
    if 2 * r > scaled.denominator or (2 * r == scaled.denominator and q & 1):
        q += 1
    if q >= 10 ** 21:
        q //= 10
        E += 1
    s = str(q)
    return "%s%s.%se%s%02d" % (sign, s[0], s[1:], "-" if E < 0 else "+", abs(E))
