#include "radiantmap/statistics/meteor_votes.hpp"

#include <algorithm>

#include "common/platform/parallel_for.hpp"
#include "radiantmap/grid/turn_angles.hpp"

namespace radiantmap {

using platform::parallelFor;

namespace {

// Meteors whose cells are found together before their weights go into the maps: enough to keep
// every thread busy, few enough that their cells (about half a megabyte a meteor at nside 64)
// stay under a few tens of megabytes.
constexpr std::int32_t meteorBatch = 60;

}  // namespace

void MapSums::clear() {
  std::fill(cells.begin(), cells.end(), 0.0);
  std::fill(mapped.begin(), mapped.end(), 0);
}

void MapSums::add(const MapSums& other) {
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] += other.cells[i];
  for (std::size_t i = 0; i < mapped.size(); ++i)
    if (other.mapped[i]) mapped[i] = 1;
}

MapSums newMapSums(const SkyGrid& grid, const MapSettings& settings, std::size_t meteorCount) {
  MapSums sums;
  sums.cellCount = grid.cellCount();
  sums.cells.assign(static_cast<std::size_t>(settings.nullMaps + 1) *
                        static_cast<std::size_t>(grid.cellCount()),
                    0.0);
  sums.mapped.assign(meteorCount, 0);
  return sums;
}

void addMeteorVotes(const SkyGrid& grid, const MapSettings& settings,
                    std::span<const MappedMeteor> meteors, std::int32_t first, std::int32_t end,
                    std::int32_t velocityIndex, std::span<const std::pair<double, double>> shifts,
                    MapSums& sums) {
  const double velocity = settings.velocities[static_cast<std::size_t>(velocityIndex)];
  const unsigned threads = std::max(1u, settings.threads);
  const std::int64_t mapCount = settings.nullMaps + 1;
  const auto cellCount = static_cast<std::size_t>(grid.cellCount());
  std::vector<MeteorCells> batch(static_cast<std::size_t>(std::min(meteorBatch, end - first)));
  std::vector<CellScratch> scratch(threads);
  std::vector<std::vector<CellWeight>> weights(threads);
  const auto meteorCount = static_cast<std::int64_t>(meteors.size());

  for (std::int32_t batchStart = first; batchStart < end; batchStart += meteorBatch) {
    const std::int32_t batchEnd = std::min(end, batchStart + meteorBatch);
    parallelFor(batchEnd - batchStart, threads, [&](std::int64_t k, unsigned worker) {
      const std::int32_t i = batchStart + static_cast<std::int32_t>(k);
      const auto shift = shifts.empty() ? std::pair<double, double>{0.0, 0.0}
                                        : shifts[static_cast<std::size_t>(i - first)];
      findMeteorCells(grid, meteors[static_cast<std::size_t>(i)], velocity, settings.weights,
                      shift.first, shift.second, batch[static_cast<std::size_t>(k)],
                      scratch[worker]);
    });
    // One work item per block of maps: each map's sums are written by its item alone, meteor
    // by meteor in report order, so they do not depend on how the maps are grouped.  A block
    // takes each meteor's cells for all its maps while they are in the core's cache.
    const std::int64_t blockSize = (mapCount + threads - 1) / threads;
    const std::int64_t blocks = (mapCount + blockSize - 1) / blockSize;
    parallelFor(blocks, threads, [&](std::int64_t block, unsigned worker) {
      std::vector<CellWeight>& cellWeights = weights[worker];
      const std::int64_t firstMap = block * blockSize;
      const std::int64_t endMap = std::min<std::int64_t>(mapCount, firstMap + blockSize);
      for (std::int32_t i = batchStart; i < batchEnd; ++i) {
        const MeteorCells& meteorCells = batch[static_cast<std::size_t>(i - batchStart)];
        for (std::int64_t map = firstMap; map < endMap; ++map) {
          const double turn =
              map == 0 ? 0.0
                       : turnAngle(settings.seed, static_cast<std::int32_t>(map), i, meteorCount);
          cellWeights.clear();
          const double sum = appendCellWeights(meteorCells, turn, settings.weights, cellWeights);
          if (!(sum > 0.0)) continue;
          double* cells = sums.cells.data() + static_cast<std::size_t>(map) * cellCount;
          for (const CellWeight& w : cellWeights) cells[w.cell] += w.weight / sum;
          if (map == 0) sums.mapped[static_cast<std::size_t>(i)] = 1;
        }
      }
    });
  }
}

}  // namespace radiantmap
