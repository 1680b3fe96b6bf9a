// The back-extension of a trail: along the trail's own great circle, backwards from the begin
// point to the radiant's foot point, a degree at most between points.
#include "showerchart/back_extension.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/skychart/skychart.hpp"
#include "tests/showerchart/test_nights.hpp"

namespace showerchart {
namespace {

using charttest::direction;
using charttest::offset;

// The angle of `p` along the trail's circle from `begin`, degrees, positive towards `end`.
double alongTrail(const sphere::Vector3& begin, const sphere::Vector3& end, const sphere::Vector3& p) {
  const sphere::Vector3 c = sphere::unitNormal(begin, end).c;
  const sphere::Vector3 u{c[1] * begin[2] - c[2] * begin[1], c[2] * begin[0] - c[0] * begin[2],
                          c[0] * begin[1] - c[1] * begin[0]};
  return std::atan2(sphere::dot(p, u), sphere::dot(p, begin)) / sphere::radiansPerDegree;
}

struct Trail {
  sphere::Vector3 begin, end;
};

// A trail from `begin` in position angle `angle`, `length` degrees long, and the point of its
// circle `back` degrees behind the begin point (negative: ahead of it).
struct Case {
  const char* name;
  sphere::Vector3 begin;
  double angle, length, back;
  double offCircle;  // the foot point given this far off the circle, degrees
};

const Case cases[] = {
    {"a Perseid, 25 degrees back", direction(14.45, 43.77), 225.0, 12.2, 25.0, 0.0},
    {"a short trail, 3 degrees back", direction(300.0, 10.0), 90.0, 2.0, 3.0, 0.0},
    {"across 0h", direction(2.0, 30.0), 90.0, 8.0, 12.0, 0.0},
    {"back over the pole", direction(0.0, 80.0), 180.0, 10.0, 30.0, 0.0},
    {"a foot point off the circle by rounding", direction(50.0, 50.0), 30.0, 6.0, 15.0, 0.01},
    {"a foot point just ahead of the begin point", direction(120.0, -20.0), 10.0, 10.0, -1.5, 0.0},
    {"a foot point at the begin point", direction(200.0, 5.0), 300.0, 10.0, 0.0, 0.0},
};

TEST(BackExtension, RunsBackwardsAlongTheTrailToTheFootPoint) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sphere::Vector3 end = offset(c.begin, c.angle, c.length);
    // The foot point: back along the circle, and a little off it if the case says so.
    const sphere::Vector3 behind = offset(c.begin, c.angle + 180.0, c.back);
    const sphere::Vector3 pole = sphere::unitNormal(c.begin, end).c;
    const double off = c.offCircle * sphere::radiansPerDegree;
    sphere::Vector3 foot{};
    for (int i = 0; i < 3; ++i) foot[i] = behind[i] * std::cos(off) + pole[i] * std::sin(off);

    std::vector<sphere::Vector3> points;
    appendBackExtension(c.begin, end, foot, points);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front(), c.begin);
    // (behind is off the circle by the rounding of the degree factor times 180, 1e-11)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(points.back()[i], behind[i], 1e-9);
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(sphere::dot(points[i], pole), 0.0, 1e-12) << i;  // on the trail's circle
      const double along = alongTrail(c.begin, end, points[i]);
      // Backwards for a foot point behind the begin point, a short way ahead otherwise.
      if (c.back >= 0.0) {
        EXPECT_LE(along, 1e-9) << i;
      } else {
        EXPECT_GE(along, -1e-9) << i;
      }
      if (i > 0) {
        EXPECT_LE(sphere::angleBetween(points[i - 1], points[i]), backExtensionStepDegrees + 1e-9);
      }
    }
    EXPECT_NEAR(std::fabs(alongTrail(c.begin, end, points.back())), std::fabs(c.back), 1e-6);
  }
}

TEST(BackExtension, GoesStraightToTheFootPointForAStationaryMeteor) {
  const sphere::Vector3 begin = direction(60.0, 40.0);
  const sphere::Vector3 foot = direction(46.0, 57.5);
  std::vector<sphere::Vector3> points;
  appendBackExtension(begin, begin, foot, points);
  EXPECT_EQ(points.front(), begin);
  EXPECT_EQ(points.back(), foot);
  const sphere::Vector3 pole = sphere::unitNormal(begin, foot).c;
  for (const sphere::Vector3& p : points) EXPECT_NEAR(sphere::dot(p, pole), 0.0, 1e-12);
}

}  // namespace
}  // namespace showerchart
