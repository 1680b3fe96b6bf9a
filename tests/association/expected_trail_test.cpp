// The expected angular speed and length of a meteor: rounding of the speed and the
// length-factor curve.
#include "showerid/association/expected_trail.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "showerid/association/associate_meteor.hpp"
#include "reference_meteor.hpp"

namespace showerid {
namespace {

TEST(NearestInteger, HalvesAwayFromZeroAndHugeValuesHeld) {
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  struct Case {
    double value;
    std::int32_t nearest;
  } const cases[] = {
      {11.874, 12},
      {6.317, 6},
      {0.0, 0},
      {0.49999999999999994, 0},
      {2.5, 3},
      {-2.5, -3},
      {-0.4, 0},
      {2147483646.5, highest},
      {2147483647.0, highest},
      {1e12, highest},
      {std::numeric_limits<double>::infinity(), highest},
      {std::numeric_limits<double>::quiet_NaN(), highest},
      {-2147483648.0, lowest},
      {-1e12, lowest},
      {-std::numeric_limits<double>::infinity(), lowest},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestInteger(c.value), c.nearest) << c.value;
}

TEST(ExpectedTrail, HeightAndRangeOverTheZenith) {
  // Straight overhead the range is the height; the radiant distance sets the speed.
  const ExpectedTrail overhead = expectedTrail(27.0, 0.0, 10.0, 90.0);
  EXPECT_NEAR(overhead.height, 17.0 * 3.0 + 37.0, 1e-12);
  EXPECT_NEAR(overhead.slantRange, overhead.height, 1e-9);
  EXPECT_NEAR(overhead.angularSpeed, 27.0 / 88.0 / sphere::radiansPerDegree, 1e-9);
  // A meteor at its radiant has no angular speed and no length.
  const ExpectedTrail atRadiant = expectedTrail(27.0, 40.0, 40.0, 0.0);
  EXPECT_EQ(atRadiant.angularSpeed, 0.0);
  EXPECT_EQ(atRadiant.arcLength, 0.0);
  EXPECT_GT(atRadiant.slantRange, atRadiant.height);
}

TEST(LengthFactorAt, FollowsTheCurveAndHoldsItsEnds) {
  const CorrectionTable table = reference_meteor::corrections();  // (-3,1.5) (0,1.2) (3,0.9) (6,0.6)
  struct Case {
    double magnitude;
    double factor;
  } const cases[] = {
      {-9.0, 1.5}, {-3.0, 1.5}, {-1.5, 1.35}, {0.0, 1.2}, {1.0, 1.1},
      {3.0, 0.9},  {4.5, 0.75}, {6.0, 0.6},   {6.5, 0.6}, {20.0, 0.6},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(lengthFactorAt(table, c.magnitude), c.factor, 1e-15) << c.magnitude;
  }
  // A magnitude on a point takes that point's factor exactly.
  EXPECT_EQ(lengthFactorAt(table, 0.0), 1.2);
  EXPECT_EQ(lengthFactorAt(table, 3.0), 0.9);
}

TEST(LengthFactorAt, TwoPointCurve) {
  CorrectionTable table;
  table.lengthFactorPointCount = 2;
  table.lengthFactorCurve[1] = {0.0, 2.0};
  table.lengthFactorCurve[2] = {4.0, 1.0};
  EXPECT_EQ(lengthFactorAt(table, -1.0), 2.0);
  EXPECT_EQ(lengthFactorAt(table, 1.0), 1.75);
  EXPECT_EQ(lengthFactorAt(table, 5.0), 1.0);
}

}  // namespace
}  // namespace showerid
