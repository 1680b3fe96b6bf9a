// The measurement of one radiant against one trail, on the reference meteor and on its edges.
#include "showerid/association/radiant_evaluation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "showerid/association/expected_trail.hpp"
#include "showerid/association/trail_geometry.hpp"
#include "reference_meteor.hpp"

namespace showerid {
namespace {

constexpr double f = sphere::radiansPerDegree;
constexpr double threeDecimals = 0.0005;

TrailGeometry referenceTrail() { return trailGeometry(meteorDirections(reference_meteor::meteor())); }

TEST(ReferenceMeteor, TrailGeometry) {
  const MeteorDirections directions = meteorDirections(reference_meteor::meteor());
  EXPECT_NEAR(sphere::dot(directions.begin, directions.zenith), 0.9807, 0.00005);
  EXPECT_NEAR(sphere::dot(directions.end, directions.zenith), 0.9230, 0.00005);
  ASSERT_TRUE(bothEndsAboveHorizon(directions));
  const TrailGeometry trail = trailGeometry(directions);
  EXPECT_NEAR(trail.midpointZenithDistance, 16.841, threeDecimals);
  EXPECT_NEAR(trail.trailLength, 12.003, threeDecimals);
}

TEST(ReferenceMeteor, EveryRadiantStepByStep) {
  struct Row {
    NightRadiant radiant;
    double z, dz, zCorrected, d, p, b, psi;
    RadiantVerdict verdict;
    double height, range, angularSpeed, arc;
  };
  const Row rows[] = {
      {reference_meteor::abc(), 8.021, 0.073, 7.948, 22.235, 0.045, 16.234, 0.118,
       RadiantVerdict::Accepted, 103.181, 107.726, 11.874, 4.789},
      {reference_meteor::def(), 65.270, 1.909, 63.361, 78.451, 41.968, 68.378, 43.042,
       RadiantVerdict::Rejected, 0, 0, 0, 0},
      {reference_meteor::ghi(), 17.313, 0.630, 16.682, 20.163, 11.593, 10.611, 35.662,
       RadiantVerdict::Accepted, 89.823, 93.788, 6.317, 4.805},
  };
  const TrailGeometry trail = referenceTrail();
  for (const Row& row : rows) {
    SCOPED_TRACE(record_io::view(row.radiant.code));
    const RadiantEvaluation e = evaluateRadiant(trail, row.radiant);
    EXPECT_NEAR(e.zenithDistance / f, row.z, threeDecimals);
    EXPECT_NEAR(e.zenithCorrection / f, row.dz, threeDecimals);
    EXPECT_NEAR(e.correctedZenithDistance, row.zCorrected, threeDecimals);
    EXPECT_NEAR(e.radiantDistance, row.d, threeDecimals);
    EXPECT_NEAR(e.pathDistance, row.p, threeDecimals);
    EXPECT_NEAR(e.beginOffset, row.b, threeDecimals);
    EXPECT_NEAR(e.directionAngle, row.psi, threeDecimals);
    EXPECT_EQ(e.verdict, row.verdict);
    if (row.verdict != RadiantVerdict::Accepted) continue;
    const ExpectedTrail expected = expectedTrail(row.radiant.velocity, trail.midpointZenithDistance,
                                                 e.correctedZenithDistance, e.radiantDistance);
    EXPECT_NEAR(expected.height, row.height, threeDecimals);
    EXPECT_NEAR(expected.slantRange, row.range, threeDecimals);
    EXPECT_NEAR(expected.angularSpeed, row.angularSpeed, threeDecimals);
    EXPECT_NEAR(expected.arcLength, row.arc, threeDecimals);
  }
}

TEST(ReferenceMeteor, ReversedTrailRunsTowardEveryRadiant) {
  MeteorObservation m = reference_meteor::meteor();
  std::swap(m.beginRa, m.endRa);
  std::swap(m.beginDec, m.endDec);
  const TrailGeometry trail = trailGeometry(meteorDirections(m));
  struct Row {
    NightRadiant radiant;
    double b;
    double psi;  // negative: not checked
  } const rows[] = {
      {reference_meteor::abc(), -28.236, 179.882},
      {reference_meteor::def(), -80.380, -1.0},
      {reference_meteor::ghi(), -22.613, -1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(record_io::view(row.radiant.code));
    const RadiantEvaluation e = evaluateRadiant(trail, row.radiant);
    EXPECT_NEAR(e.beginOffset, row.b, threeDecimals);
    if (row.psi >= 0.0) {
      EXPECT_NEAR(e.directionAngle, row.psi, threeDecimals);
    }
    EXPECT_EQ(e.verdict, RadiantVerdict::Rejected);
  }
  // GHI lies within its radius of 30 degrees but beyond half of it.
  EXPECT_NEAR(evaluateRadiant(trail, reference_meteor::ghi()).radiantDistance, 20.163,
              threeDecimals);
}

TEST(ZenithCorrection, GrowsForSlowMeteorsAndLowRadiants) {
  struct Case {
    double zenithDistance;  // degrees
    double velocity;
    double correction;      // degrees
    double tolerance;
  } const cases[] = {
      {110.0, 14.0, 25.56, 0.005},
      {110.0, 70.0, 1.04, 0.005},
      {8.021, 59.0, 0.073, 0.0005},
      {65.270, 35.0, 1.909, 0.0005},
      {1e-6, 30.0, 0.0, 1e-6},
      {0.0, 30.0, 0.0, 0.0},  // the limit of the formula in the zenith
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zenithDistance << " deg, " << c.velocity << " km/s");
    EXPECT_NEAR(zenithCorrection(c.zenithDistance * f, c.velocity) / f, c.correction,
                c.tolerance);
  }
}

// A trail two degrees long well above the horizon, with the zenith at the north pole of the
// vectors, for radiants placed by hand.
TrailGeometry trailUnderPolarZenith() {
  const sphere::Vector3 zenith{0.0, 0.0, 1.0};
  return trailGeometry({sphere::unitVector(0.0, 60.0 * f), sphere::unitVector(0.0, 62.0 * f), zenith});
}

NightRadiant radiantAt(const sphere::Vector3& direction, double velocity, std::int16_t radiusClass) {
  NightRadiant r;
  r.code = record_io::makeText<3>("TST");
  r.direction = direction;
  r.velocity = velocity;
  r.radiusClass = radiusClass;
  return r;
}

TEST(RadiantEvaluation, AltitudeLimitAndSetting) {
  const TrailGeometry trail = trailUnderPolarZenith();
  const double sqrtThreeQuarters = std::sqrt(0.75);
  struct Case {
    const char* name;
    sphere::Vector3 direction;
    double velocity;
    RadiantVerdict verdict;
    double correctedZenithDistance;  // degrees; negative: not checked
  } const cases[] = {
      // R.Z = -0.5 exactly is still considered (and then sets); a hair lower is not considered.
      {"cosine -0.5 considered", {sqrtThreeQuarters, 0.0, -0.5}, 40.0, RadiantVerdict::Set, -1},
      {"cosine below -0.5", {sqrtThreeQuarters, 0.0, std::nextafter(-0.5, -1.0)}, 14.0,
       RadiantVerdict::TooLow, -1},
      // 20 degrees below the horizon: slow meteors draw it back above, fast ones do not.  The
      // trail runs up the radiant's vertical circle, away from it: the raised radiant accepts.
      {"below the horizon, slow", sphere::unitVector(0.0, -20.0 * f), 14.0, RadiantVerdict::Accepted,
       84.44},
      {"below the horizon, fast", sphere::unitVector(0.0, -20.0 * f), 70.0, RadiantVerdict::Set, 108.96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RadiantEvaluation e = evaluateRadiant(trail, radiantAt(c.direction, c.velocity, 1));
    EXPECT_EQ(e.verdict, c.verdict);
    if (c.correctedZenithDistance >= 0.0) {
      EXPECT_NEAR(e.correctedZenithDistance, c.correctedZenithDistance, 0.005);
    }
  }
}

TEST(RadiantEvaluation, RadiantInTheZenithKeepsItsDirection) {
  const sphere::Vector3 zenith = sphere::unitVector(0.0, 50.0 * f);
  const TrailGeometry trail =
      trailGeometry({sphere::unitVector(0.0, 60.0 * f), sphere::unitVector(0.0, 70.0 * f), zenith});
  const RadiantEvaluation e = evaluateRadiant(trail, radiantAt(zenith, 35.0, 0));
  EXPECT_EQ(e.zenithDistance, 0.0);
  EXPECT_EQ(e.zenithCorrection, 0.0);
  EXPECT_EQ(e.correctedZenithDistance, 0.0);
  EXPECT_EQ(e.correctedDirection, zenith);
  // The trail runs up the meridian away from the zenith radiant: 10 to 20 degrees from it.
  EXPECT_NEAR(e.beginOffset, 10.0, 1e-6);
  EXPECT_NEAR(e.radiantDistance, 15.0, 1e-6);
  EXPECT_NEAR(e.pathDistance, 0.0, 1e-6);
  EXPECT_NEAR(e.directionAngle, 0.0, 1e-4);
  EXPECT_EQ(e.verdict, RadiantVerdict::Accepted);
}

TEST(RadiantEvaluation, RadiantFarFromTheTrailCircle) {
  // Trail along the equator of the vectors from x to y: N = (0, 0, 1).  A radiant in the zenith
  // keeps its direction, so |N x R'| is set by hand: 0.1 exactly is still considered.
  const double y = 0.1 / std::sqrt(2.0);
  const sphere::Vector3 onTheLimit{y, y, std::sqrt(1.0 - 2.0 * y * y)};
  const double yFar = std::nextafter(y, 0.0);
  const sphere::Vector3 beyondTheLimit{yFar, yFar, std::sqrt(1.0 - 2.0 * yFar * yFar)};
  ASSERT_EQ(sphere::unitNormal({0.0, 0.0, 1.0}, onTheLimit).s, 0.1);
  ASSERT_LT(sphere::unitNormal({0.0, 0.0, 1.0}, beyondTheLimit).s, 0.1);
  struct Case {
    const char* name;
    sphere::Vector3 radiant;
    RadiantVerdict verdict;
  } const cases[] = {
      {"sine 0.1 considered", onTheLimit, RadiantVerdict::Rejected},
      {"sine below 0.1", beyondTheLimit, RadiantVerdict::FarFromTrailCircle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zenith is the radiant itself; both trail ends stand about 5.7 degrees high.
    const TrailGeometry trail = trailGeometry({{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, c.radiant});
    ASSERT_GT(trail.trailLength, 0.0);
    const RadiantEvaluation e = evaluateRadiant(trail, radiantAt(c.radiant, 30.0, 2));
    EXPECT_EQ(e.verdict, c.verdict);
  }
}

TEST(RadiantEvaluation, StationaryMeteorCountsOnlyItsDistance) {
  const sphere::Vector3 zenith = sphere::unitVector(0.0, 50.0 * f);
  struct Case {
    double meteorDec;  // the meteor stands on the meridian of the zenith radiant
    RadiantVerdict verdict;
  } const cases[] = {
      {60.0, RadiantVerdict::Accepted},  // 10 degrees from a radiant of radius 14
      {63.9, RadiantVerdict::Accepted},
      {64.1, RadiantVerdict::Rejected},  // b = 0 is not > 0 beyond the radius
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meteorDec);
    const sphere::Vector3 point = sphere::unitVector(0.0, c.meteorDec * f);
    const TrailGeometry trail = trailGeometry({point, point, zenith});
    EXPECT_EQ(trail.trailLength, 0.0);
    const RadiantEvaluation e = evaluateRadiant(trail, radiantAt(zenith, 35.0, 0));
    EXPECT_EQ(e.verdict, c.verdict);
    EXPECT_EQ(e.beginOffset, 0.0);
    EXPECT_EQ(e.directionAngle, 0.0);
    EXPECT_EQ(e.pathDistance, e.radiantDistance);
    EXPECT_NEAR(e.radiantDistance, c.meteorDec - 50.0, 1e-6);
  }
}

TEST(RadiantEvaluation, TrailOverTheZenithLongerThan90Degrees) {
  // From declination 30 over the pole (the zenith) down to declination 30 on the far side:
  // 120 degrees.  A radiant at declination 10 behind the begin point, on the trail's circle,
  // is drawn toward the zenith along that same circle.
  const sphere::Vector3 zenith = sphere::unitVector(0.0, 90.0 * f);
  const TrailGeometry trail =
      trailGeometry({sphere::unitVector(0.0, 30.0 * f), sphere::unitVector(180.0 * f, 30.0 * f), zenith});
  EXPECT_NEAR(trail.trailLength, 120.0, 1e-8);
  EXPECT_NEAR(trail.midpointZenithDistance, 0.0, 1e-4);
  const RadiantEvaluation e = evaluateRadiant(trail, radiantAt(sphere::unitVector(0.0, 10.0 * f), 30.0, 2));
  const double corrected = 80.0 - zenithCorrection(80.0 * f, 30.0) / f;
  EXPECT_NEAR(e.correctedZenithDistance, corrected, 1e-6);
  EXPECT_NEAR(e.radiantDistance, corrected, 1e-4);
  EXPECT_NEAR(e.pathDistance, 0.0, 1e-6);
  EXPECT_NEAR(e.beginOffset, corrected - 60.0, 1e-4);
  EXPECT_NEAR(e.directionAngle, 0.0, 1e-3);
  // Beyond the radius, moving away from the radiant and on its circle: accepted.  Measured as
  // a stationary meteor (a folded-back negative length) it would have been refused.
  EXPECT_EQ(e.verdict, RadiantVerdict::Accepted);
}

TEST(RadiantEvaluation, RadiusClassesWithoutARadiusAreRejected) {
  const TrailGeometry trail = referenceTrail();
  for (const std::int16_t radiusClass : {std::int16_t{-1}, std::int16_t{3}, std::int16_t{9}}) {
    NightRadiant r = reference_meteor::abc();
    r.radiusClass = radiusClass;
    EXPECT_EQ(evaluateRadiant(trail, r).verdict, RadiantVerdict::NoRadius) << radiusClass;
  }
  struct Case {
    std::int16_t radiusClass;
    RadiantVerdict verdict;
  } const cases[] = {
      // ABC lies 22.2 degrees from the midpoint, 0.045 from the trail's circle, behind it.
      {0, RadiantVerdict::Accepted},  // 22.2 > 14, p <= 14 + 10 sin D
      {1, RadiantVerdict::Accepted},
      {2, RadiantVerdict::Accepted},  // within 30
  };
  for (const Case& c : cases) {
    NightRadiant r = reference_meteor::abc();
    r.radiusClass = c.radiusClass;
    EXPECT_EQ(evaluateRadiant(trail, r).verdict, c.verdict) << c.radiusClass;
  }
}

TEST(AcceptsRadiant, DistanceRulesAndTheirTies) {
  const double tolerance20 = 20.0 + 10.0 * std::sin(25.0 * f);  // for r = 20, D = 25
  struct Case {
    const char* name;
    double d, p, b, r;
    bool accepted;
  } const cases[] = {
      {"beyond the radius, behind, near the circle", 25.0, 5.0, 3.0, 20.0, true},
      {"beyond the radius, p at the tolerance", 25.0, tolerance20, 3.0, 20.0, true},
      {"beyond the radius, p past the tolerance", 25.0, std::nextafter(tolerance20, 99.0), 3.0,
       20.0, false},
      {"beyond the radius, b = 0", 25.0, 0.0, 0.0, 20.0, false},
      {"beyond the radius, ahead", 25.0, 0.0, -1.0, 20.0, false},
      {"D = r takes the inner rule, b = 0", 20.0, 50.0, 0.0, 20.0, true},
      {"D = r, ahead", 20.0, 0.0, -0.1, 20.0, false},
      {"D just beyond r, b = 0", std::nextafter(20.0, 99.0), 0.0, 0.0, 20.0, false},
      {"within the radius, behind, far from the circle", 18.0, 17.9, 5.0, 20.0, true},
      {"within the radius, ahead", 12.0, 0.0, -5.0, 20.0, false},
      {"half the radius, ahead", 10.0, 0.0, -5.0, 20.0, true},
      {"just beyond half the radius, ahead", std::nextafter(15.0, 99.0), 0.0, -5.0, 30.0, false},
      {"within half the radius, ahead", 6.0, 6.0, -40.0, 14.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(acceptsRadiant(c.d, c.p, c.b, c.r), c.accepted);
  }
}

}  // namespace
}  // namespace showerid
