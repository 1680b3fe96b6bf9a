// Great-circle arcs sampled for drawing: endpoints kept exactly, no two neighbours more than a
// degree apart, every point on the circle and on the shorter arc, across 0h and over a pole.
#include "common/skychart/great_circle_arc.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/skychart/sky_vectors.hpp"

namespace skychart {
namespace {

using charttest::decOf;
using charttest::direction;
using charttest::lengthOf;
using charttest::raOf;

struct ArcCase {
  const char* name;
  sphere::Vector3 from, to;
  std::size_t points;  // expected number of points
};

const sphere::Vector3 someDirection = direction(41.3, 22.7);

const ArcCase arcCases[] = {
    {"along the equator, 10 degrees", direction(20.0, 0.0), direction(30.0, 0.0), 11},
    {"a trail of 12.2 degrees", direction(14.45, 43.77), direction(4.42, 34.61), 0},
    {"across 0h", direction(355.0, 20.0), direction(5.0, 20.0), 0},
    {"across 0h the other way", direction(2.0, -10.0), direction(350.0, -12.0), 0},
    {"over the north pole", direction(0.0, 80.0), direction(180.0, 80.0), 21},
    {"over the south pole", direction(90.0, -85.0), direction(270.0, -85.0), 11},
    {"from the pole", direction(0.0, 90.0), direction(123.0, 70.0), 21},
    {"exactly one degree", direction(10.0, 0.0), direction(11.0, 0.0), 0},
    {"a little more than a degree", direction(10.0, 0.0), direction(11.001, 0.0), 3},
    {"tiny", direction(10.0, 0.0), direction(10.0001, 0.0), 2},
    {"zero length", someDirection, someDirection, 2},
    {"nearly opposite", direction(0.0, 0.0), direction(179.5, 0.0), 181},
    {"opposite", direction(30.0, 10.0), direction(210.0, -10.0), 181},
};

TEST(GreatCircleArc, KeepsTheEndpointsExactly) {
  for (const ArcCase& c : arcCases) {
    SCOPED_TRACE(c.name);
    std::vector<sphere::Vector3> points{{9.0, 9.0, 9.0}};  // appended after what is there
    appendGreatCircleArc(c.from, c.to, points);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], (sphere::Vector3{9.0, 9.0, 9.0}));
    EXPECT_EQ(points[1], c.from);
    EXPECT_EQ(points.back(), c.to);
    if (c.points != 0) {
      EXPECT_EQ(points.size() - 1, c.points);
    }
  }
}

TEST(GreatCircleArc, SpacesItsPointsAtMostOneDegreeApartAlongTheShorterArc) {
  for (const ArcCase& c : arcCases) {
    SCOPED_TRACE(c.name);
    std::vector<sphere::Vector3> points;
    appendGreatCircleArc(c.from, c.to, points);
    double walked = 0.0, largest = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      const double step = sphere::angleBetween(points[i - 1], points[i]);
      walked += step;
      largest = std::max(largest, step);
    }
    EXPECT_LE(largest, arcStepDegrees + 1e-9);
    // The pieces add up to the angle between the endpoints: no detour, no way round the back.
    EXPECT_NEAR(walked, sphere::angleBetween(c.from, c.to), 1e-6);
    // Equal pieces: the polyline needs no more points than the step allows.
    if (points.size() > 2) {
      EXPECT_GT(walked / static_cast<double>(points.size() - 2), arcStepDegrees);
    }
  }
}

TEST(GreatCircleArc, StaysOnTheGreatCircleOfItsEndpoints) {
  for (const ArcCase& c : arcCases) {
    SCOPED_TRACE(c.name);
    const sphere::UnitNormal pole = sphere::unitNormal(c.from, c.to);
    if (pole.s < 1e-6) continue;  // no plane of its own: zero length, or opposite points
    std::vector<sphere::Vector3> points;
    appendGreatCircleArc(c.from, c.to, points);
    for (const sphere::Vector3& p : points) {
      EXPECT_NEAR(lengthOf(p), 1.0, 1e-12);
      EXPECT_NEAR(sphere::dot(p, pole.c), 0.0, 1e-12);
    }
  }
}

TEST(GreatCircleArc, CrossesZeroHoursWithoutGoingRound) {
  std::vector<sphere::Vector3> points;
  appendGreatCircleArc(direction(355.0, 20.0), direction(5.0, 20.0), points);
  for (const sphere::Vector3& p : points) {
    const double ra = raOf(p);
    EXPECT_TRUE(ra >= 354.999 || ra <= 5.001) << ra;
    EXPECT_GE(decOf(p), 19.999);  // a great circle bulges polewards of the parallel
  }
}

TEST(GreatCircleArc, PassesOverThePole) {
  struct Case {
    double fromRa, toRa, dec;
  } const cases[] = {{0.0, 180.0, 80.0}, {90.0, 270.0, -85.0}, {350.0, 170.0, 60.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromRa);
    std::vector<sphere::Vector3> points;
    appendGreatCircleArc(direction(c.fromRa, c.dec), direction(c.toRa, c.dec), points);
    double nearestPole = 0.0;
    for (const sphere::Vector3& p : points) nearestPole = std::max(nearestPole, std::fabs(decOf(p)));
    EXPECT_GT(nearestPole, 89.5);
    EXPECT_NEAR(points[points.size() / 2][2], c.dec > 0 ? 1.0 : -1.0, 1e-9);
  }
}

TEST(GreatCircleArc, GoesBetweenOppositePointsOnSomeGreatCircle) {
  const sphere::Vector3 from = direction(30.0, 10.0);
  const sphere::Vector3 to{-from[0], -from[1], -from[2]};
  std::vector<sphere::Vector3> points;
  appendGreatCircleArc(from, to, points);
  const sphere::UnitNormal pole = sphere::unitNormal(from, points[points.size() / 2]);
  ASSERT_NEAR(pole.s, 1.0, 1e-9);
  for (const sphere::Vector3& p : points) EXPECT_NEAR(sphere::dot(p, pole.c), 0.0, 1e-9);
}

}  // namespace
}  // namespace skychart
