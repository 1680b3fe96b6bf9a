// Injection and recovery: radiants placed among sporadic meteors by the simulator must be found
// where they are, with the smallest p the null maps allow.  (More seeds, weaker radiants and the
// rate of listed peaks in sporadic meteors alone: bench/radiantmap_statistics.sh.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "radiantmap/statistics/map_peaks.hpp"
#include "tests/radiantmap/map_fixture.hpp"
#include "tests/radiantmap/meteor_simulator.hpp"

namespace radiantmap {
namespace {

using simulation::SimulatedNights;
using simulation::simulatedReport;

// The defaults but for the one velocity of the simulated radiants, to keep the suite fast.  (With
// fewer null maps the floor of the background lets more cells that few trails reach score, and
// the null maps' maxima grow.)
MapSettings testSettings() {
  MapSettings settings;
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  settings.velocities = {40.0};
  return settings;
}

double distanceTo(const MapPeak& peak, double ra, double dec) {
  return sphere::angleBetween(peak.direction, sphere::unitVector(ra * sphere::radiansPerDegree,
                                                                 dec * sphere::radiansPerDegree));
}

TEST(InjectionRecoveryTest, ARadiantOfAHundredMeteorsIsListedFirstNearItsPlace) {
  for (const std::uint64_t seed : {11u, 12u}) {
    SimulatedNights nights;
    nights.seed = seed;
    nights.showers = {{300.0, 20.0, 40.0, 100}};
    nights.sporadicMeteors = 100;
    const testing::MapRun run = testing::runMaps(simulatedReport(nights), testSettings());
    ASSERT_EQ(run.maps.size(), 1u);
    const RadiantMap& map = run.maps[0];
    EXPECT_EQ(map.usedMeteors, 200) << "seed " << seed;
    ASSERT_FALSE(map.peaks.empty()) << "seed " << seed;
    const MapPeak& first = map.peaks[0];
    EXPECT_LT(distanceTo(first, 300.0, 20.0), 6.0)
        << "seed " << seed << ": peak at " << first.ra << " " << first.dec;
    EXPECT_GT(first.z, 10.0) << "seed " << seed;
    EXPECT_DOUBLE_EQ(first.pValue, 1.0 / 100.0) << "seed " << seed;
    EXPECT_EQ(first.number, 1);
  }
}

TEST(InjectionRecoveryTest, TwoRadiantsOfOneNightAreBothListed) {
  SimulatedNights nights;
  nights.seed = 21;
  nights.showers = {{300.0, 20.0, 40.0, 60}, {20.0, 60.0, 40.0, 60}};
  nights.sporadicMeteors = 100;
  const testing::MapRun run = testing::runMaps(simulatedReport(nights), testSettings());
  const RadiantMap& map = run.maps[0];
  ASSERT_GE(map.peaks.size(), 2u);
  std::vector<double> nearest{180.0, 180.0};
  for (const MapPeak& peak : map.peaks) {
    nearest[0] = std::min(nearest[0], distanceTo(peak, 300.0, 20.0));
    nearest[1] = std::min(nearest[1], distanceTo(peak, 20.0, 60.0));
  }
  EXPECT_LT(nearest[0], 6.0);
  EXPECT_LT(nearest[1], 6.0);
}

// With sporadic meteors alone a listed peak has the chance alpha; these seeds show none.
TEST(InjectionRecoveryTest, SporadicMeteorsAloneListNoPeakOnTheseSeeds) {
  for (const std::uint64_t seed : {31u, 32u}) {
    SimulatedNights nights;
    nights.seed = seed;
    nights.sporadicMeteors = 150;
    const testing::MapRun run = testing::runMaps(simulatedReport(nights), testSettings());
    const RadiantMap& map = run.maps[0];
    EXPECT_EQ(map.usedMeteors, 150);
    EXPECT_TRUE(map.peaks.empty()) << "seed " << seed << ": " << map.peaks.size() << " peaks, z "
                                   << (map.peaks.empty() ? 0.0 : map.peaks[0].z);
    // The whole-sky maxima of the null maps are scores like the observed one's.
    ASSERT_EQ(map.wholeSkyMaxima.size(), 99u);
    for (const double t : map.wholeSkyMaxima) EXPECT_TRUE(std::isfinite(t));
  }
}

}  // namespace
}  // namespace radiantmap
