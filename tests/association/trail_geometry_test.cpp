// The trail's ends against the horizon, its midpoint and its length.
#include "showerid/association/trail_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace showerid {
namespace {

constexpr double f = sphere::radiansPerDegree;

TEST(Horizon, BothEndsMustStandStrictlyAbove) {
  const sphere::Vector3 zenith{0.0, 0.0, 1.0};
  const sphere::Vector3 above{0.0, 0.6, 0.8};
  const sphere::Vector3 onHorizon{1.0, 0.0, 0.0};
  const sphere::Vector3 alsoAbove{0.6, 0.0, 0.8};
  const sphere::Vector3 below{0.0, 0.6, -0.8};
  struct Case {
    const char* name;
    sphere::Vector3 begin, end;
    bool aboveHorizon;
  } const cases[] = {
      {"both above", above, alsoAbove, true},
      {"begin on the horizon", onHorizon, above, false},
      {"end on the horizon", above, onHorizon, false},
      {"begin below", below, above, false},
      {"end below", above, below, false},
      {"both below", below, below, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bothEndsAboveHorizon({c.begin, c.end, zenith}), c.aboveHorizon);
  }
}

TEST(MeteorDirections, ZenithStandsAtTheSiderealTimeAndLatitude) {
  MeteorObservation m;
  m.siderealTime = 90.0;
  m.latitude = 0.0;
  m.beginRa = 0.0;
  m.beginDec = 0.0;
  m.endRa = 0.0;
  m.endDec = 90.0;
  const MeteorDirections d = meteorDirections(m);
  EXPECT_NEAR(d.zenith[0], 1.0, 1e-15);
  EXPECT_EQ(d.begin, (sphere::Vector3{0.0, 1.0, 0.0}));
  EXPECT_EQ(d.end[2], 1.0);
  // Both ends lie on the horizon of an equatorial site at sidereal time 90 degrees (give or
  // take the rounding of the degree factor): the begin point just below it.
  EXPECT_FALSE(bothEndsAboveHorizon(d));
}

TEST(TrailLength, MeasuresTheArcFromBeginToEnd) {
  const sphere::Vector3 zenith{0.0, 0.0, 1.0};
  struct Case {
    const char* name;
    double beginRa, beginDec, endRa, endDec;
    double length;
    double tolerance;
  } const cases[] = {
      {"stationary", 10.0, 30.0, 10.0, 30.0, 0.0, 0.0},
      {"along the equator", 0.0, 0.0, 12.0, 0.0, 12.0, 1e-9},
      {"up a meridian", 40.0, 10.0, 40.0, 50.0, 40.0, 1e-9},
      {"a right angle", 0.0, 0.0, 90.0, 0.0, 90.0, 1e-8},
      // Beyond 90 degrees the length stays the true arc, up to 180.
      {"over the pole", 0.0, 30.0, 180.0, 30.0, 120.0, 1e-8},
      {"along the equator, long", 0.0, 0.0, 150.0, 0.0, 150.0, 1e-8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeteorDirections d{sphere::unitVector(c.beginRa * f, c.beginDec * f),
                             sphere::unitVector(c.endRa * f, c.endDec * f), zenith};
    const TrailGeometry trail = trailGeometry(d);
    EXPECT_NEAR(trail.trailLength, c.length, c.tolerance);
    EXPECT_NEAR(sphere::dot(trail.midpoint, trail.midpoint), 1.0, 1e-15);
    EXPECT_NEAR(sphere::angleBetween(trail.midpoint, d.begin), c.length / 2.0, 1e-6);
    EXPECT_NEAR(sphere::angleBetween(trail.midpoint, d.end), c.length / 2.0, 1e-6);
  }
}

TEST(TrailGeometry, PoleFollowsTheMotionAndMidpointZenithDistanceIsMeasured) {
  // Up the meridian of right ascension 0 toward the north pole: N is the point of the equator
  // at right ascension 90 degrees; the way back gives the opposite pole.
  const sphere::Vector3 zenith = sphere::unitVector(0.0, 50.0 * f);
  const MeteorDirections d{sphere::unitVector(0.0, 10.0 * f), sphere::unitVector(0.0, 30.0 * f), zenith};
  const TrailGeometry trail = trailGeometry(d);
  EXPECT_NEAR(trail.pole[0], 1.0, 1e-12);
  EXPECT_NEAR(trail.pole[1], 0.0, 1e-12);
  EXPECT_NEAR(trail.pole[2], 0.0, 1e-12);
  EXPECT_NEAR(trail.midpointZenithDistance, 30.0, 1e-8);
  const TrailGeometry reversed = trailGeometry({d.end, d.begin, zenith});
  EXPECT_NEAR(reversed.pole[0], -1.0, 1e-12);
}

}  // namespace
}  // namespace showerid
