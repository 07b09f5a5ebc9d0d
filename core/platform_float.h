// The parts of the floating-point arithmetic in which C libraries and
// operating systems differ, written so that Linux (glibc) and Windows
// (MinGW-w64) give the same bits:
//   - the x87 control word, which Windows x64 starts at 53-bit precision;
//   - the cosine of a double at extended precision (MinGW's cosl is the x87
//     fcos instruction, whose argument reduction uses a 66-bit π and is wrong
//     for large angles) and the arc cosine (MinGW's is inexact near ±1);
//   - decimal digits scaled by a power of ten, rounded once to extended.
// Everything here assumes the x87 80-bit extended format for long double
// (core/numeric.h asserts it).
#pragma once

#include <cstdint>
#include <string_view>

namespace kivanor {

// The x87 control word of every calculation: all six exceptions masked (the
// core finds its faults by explicit checks), precision control 64-bit
// significand, rounding to nearest.
inline constexpr std::uint16_t kCalculationControlWord = 0x037F;

// Sets the x87 control word to kCalculationControlWord for the calling
// thread. Runs once by itself before main() in every program that links the
// core; a thread of its own that calculates calls it first.
void SetCalculationFloatControl();

// The calling thread's x87 control word.
std::uint16_t FloatControlWord();

// cos(x) of the double x, at extended precision. With glibc this is its
// cosl; elsewhere AccurateCos. NaN and infinities give a NaN.
long double CosOfDouble(double x);

// cos(x) of the double x correctly rounded to extended precision (to nearest,
// ties to even), for |x| < 2^53, computed with integer arithmetic only, so
// the same on every platform: x is reduced modulo π/2 with 320 bits of 2/π
// (Payne-Hanek style: x times 2/π held exactly enough that even the doubles
// closest to a multiple of π/2 keep some 200 correct bits), then the Taylor
// series of cos or sin runs in 320-bit fixed point. NaN, infinities and
// |x| >= 2^53 give a NaN.
//   AccurateCos(0) == 1, AccurateCos(3.141592653589793) == -1 (rounded),
//   AccurateCos(1e15) == cosl(1e15) with glibc.
long double AccurateCos(double x);

// arccos(x) of the double x, at extended precision. With glibc this is its
// acosl; elsewhere AccurateArcCos (MinGW's acosl loses up to a third of its
// bits near 1 and -1). Outside [-1, 1] and for NaN a NaN.
long double ArcCosOfDouble(double x);

// arccos(x) of the double x rounded to nearest extended, for -1 <= x <= 1,
// with integer arithmetic only: Newton's method on the 320-bit fixed-point
// cosine of AccurateCos, started from the double arc cosine. NaN outside.
//   AccurateArcCos(1) == 0, AccurateArcCos(-1) == π rounded to extended.
long double AccurateArcCos(double x);

// digits × 10^scale rounded once to extended precision (to nearest, ties to
// even): digits are decimal digits only, at least one; the result may be
// infinite or zero. The C library's strtold does the rounding (glibc and the
// MinGW runtime both round correctly); the text it reads has no decimal
// point, so no locale can change it.
//   DecimalToExtended("15", -1) == 1.5L, DecimalToExtended("1", 5000) == inf
long double DecimalToExtended(std::string_view digits, long long scale);

}  // namespace kivanor
