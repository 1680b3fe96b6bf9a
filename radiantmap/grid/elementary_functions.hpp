// The logarithm, the exponential and the arc tangent that the maps take of every cell, written
// with additions, multiplications, divisions, comparisons and choices only, so that the compiler
// may work out several cells at a time (no call, no branch, no table), and so that they give the
// same bits on every machine, whatever its mathematics library.
//
// Each argument is first brought into a small interval by exact steps (a power of two, a
// multiple of ln 2, a tabulated angle), where a short series holds to a few parts in 10^19; the
// results are within two units of the last place of the exact values (elementary_functions_test
// holds them against the library's functions over their whole ranges).
#pragma once

#include <cmath>
#include <cstdint>

namespace radiantmap {

namespace elementary_detail {

// The bits of a double and back (std::bit_cast, which the page's library lacks).
inline std::uint64_t bitsOf(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double doubleOf(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }

inline constexpr double ln2High = 0x1.62e42fee00000p-1;  // ln 2 to 32 bits: n ln2High exact
inline constexpr double ln2Low = 0x1.a39ef35793c76p-33;  // ln 2 - ln2High
inline constexpr double inverseLn2 = 0x1.71547652b82fep+0;
inline constexpr double sqrt2 = 0x1.6a09e667f3bcdp+0;
inline constexpr double roundingShift = 0x1.8p52;  // x + 1.5 2^52 - 1.5 2^52: x to the nearest integer
inline constexpr std::uint64_t mantissaBits = 0x000fffffffffffff;
inline constexpr std::uint64_t exponentOfOne = 0x3ff0000000000000;
inline constexpr double halfPi = 0x1.921fb54442d18p+0;
inline constexpr double pi = 0x1.921fb54442d18p+1;

// The arc tangent is taken about 0 and seven angles (2k + 1) pi / 64: c = tan of the angle as a
// double, and the arc tangent of that double.  t between tan(k pi / 32) and tan((k + 1) pi / 32)
// is taken about the k-th (about 0 for k = 0, so that atan 0 is 0).
struct TangentPoint {
  double tangent, angle;
};
inline constexpr TangentPoint tangentPoints[8] = {
    {0.0, 0.0}, {0x1.2fcac73a60640p-3, 0x1.2d97c7f3321d2p-3},
    {0x1.007fa758626aep-2, 0x1.f6a7a2955385ep-3}, {0x1.6e649f7d78649p-2, 0x1.5fdbbe9bba775p-2},
    {0x1.e450e0d273e7ap-2, 0x1.c463abeccb2bbp-2}, {0x1.32e1889047ffdp-1, 0x1.1475cc9eedf01p-1},
    {0x1.7bb99ed2990cfp-1, 0x1.46b9c347764a4p-1}, {0x1.d00cbc7384d2ep-1, 0x1.78fdb9effea47p-1},
};
// tan(k pi / 32), k = 1 .. 7
inline constexpr double tangentBounds[7] = {
    0x1.936bb8c5b2da2p-4, 0x1.975f5e0553158p-3, 0x1.36a08355c63dcp-2, 0x1.a827999fcef32p-2,
    0x1.11ab7190834ecp-1, 0x1.561b82ab7f990p-1, 0x1.a43002ae42850p-1,
};

}  // namespace elementary_detail

// ln x for x > 0; +inf for +inf, NaN for NaN.
//
// x = 2^e m with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| below
// 0.172, by its series to s^23; ln x = e ln2High + (ln m + e ln2Low).
inline double logOfPositive(double x) {
  using namespace elementary_detail;
  const bool subnormal = x < 0x1p-1022;
  const double scaled = x * (subnormal ? 0x1p54 : 1.0);  // exact
  const auto bits = bitsOf(scaled);
  const double mantissa = doubleOf((bits & mantissaBits) | exponentOfOne);
  // The biased exponent as a double, through the bits of 2^52 + e (no integer conversion, which
  // two-lane vector code lacks).
  const double biased =
      doubleOf((bits >> 52) | 0x4330000000000000) - 0x1p52;
  const bool high = mantissa > sqrt2;
  const double m = mantissa * (high ? 0.5 : 1.0);
  const double e = (biased - 1023.0) + (high ? 1.0 : 0.0) - (subnormal ? 54.0 : 0.0);
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  // The series in pairs of terms and pairs of pairs, as in expOfNonPositive.
  const double z2 = s2 * s2;
  const double z4 = z2 * z2;
  const double z8 = z4 * z4;
  const double a0 = 2.0 / 3.0 + s2 * (2.0 / 5.0);
  const double a1 = 2.0 / 7.0 + s2 * (2.0 / 9.0);
  const double a2 = 2.0 / 11.0 + s2 * (2.0 / 13.0);
  const double a3 = 2.0 / 15.0 + s2 * (2.0 / 17.0);
  const double a4 = 2.0 / 19.0 + s2 * (2.0 / 21.0);
  const double b0 = a0 + z2 * a1;
  const double b1 = a2 + z2 * a3;
  const double b2 = a4 + z2 * (2.0 / 23.0);
  const double p = (b0 + z4 * b1) + z8 * b2;
  const double lnM = s * 2.0 + s * (s2 * p);
  const double result = e * ln2High + (lnM + e * ln2Low);
  return scaled <= 0x1.fffffffffffffp+1023 ? result : scaled;  // +inf (and NaN) as they are
}

// The lowest y whose e^y expOfNonPositive gives: below it e^y is no longer a normal number.
inline constexpr double lowestExponent = -708.0;

// e^y for y <= 0; 0 for y below lowestExponent and for -inf.
//
// y = n ln 2 + r, n whole and |r| at most ln(2) / 2; e^r by its series to r^13; e^y = 2^n e^r.
inline double expOfNonPositive(double y) {
  using namespace elementary_detail;
  const bool vanishing = !(y >= lowestExponent);
  const double x = vanishing ? 0.0 : y;
  const double shifted = x * inverseLn2 + roundingShift;
  const double n = shifted - roundingShift;
  const double r = (x - n * ln2High) - n * ln2Low;
  // The series in pairs of terms, pairs of pairs, and so on, so that the steps do not all wait
  // for one another (the terms fall fast enough that the order adds no error that shows).
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double r8 = r4 * r4;
  const double a0 = 1.0 + r;
  const double a1 = 0.5 + r * (1.0 / 6.0);
  const double a2 = 1.0 / 24.0 + r * (1.0 / 120.0);
  const double a3 = 1.0 / 720.0 + r * (1.0 / 5040.0);
  const double a4 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
  const double a5 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
  const double a6 = 1.0 / 479001600.0 + r * (1.0 / 6227020800.0);
  const double b0 = a0 + r2 * a1;
  const double b1 = a2 + r2 * a3;
  const double b2 = a4 + r2 * a5;
  const double c0 = b0 + r4 * b1;
  const double c1 = b2 + r4 * a6;
  const double p = c0 + r8 * c1;
  // 2^n from the low bits of `shifted`, which hold n: n + 1023 in the exponent's place.
  const std::uint64_t biased =
      bitsOf(shifted) - bitsOf(roundingShift) + 1023;
  const double scale = doubleOf(biased << 52);
  const double value = p * scale;
  return vanishing ? 0.0 : value;
}

// atan2(y, x) in radians, -pi to pi; +-0 for y = +-0 and x >= 0.
//
// t = min(|x|, |y|) / max(|x|, |y|) in [0, 1]; atan t = atan c + atan u, u = (t - c) / (1 + t c),
// with c the tangent point of t's interval, |u| below tan(pi / 32); atan u by its series to
// u^15; then the octant.
inline double atan2Radians(double y, double x) {
  using namespace elementary_detail;
  const double ax = x < 0.0 ? -x : x;
  const double ay = y < 0.0 ? -y : y;
  const bool steep = ay > ax;
  const double big = steep ? ay : ax;
  const double small = steep ? ax : ay;
  const double t = small / (big > 0.0 ? big : 1.0);
  double c = tangentPoints[0].tangent, angle = tangentPoints[0].angle;
  for (int k = 0; k < 7; ++k) {
    const bool beyond = t > tangentBounds[k];
    c = beyond ? tangentPoints[k + 1].tangent : c;
    angle = beyond ? tangentPoints[k + 1].angle : angle;
  }
  const double u = (t - c) / (1.0 + t * c);
  const double u2 = u * u;
  const double z2 = u2 * u2;
  const double a0 = -1.0 / 3.0 + u2 * (1.0 / 5.0);
  const double a1 = -1.0 / 7.0 + u2 * (1.0 / 9.0);
  const double a2 = -1.0 / 11.0 + u2 * (1.0 / 13.0);
  const double p = (a0 + z2 * a1) + (z2 * z2) * (a2 + z2 * (-1.0 / 15.0));
  double a = angle + (u + u * (u2 * p));
  a = steep ? halfPi - a : a;
  a = x < 0.0 ? pi - a : a;
  return std::copysign(a, y);  // a >= 0; the sign of y, -0 included
}

}  // namespace radiantmap
