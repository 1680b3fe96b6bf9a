// The radiant's drift: a cell of a map stands, for each meteor, for the radiant moved by the
// drift times the meteor's solar longitude less the map's.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "radiantmap/grid/meteor_cells.hpp"
#include "tests/radiantmap/map_fixture.hpp"
#include "tests/radiantmap/meteor_simulator.hpp"

namespace radiantmap {
namespace {

constexpr double f = sphere::radiansPerDegree;

struct MoveCase {
  double ra, dec, dra, ddec;
  double movedRa, movedDec;
};

TEST(MovedRadiantTest, MovesAndComesDownBeyondAPole) {
  const MoveCase cases[] = {
      {46.0, 58.0, 1.35, 0.12, 47.35, 58.12},
      {350.0, -10.0, 15.0, -5.0, 5.0, -15.0},
      {10.0, 85.0, 0.0, 10.0, 190.0, 85.0},    // 95 degrees: over the north pole
      {200.0, -88.0, 0.0, -4.0, 20.0, -88.0},  // over the south pole
  };
  for (const MoveCase& c : cases) {
    const sphere::Vector3 moved = movedRadiant(c.ra, c.dec, c.dra, c.ddec);
    const sphere::Vector3 expected = sphere::unitVector(c.movedRa * f, c.movedDec * f);
    EXPECT_LT(sphere::angleBetween(moved, expected), 1e-9) << c.ra << " " << c.dec;
  }
}

// Three nights of a radiant moving 8 degrees of right ascension a night (8.2 degrees per degree of
// solar longitude in August): without drift the map of all nights sees it spread over 16 degrees,
// with that drift it gathers into a stronger peak, at the place of the middle night.
TEST(DriftTest, TheRightDriftGathersAMovingRadiant) {
  simulation::SimulatedNights nights;
  nights.seed = 51;
  nights.nights = 3;
  nights.showers = {{292.0, 20.0, 40.0, 50, 8.0, 0.0}};
  nights.sporadicMeteors = 60;
  const std::string text = simulation::simulatedReport(nights);
  MapSettings settings;
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  settings.velocities = {40.0};
  const testing::MapRun still = testing::runMaps(text, settings, MapChoice::All);
  settings.drift = {8.0 / 0.975, 0.0};
  const testing::MapRun moving = testing::runMaps(text, settings, MapChoice::All);
  ASSERT_EQ(moving.maps.size(), 1u);
  ASSERT_FALSE(moving.maps[0].peaks.empty());
  ASSERT_FALSE(still.maps[0].peaks.empty());
  const MapPeak& peak = moving.maps[0].peaks[0];
  EXPECT_GT(peak.z, still.maps[0].peaks[0].z + 5.0) << "drift " << peak.z << ", none " << still.maps[0].peaks[0].z << " at " << still.maps[0].peaks[0].ra;
  EXPECT_LT(sphere::angleBetween(peak.direction, sphere::unitVector(300.0 * f, 20.0 * f)), 4.0);
}

}  // namespace
}  // namespace radiantmap
