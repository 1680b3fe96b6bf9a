// The memory a run of the maps is estimated to take: worked by hand for the smallest grid, and
// never below the sums the engine allocates, for every choice of maps and drift.
#include "radiantmap/statistics/memory_estimate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "radiantmap/grid/sky_grid.hpp"
#include "radiantmap/statistics/meteor_votes.hpp"

namespace radiantmap {
namespace {

RadiantMap plannedMap(bool allNights, std::int32_t usedMeteors) {
  RadiantMap map;
  map.allNights = allNights;
  map.usedMeteors = usedMeteors;
  return map;
}

constexpr std::uint64_t allowance = 64u << 20;
// The cells of three batches of 120 meteors at nside 1 (12 cells, 20 bytes each), of which a
// meteor keeps at most (1 + sin 3.76 deg) / 2 (the attraction at 40 km/s and 120 degrees from
// the zenith): 0.53278 * 86400, rounded up.
constexpr std::uint64_t batchCells = 46033;

TEST(MemoryEstimate, WorkedByHandForTheSmallestGrid) {
  MapSettings settings;
  settings.nside = 1;  // 12 cells
  settings.nullMaps = 1;
  settings.threads = 1;
  settings.velocities = {40.0};
  settings.peakRadius = 1.0;  // a cap of 12 * (1 - cos 1 deg) / 2 cells: one, and the cell itself
  const std::vector<RadiantMap> maps{plannedMap(true, 5)};
  // The map of all nights without a drift: the nights' sums, their total and the scoring's
  // copy, 3 * 2 * 12 * 8, and 2 * 5 meteors' marks; scoring 4 * 12 * 8 + 1 chunk * 1 * 8 +
  // 1 thread * 2 * 2 * 8; neighbourhoods 2 * 12 * 2 * 4; kept 12 * 4 + 1 * 1 * 8; the cells of
  // three batches.
  EXPECT_EQ(estimatedMapMemory(maps, 5, settings), 586u + 424u + 192u + 56u + batchCells + allowance);

  // Two velocities and two threads: one more velocity's maxima, one more thread's rows.
  settings.velocities = {40.0, 60.0};
  settings.threads = 2;
  EXPECT_EQ(estimatedMapMemory(maps, 5, settings), 586u + 456u + 192u + 64u + batchCells + allowance);

  // With a drift the map of all nights is summed alone: one set less.
  settings.drift = {0.5, 0.0};
  EXPECT_EQ(estimatedMapMemory(maps, 5, settings), 389u + 456u + 192u + 64u + batchCells + allowance);
}

TEST(MemoryEstimate, NeverBelowTheSumsTheEngineHolds) {
  struct Case {
    const char* name;
    std::vector<RadiantMap> maps;
    RadiantDrift drift;
    std::uint64_t sumSets;  // held at once by computeMaps, the scoring's copy included
  };
  const Case cases[] = {
      {"nights and all, no drift: the nights' sums add up to all", {plannedMap(false, 3), plannedMap(true, 3)},
       {0.0, 0.0}, 3},
      {"nights and all with a drift: one after the other", {plannedMap(false, 3), plannedMap(true, 3)},
       {1.0, 0.5}, 2},
      {"nights only", {plannedMap(false, 3), plannedMap(false, 4)}, {0.0, 0.0}, 2},
      {"all only, no drift", {plannedMap(true, 7)}, {0.0, 0.0}, 3},
      {"all only with a drift", {plannedMap(true, 7)}, {0.0, 1.0}, 2},
  };
  const SkyGrid grid(16);
  for (const Case& c : cases) {
    MapSettings settings;
    settings.nside = 16;
    settings.nullMaps = 199;
    settings.drift = c.drift;
    settings.threads = 1;
    const MapSums sums = newMapSums(grid, settings, 7);
    const std::uint64_t held = c.sumSets * sums.cells.size() * sizeof(double);
    const std::uint64_t estimate = estimatedMapMemory(c.maps, 7, settings);
    EXPECT_GE(estimate, held + allowance) << c.name;
    const std::uint64_t cells = batchesHeld * 120u * 3072u * cellBytes;  // nside 16
    EXPECT_LT(estimate, held + allowance + cells + held / 2 + (4u << 20))
        << c.name << ": no more than it takes";
  }
}

TEST(MemoryEstimate, TheRunOfTheIssueNeedsTensOfGigabytes) {
  MapSettings settings;
  settings.nside = 128;
  settings.nullMaps = 9999;
  const std::vector<RadiantMap> maps{plannedMap(false, 10), plannedMap(false, 10), plannedMap(true, 20)};
  const std::uint64_t oneSet = 10000ull * 12 * 128 * 128 * 8;
  EXPECT_GT(estimatedMapMemory(maps, 20, settings), 3 * oneSet);
  settings.nullMaps = 99;  // the default fits in any computer of today
  EXPECT_LT(estimatedMapMemory(maps, 20, settings), 1'000'000'000u);
}

TEST(MemoryEstimate, AWidePeakRadiusCountsItsNeighbourhoods) {
  MapSettings settings;
  settings.nside = 128;
  settings.nullMaps = 9;
  const std::vector<RadiantMap> maps{plannedMap(true, 10)};
  settings.peakRadius = 4.0;
  const std::uint64_t narrow = estimatedMapMemory(maps, 10, settings);
  settings.peakRadius = 45.0;
  const std::uint64_t wide = estimatedMapMemory(maps, 10, settings);
  // 0.146 of 196,608 cells within 45 degrees of each cell, four bytes each, twice while built.
  EXPECT_GT(wide - narrow, 40'000'000'000ull);
}

}  // namespace
}  // namespace radiantmap
