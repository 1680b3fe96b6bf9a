// Injection and recovery: radiants placed among sporadic meteors by the simulator must be found
// where they are, and sporadic meteors alone must rarely give a listed peak.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "radiantmap/map_peaks.hpp"
#include "tests/radiantmap/map_fixture.hpp"
#include "tests/radiantmap/meteor_simulator.hpp"

namespace radiantmap {
namespace {

using simulation::SimulatedNights;
using simulation::simulatedReport;

MapSettings fastSettings() {
  MapSettings settings;
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  settings.nside = 32;
  settings.nullMaps = 39;
  settings.alpha = 0.05;
  return settings;
}

double distanceTo(const MapPeak& peak, double ra, double dec) {
  return sphere::angleBetween(peak.direction, sphere::unitVector(ra * sphere::radiansPerDegree,
                                                                 dec * sphere::radiansPerDegree));
}

TEST(InjectionRecoveryTest, AStrongRadiantIsListedFirstNearItsPlace) {
  for (const std::uint64_t seed : {11u, 12u, 13u}) {
    SimulatedNights nights;
    nights.seed = seed;
    nights.showers = {{300.0, 20.0, 40.0, 100}};
    nights.sporadicMeteors = 200;
    const testing::MapRun run = testing::runMaps(simulatedReport(nights), fastSettings());
    ASSERT_EQ(run.maps.size(), 1u);
    const RadiantMap& map = run.maps[0];
    EXPECT_EQ(map.usedMeteors, 300) << "seed " << seed;
    ASSERT_FALSE(map.peaks.empty()) << "seed " << seed;
    const MapPeak& first = map.peaks[0];
    EXPECT_LT(distanceTo(first, 300.0, 20.0), 6.0) << "seed " << seed << " peak at " << first.ra << " " << first.dec;
    EXPECT_GT(first.z, 8.0) << "seed " << seed;
    EXPECT_DOUBLE_EQ(first.pValue, 1.0 / 40.0) << "seed " << seed;
  }
}

}  // namespace
}  // namespace radiantmap
