// The weights of turned trails against the association's own steps: for a trail turned about its
// midpoint (its ends turned, then measured by trailGeometry and measureMovingMeteor as showerid
// measures them), b > 0, psi and the weight must be those that radiantmap works out from the
// trail as plotted.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "radiantmap/grid/meteor_cells.hpp"
#include "radiantmap/grid/trail_frame.hpp"
#include "showerid/association/expected_trail.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/association/trail_geometry.hpp"

namespace radiantmap {
namespace {

// Turns degrees into radians when multiplied and back when divided; the angles in these tests are
// in degrees.
constexpr double f = sphere::radiansPerDegree;

sphere::Vector3 direction(double ra, double dec) { return sphere::unitVector(ra * f, dec * f); }

// X turned by `angle` degrees about the unit axis A (right-handed).
sphere::Vector3 turned(const sphere::Vector3& x, const sphere::Vector3& a, double angle) {
  // Rodrigues' formula: x cos + (a × x) sin + a (a · x)(1 - cos). With a along z, x along the
  // first axis and 90 degrees, the result is the second axis.
  const double c = std::cos(angle * f), s = std::sin(angle * f);
  const sphere::Vector3 ax{a[1] * x[2] - a[2] * x[1], a[2] * x[0] - a[0] * x[2],
                           a[0] * x[1] - a[1] * x[0]};
  const double ad = sphere::dot(a, x) * (1.0 - c);
  return {x[0] * c + ax[0] * s + a[0] * ad, x[1] * c + ax[1] * s + a[1] * ad,
          x[2] * c + ax[2] * s + a[2] * ad};
}

// Sidereal time and latitude are the same for every trail, so all cases share one zenith and
// differ just in the plotted ends.
showerid::MeteorObservation observation(double beginRa, double beginDec, double endRa,
                                        double endDec) {
  showerid::MeteorObservation o;
  o.siderealTime = 45.0;
  o.latitude = 50.0;
  o.beginRa = beginRa;
  o.beginDec = beginDec;
  o.endRa = endRa;
  o.endDec = endDec;
  return o;
}

// The trail turned by `angle` about its midpoint, as the association measures it.
showerid::TrailGeometry turnedTrail(const showerid::TrailGeometry& trail, double angle) {
  // Works on a copy in which only begin and end move, so the zenith stays where it was. The
  // midpoint is the axis and therefore stays in place too, up to rounding.
  showerid::MeteorDirections ends = trail.ends;
  ends.begin = turned(ends.begin, trail.midpoint, angle);
  ends.end = turned(ends.end, trail.midpoint, angle);
  return showerid::trailGeometry(ends);
}

// Draws random radiants and turns, and measures each pair twice: through the association on a
// trail really turned, and through the frame of the trail as plotted, where the turn enters only
// as a cosine and sine.
TEST(TurnedTrailTest, OffsetsOfTheTurnedTrailAreTheAssociations) {
  const showerid::TrailGeometry trail = showerid::trailGeometry(
      showerid::meteorDirections(observation(30.00, 45.00, 22.45, 34.48)));
  const TrailFrame frame = trailFrameOf(trail);
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  int behind = 0, compared = 0;
  for (int k = 0; k < 4000; ++k) {
    const double ra = 360.0 * uniform(random);
    // Taking the arcsine of a uniform number spreads the radiants evenly over the sphere instead
    // of crowding them at the poles: 0.75 gives asin(0.5), 30 degrees, and a quarter of the sphere
    // lies north of that.
    const double dec = std::asin(2.0 * uniform(random) - 1.0) / f;
    const sphere::Vector3 r = direction(ra, dec);
    const double angle = 360.0 * uniform(random);
    const showerid::TrailGeometry turnedOne = turnedTrail(trail, angle);
    showerid::RadiantEvaluation evaluation;
    // Radiants the association cannot measure have nothing to compare with; the count after the
    // loop makes sure that few are skipped.
    if (!showerid::measureMovingMeteor(turnedOne, r, evaluation)) continue;
    const FramePosition position = framePosition(frame, r);
    const TurnedOffsets offsets =
        turnedOffsets(frame, position, std::cos(angle * f), std::sin(angle * f));
    EXPECT_NEAR(offsets.directionAngle, evaluation.directionAngle, 1e-6) << k;
    // The position angle moved by the turn gives the same psi.
    double offset = positionAngle(position) - angle - 180.0;
    // Brings the difference into -180 to 180 before its size is taken. A position angle of 10 and
    // a turn of 350 give -520, which becomes -160, so psi is 160.
    offset = std::remainder(offset, 360.0);
    EXPECT_NEAR(std::fabs(offset), evaluation.directionAngle, 1e-6) << k;
    // The up component is the cosine of the distance from the midpoint; rounding may carry it just
    // past 1, where acos would give NaN.
    EXPECT_NEAR(std::acos(std::clamp(position.up, -1.0, 1.0)) / f, evaluation.radiantDistance,
                1e-6);
    // Next to zero, rounding alone can decide the sign of b, so such radiants are left out of the
    // comparison.
    if (std::fabs(evaluation.beginOffset) > 1e-6) {
      EXPECT_EQ(offsets.behindBegin, evaluation.beginOffset > 0.0) << k;
      compared += 1;
      behind += offsets.behindBegin ? 1 : 0;
    }
  }
  EXPECT_GT(compared, 3000);
  // Both answers must turn up more than 500 times, or a constant behindBegin could go unnoticed in
  // a lopsided sample.
  EXPECT_GT(behind, 500);
  EXPECT_LT(behind, compared - 500);
}

struct WeightCase {
  double beginRa, beginDec, endRa, endDec;
  double speed;     // degrees per second, 0 for none
  double velocity;  // km/s
  double turn;      // degrees
};

// Every cell's weight is exp(-psi^2 / (2 6^2)) exp(-(ln(speed / w))^2 / (2 0.4^2)) with the
// association's attraction, offsets of the turned trail and expected angular speed, where b > 0,
// D <= 90 and psi <= 18; no other cell has a weight.
TEST(MeteorCellsTest, WeightsAreThoseOfTheAssociationsStepsForEveryCell) {
  const WeightCase cases[] = {
      {30.00, 45.00, 22.45, 34.48, 0.0, 59.0, 0.0},
      {30.00, 45.00, 22.45, 34.48, 12.0, 59.0, 0.0},
      {30.00, 45.00, 22.45, 34.48, 8.0, 25.0, 137.0},
      {120.0, 30.0, 128.0, 20.0, 20.0, 40.0, 301.5},
  };
  const SkyGrid grid(32);
  const WeightSettings settings;
  for (const WeightCase& c : cases) {
    MappedMeteor meteor;
    meteor.speed = c.speed;
    meteor.trail = showerid::trailGeometry(
        showerid::meteorDirections(observation(c.beginRa, c.beginDec, c.endRa, c.endDec)));
    MeteorCells cells;
    CellScratch scratch;
    findMeteorCells(grid, meteor, c.velocity, settings, 0.0, 0.0, cells, scratch);
    std::vector<CellWeight> weights;
    const double sum = appendCellWeights(cells, c.turn, settings, weights);
    // The weights stand at the cells' places in a map of sums.
    std::vector<double> byPlace(static_cast<std::size_t>(grid.cellCount()), 0.0);
    for (const CellWeight& w : weights) byPlace[static_cast<std::size_t>(w.place)] = w.weight;
    std::vector<double> byCell(byPlace.size());
    for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell)
      byCell[static_cast<std::size_t>(cell)] = byPlace[static_cast<std::size_t>(grid.sumPlaces()[cell])];
    double expectedSum = 0.0;

    const showerid::TrailGeometry turnedOne = turnedTrail(meteor.trail, c.turn);
    int weighed = 0;
    for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell) {
      double expected = 0.0;
      const showerid::AttractedRadiant attracted =
          showerid::attractRadiant(grid.centre(cell), meteor.trail.ends.zenith, c.velocity);
      showerid::RadiantEvaluation evaluation;
      if (attracted.verdict == showerid::AttractionVerdict::Attracted &&
          showerid::measureMovingMeteor(turnedOne, attracted.correctedDirection, evaluation) &&
          evaluation.beginOffset > 1e-9 && evaluation.radiantDistance <= 90.0 &&
          evaluation.directionAngle <= 18.0 - 1e-9) {
        const double psi = evaluation.directionAngle;
        expected = std::exp(-(psi * psi) / (2.0 * 36.0));
        if (c.speed > 0.0) {
          const double w = showerid::expectedTrail(c.velocity, meteor.trail.midpointZenithDistance,
                                                   attracted.correctedZenithDistance,
                                                   evaluation.radiantDistance)
                               .angularSpeed;
          const double l = std::log(c.speed / w);
          expected *= std::exp(-(l * l) / (2.0 * 0.16));
        }
        EXPECT_NEAR(byCell[static_cast<std::size_t>(cell)], expected, 1e-9 + 1e-7 * expected)
            << "cell " << cell;
        weighed += 1;
      } else if (std::fabs(evaluation.beginOffset) > 1e-6 &&
                 std::fabs(evaluation.directionAngle - 18.0) > 1e-6) {
        EXPECT_EQ(byCell[static_cast<std::size_t>(cell)], 0.0) << "cell " << cell;
      }
      expectedSum += expected;
    }
    EXPECT_GT(weighed, 100);
    EXPECT_NEAR(sum, expectedSum, 1e-7 * expectedSum);
  }
}

}  // namespace
}  // namespace radiantmap
