// Unit vectors, normalised cross products and angles on the sphere.
#include "common/sphere/sphere.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sphere {
namespace {

// Pins the sphere functions to values worked out by hand: unit vectors, dot products, normalised
// cross products, angles between vectors and angles reduced to one turn. Most tests walk a table
// of cases and name the case in a trace, so a failure shows which row broke. Angles are written in
// degrees and multiplied by f on the way in; the functions convert with the same rounded factor,
// and the tolerances are set by its error. Where rounding has a definite result the comparison is
// exact, so reordering the arithmetic in the functions can fail a test.
constexpr double f = sphere::radiansPerDegree;

// The factor is about 5.7e-14 too large, so 90 degrees times it overshoots a right angle by about
// 5e-12. Replacing it with the exact quotient would shift results that other tests pin.
TEST(RadiansPerDegree, IsTheRoundedFactor) {
  EXPECT_EQ(sphere::radiansPerDegree, 0.01745329252);
  EXPECT_NE(sphere::radiansPerDegree, M_PI / 180.0);
}

TEST(UnitVector, PutsTheSineOfTheLongitudeFirst) {
  struct Case {
    double longitude, latitude;  // degrees
    sphere::Vector3 expected;
    double tolerance;
  } const cases[] = {
      {0.0, 0.0, {0.0, 1.0, 0.0}, 0.0},
      {90.0, 0.0, {1.0, 0.0, 0.0}, 1e-11},
      {180.0, 0.0, {0.0, -1.0, 0.0}, 1e-10},
      {270.0, 0.0, {-1.0, 0.0, 0.0}, 1e-10},
      {0.0, 90.0, {0.0, 0.0, 1.0}, 1e-11},
      {0.0, -90.0, {0.0, 0.0, -1.0}, 1e-11},
      {30.0, 60.0, {0.25, std::sqrt(3.0) / 4.0, std::sqrt(3.0) / 2.0}, 1e-10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.longitude << ", " << c.latitude);
    // The tolerances follow the factor's error times the angle: 5e-12 at 90 degrees fits within
    // 1e-11, while 180 degrees gives 1.02e-11 and needs 1e-10. At 0, 0 sine and cosine are exact,
    // so nothing is allowed.
    const sphere::Vector3 v = sphere::unitVector(c.longitude * f, c.latitude * f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], c.tolerance) << i;
  }
  // The pole with the rounded factor: the third component is 1, the others vanish but for the
  // rounding of the factor.
  const sphere::Vector3 pole = sphere::unitVector(123.0 * f, 90.0 * f);
  EXPECT_EQ(pole[2], 1.0);
  EXPECT_LT(std::fabs(pole[0]), 1e-11);
  EXPECT_LT(std::fabs(pole[1]), 1e-11);
  EXPECT_NE(pole[0], 0.0);
}

TEST(Dot, SumsTheFirstTwoProductsFirst) {
  // (1 + 1e16) - 1e16 loses the 1; 1 + (1e16 - 1e16) would keep it.
  EXPECT_EQ(sphere::dot({1.0, 1e16, -1e16}, {1.0, 1.0, 1.0}), 0.0);
  // Here the large terms meet first and cancel, so the 1 survives. Together with the case above
  // this fixes the order of the additions.
  EXPECT_EQ(sphere::dot({1e16, -1e16, 1.0}, {1.0, 1.0, 1.0}), 1.0);
  EXPECT_EQ(sphere::dot({1.0, 2.0, 3.0}, {4.0, -5.0, 6.0}), 12.0);
}

