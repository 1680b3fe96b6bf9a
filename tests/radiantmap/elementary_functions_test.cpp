// The maps' own logarithm, exponential and arc tangent against the mathematics library: within
// two units of the last place (the arc tangent: of pi, since the maps use it as an angle on the
// circle) over their whole ranges, and exact where the value is exact.
#include "radiantmap/grid/elementary_functions.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

namespace radiantmap {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// |a - b| in units of the last place of b.
double ulpsApart(double a, double b) {
  const double unit = std::nextafter(std::fabs(b), infinity) - std::fabs(b);
  return std::fabs(a - b) / unit;
}

TEST(ElementaryFunctions, ExactValues) {
  struct Case {
    const char* what;
    double got, expected;
  };
  const Case cases[] = {
      {"ln 1", logOfPositive(1.0), 0.0},
      {"ln inf", logOfPositive(infinity), infinity},
      {"e^0", expOfNonPositive(0.0), 1.0},
      {"e^-0", expOfNonPositive(-0.0), 1.0},
      {"e^-inf", expOfNonPositive(-infinity), 0.0},
      {"e^-709 (no longer normal)", expOfNonPositive(-709.0), 0.0},
      {"atan2(0, 0)", atan2Radians(0.0, 0.0), 0.0},
      {"atan2(0, 1)", atan2Radians(0.0, 1.0), 0.0},
      {"atan2(0, -1)", atan2Radians(0.0, -1.0), M_PI},
      {"atan2(1, 0)", atan2Radians(1.0, 0.0), M_PI / 2},
      {"atan2(-1, 0)", atan2Radians(-1.0, 0.0), -M_PI / 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(ElementaryFunctions, LogarithmOverTheWholeRange) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> exponent(-1074.0, 1023.9);
  std::uniform_real_distribution<double> nearOne(-1e-3, 1e-3);
  double worst = 0.0;
  for (int i = 0; i < 200000; ++i) {
    const double x = i % 4 == 0 ? 1.0 + nearOne(random) : std::exp2(exponent(random));
    if (!(x > 0.0)) continue;
    const double expected = std::log(x);
    const double got = logOfPositive(x);
    const double apart = expected == 0.0 ? std::fabs(got) : ulpsApart(got, expected);
    worst = std::fmax(worst, apart);
    ASSERT_LE(apart, 2.0) << "ln " << x << " = " << expected << ", got " << got;
  }
  // Next to the points where the reduction changes: sqrt(2), powers of two, the subnormals.
  for (const double x : {std::sqrt(2.0), std::nextafter(std::sqrt(2.0), 0.0), 2.0,
                         std::nextafter(2.0, 0.0), 0.5, DBL_MIN, std::nextafter(DBL_MIN, 0.0),
                         DBL_TRUE_MIN, DBL_MAX})
    EXPECT_LE(ulpsApart(logOfPositive(x), std::log(x)), 2.0) << "ln " << x;
  RecordProperty("worst_ulps", std::to_string(worst));
}

TEST(ElementaryFunctions, ExponentialOverTheWholeRange) {
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> wide(-708.0, 0.0);
  std::uniform_real_distribution<double> narrow(-4.6, 0.0);  // the direction weights' range
  for (int i = 0; i < 200000; ++i) {
    const double y = i % 2 == 0 ? wide(random) : narrow(random);
    const double expected = std::exp(y);
    ASSERT_LE(ulpsApart(expOfNonPositive(y), expected), 2.0) << "e^" << y;
  }
  for (const double y : {-708.0, -0.5 * std::log(2.0), -std::log(2.0), -1e-300, -4.5})
    EXPECT_LE(ulpsApart(expOfNonPositive(y), std::exp(y)), 2.0) << "e^" << y;
}

TEST(ElementaryFunctions, ArcTangentAllAround) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> angle(-M_PI, M_PI);
  std::uniform_real_distribution<double> scale(-30.0, 30.0);
  const double unit = std::nextafter(M_PI, 4.0) - M_PI;
  for (int i = 0; i < 200000; ++i) {
    const double r = std::exp2(scale(random));
    const double a = angle(random);
    const double y = r * std::sin(a), x = r * std::cos(a);
    ASSERT_LE(std::fabs(atan2Radians(y, x) - std::atan2(y, x)), 2.0 * unit)
        << "atan2(" << y << ", " << x << ")";
  }
  // On and next to the bounds of the tangent points' intervals and the octants.
  for (int k = 0; k <= 32; ++k) {
    const double t = std::tan(k * M_PI / 128.0);
    for (const double y : {t, std::nextafter(t, 0.0), std::nextafter(t, 2.0), -t})
      for (const double x : {1.0, -1.0, 1e-9})
        EXPECT_LE(std::fabs(atan2Radians(y, x) - std::atan2(y, x)), 2.0 * unit)
            << "atan2(" << y << ", " << x << ")";
  }
}

}  // namespace
}  // namespace radiantmap
