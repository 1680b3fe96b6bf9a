// The radiant's drift: a cell of a map stands, for each meteor, for the radiant moved by the
// drift times the meteor's solar longitude less the map's.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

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

// Every cell of a grid moved at once, as a night's meteors move them: the same bits as moving
// each cell by itself, over a pole too (the drift's shift here is far beyond any night's, so
// that whole rings pass the poles, in right ascension past 360 and below 0 too).
TEST(MovedRadiantTest, EveryCellOfAGridMovesAsEachByItself) {
  const double shifts[][2] = {{0.37, -0.11}, {-12.5, 7.25}, {200.0, 33.0}, {-0.001, -95.0},
                              {725.0, 181.0}};
  for (const std::int32_t nside : {4, 32}) {
    const SkyGrid grid(nside);
    const auto cells = static_cast<std::size_t>(grid.cellCount());
    EXPECT_LT(grid.distinctDec().size(), cells / 10) << nside;  // a ring's cells share theirs
    MovedCoordinates room;
    std::vector<double> x(cells), y(cells), z(cells);
    for (const auto& shift : shifts) {
      movedRadiants(grid, shift[0], shift[1], room, x.data(), y.data(), z.data());
      std::size_t differing = 0;
      for (std::size_t cell = 0; cell < cells; ++cell) {
        const auto c = static_cast<std::int32_t>(cell);
        const sphere::Vector3 one = movedRadiant(grid.ra(c), grid.dec(c), shift[0], shift[1]);
        if (one[0] != x[cell] || one[1] != y[cell] || one[2] != z[cell]) ++differing;
      }
      EXPECT_EQ(differing, 0u) << "nside " << nside << ", shift " << shift[0] << "," << shift[1];
    }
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