// s is the length of the cross product before normalising: (2,0,0) with (0,0,3) gives (0,-6,0),
// hence s = 6 and c = (0,-1,0). When the length is 0 there is no direction to normalise, and c
// stays zero instead of becoming NaN.
TEST(UnitNormal, CrossProductNormalisedOrZero) {
  const sphere::Vector3 a = sphere::unitVector(30.0 * f, 45.0 * f);
  const sphere::Vector3 minusA{-a[0], -a[1], -a[2]};
  struct Case {
    const char* name;
    sphere::Vector3 a, b;
    sphere::Vector3 c;
    double s;
  } const cases[] = {
      {"y cross x", {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, 1.0},
      {"x cross y", {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}, 1.0},
      {"vectors not of unit length", {2.0, 0.0, 0.0}, {0.0, 0.0, 3.0}, {0.0, -1.0, 0.0}, 6.0},
      {"a with itself", a, a, {0.0, 0.0, 0.0}, 0.0},
      {"a with -a", a, minusA, {0.0, 0.0, 0.0}, 0.0},
      {"zero vector", {0.0, 0.0, 0.0}, a, {0.0, 0.0, 0.0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sphere::UnitNormal n = sphere::unitNormal(c.a, c.b);
    EXPECT_EQ(n.s, c.s);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(n.c[i], c.c[i]) << i;
  }
}

TEST(UnitNormal, SwappedArgumentsGiveTheOppositePole) {
  const sphere::Vector3 a = sphere::unitVector(30.0 * f, 45.0 * f);
  const sphere::Vector3 b = sphere::unitVector(22.45 * f, 34.48 * f);
  const sphere::UnitNormal ab = sphere::unitNormal(a, b);
  const sphere::UnitNormal ba = sphere::unitNormal(b, a);
  EXPECT_EQ(ab.s, ba.s);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ab.c[i], -ba.c[i]) << i;
  // The pole has unit length and is perpendicular to both arguments, within the rounding of a few
  // operations.
  EXPECT_NEAR(sphere::dot(ab.c, ab.c), 1.0, 1e-15);
  EXPECT_NEAR(sphere::dot(ab.c, a), 0.0, 1e-15);
  EXPECT_NEAR(sphere::dot(ab.c, b), 0.0, 1e-15);
  // For unit vectors s is the sine of the angle between them.
  EXPECT_NEAR(ab.s, std::sin(sphere::angleBetween(a, b) * f), 1e-12);
}

TEST(AngleBetween, DegreesFromZeroTo180) {
  const sphere::Vector3 a = sphere::unitVector(30.0 * f, 45.0 * f);
  const sphere::Vector3 minusA{-a[0], -a[1], -a[2]};
  struct Case {
    const char* name;
    sphere::Vector3 a, b;
    double degrees;
    double tolerance;
  } const cases[] = {
      {"same direction", a, a, 0.0, 1e-6},
      {"opposite directions", a, minusA, 180.0, 1e-6},
      {"x and y", {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 90.0 / (f * 180.0 / M_PI), 1e-12},
      {"along the equator", sphere::unitVector(10.0 * f, 0.0), sphere::unitVector(70.0 * f, 0.0), 60.0, 1e-9},
      {"along a meridian", sphere::unitVector(10.0 * f, -20.0 * f), sphere::unitVector(10.0 * f, 25.0 * f), 45.0,
       1e-9},
      // A dot product a hair beyond 1 is limited to 1: the angle is 0, not a missing value.
      {"slightly longer than unit", {0.0, 1.0 + 1e-15, 0.0}, {0.0, 1.0 + 1e-15, 0.0}, 0.0, 0.0},
      {"slightly beyond -1", {0.0, 1.0 + 1e-15, 0.0}, {0.0, -1.0 - 1e-15, 0.0},
       M_PI / sphere::radiansPerDegree, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Angles are divided by the rounded factor, so x and y lie 2.9e-10 short of 90 degrees, far
    // outside 1e-12. Equal directions need 1e-6 because a dot product only 1e-16 below 1 already
    // means 8.5e-7 degrees.
    EXPECT_NEAR(sphere::angleBetween(c.a, c.b), c.degrees, c.tolerance);
  }
}

TEST(ReducedDegrees, TableOfAngles) {
  struct Case {
    double degrees;
    double reduced;
  } const cases[] = {
      {0.0, 0.0},
      {-0.0, 0.0},  // and without its sign: checked below
      {359.5, 359.5},
      {360.0, 0.0},
      {720.0, 0.0},
      {-360.0, 0.0},
      {-0.5, 359.5},
      {-359.5, 0.5},
      {540.25, 180.25},
      {-1e-20, 0.0},  // -1e-20 + 360 rounds to 360: the direction 0
      {std::nextafter(360.0, 0.0), std::nextafter(360.0, 0.0)},
      {-std::nextafter(360.0, 0.0), 360.0 - std::nextafter(360.0, 0.0)},
      {1e300, std::fmod(1e300, 360.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees);
    const double reduced = sphere::reducedDegrees(c.degrees);
    EXPECT_EQ(reduced, c.reduced);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(reduced));
    EXPECT_GE(reduced, 0.0);
    EXPECT_LT(reduced, 360.0);
  }
  for (const double notAnAngle : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_TRUE(std::isnan(sphere::reducedDegrees(notAnAngle))) << notAnAngle;
}

}  // namespace
}  // namespace sphere
