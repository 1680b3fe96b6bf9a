// The vote of every meteor in the K + 1 maps of one velocity: its weights over the cells,
// divided by their sum, added into the observed map (the trail as plotted) and into each null
// map (the trail turned by that map's angle), meteor by meteor in report order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "radiantmap/grid/meteor_cells.hpp"
#include "radiantmap/grid/sky_grid.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/statistics/map_settings.hpp"

namespace radiantmap {

// The K + 1 maps M_j(P) of one radiant map at one velocity: map 0 observed, 1 to K the
// replicates; and which of its meteors added to the observed map.
struct MapSums {
  std::int32_t cellCount = 0;
  std::vector<double> cells;   // (K + 1) * cellCount, map by map, each at SkyGrid::sumPlaces
  std::vector<char> mapped;    // per meteor of the report: it added to the observed map
  // Both on up to `threads` threads.
  void clear(unsigned threads);
  // Adds `other` (of the same size) map by map and cell by cell; `mapped` becomes their union.
  void add(const MapSums& other, unsigned threads);
};

// Meteors whose cells are found together before their votes go into the maps: enough to keep
// every thread busy, few enough that three batches of cells (20 bytes a cell and meteor, about
// 400 kB a meteor at nside 64) stay under a few tens of megabytes on any grid.
std::int32_t meteorBatch(std::int32_t cellCount);
inline constexpr std::size_t batchesHeld = 3;  // the votes of one go in while the next are found
// A cell of a meteor's: its number, position angle and speed weight.  (The few cells near the
// midpoint with a limit, 16 bytes more each, are in the program's allowance.)
inline constexpr std::size_t cellBytes = sizeof(std::int32_t) + 2 * sizeof(double);

// What the votes of a run's meteors are worked out in, kept from night to night and velocity to
// velocity: the three batches of meteors' cells and each thread's room (about 40 MB and 4 MB a
// thread at nside 64), taken once, so that the memory stays as it is whatever the nights.
struct VoteRoom {
  std::vector<MeteorCells> batches[batchesHeld];
  std::vector<CellScratch> scratch;
  std::vector<std::vector<double>> weights;
};

// A fresh set of sums for `grid` and the K of `settings`.
MapSums newMapSums(const SkyGrid& grid, const MapSettings& settings, std::size_t meteorCount);

// Adds the votes of the meteors [first, end) of `meteors` at velocity `velocityIndex` to
// `sums`, in meteor order, working in `room`.  `shifts[i - first]` is the drift's move of meteor i's radiants
// (degrees of right ascension and declination); empty for none.  `meteorsDone`, when given,
// hears on the calling thread how many of the meteors are in the maps, batch by batch.
void addMeteorVotes(const SkyGrid& grid, const MapSettings& settings,
                    std::span<const MappedMeteor> meteors, std::int32_t first, std::int32_t end,
                    std::int32_t velocityIndex, std::span<const std::pair<double, double>> shifts,
                    MapSums& sums, VoteRoom& room,
                    const std::function<void(std::int32_t meteorsDone)>& meteorsDone = {});

}  // namespace radiantmap
