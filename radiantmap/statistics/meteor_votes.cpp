#include "radiantmap/statistics/meteor_votes.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

#include "common/platform/parallel_for.hpp"
#include "radiantmap/grid/turn_angles.hpp"

namespace radiantmap {

using platform::parallelFor;

namespace {

constexpr std::int32_t prefetchAhead = 128;  // cells

// Adds one meteor's weights for the trail turned by `turnDegrees`, divided by their sum, to the
// map `cells`; false when no cell weighs.
bool addVotes(const MeteorCells& meteorCells, double turnDegrees, const WeightSettings& settings,
              std::vector<double>& weights, double* __restrict cells) {
  const CellWindow window = cellWindow(meteorCells, turnDegrees, settings);
  weights.resize(static_cast<std::size_t>(window.size()));
  const double sum = windowWeights(meteorCells, window, turnDegrees, settings, weights.data());
  if (!(sum > 0.0)) return false;
  const double share = 1.0 / sum;
  const double* __restrict weight = weights.data();
  for (const auto& run : window.runs) {
    const std::int32_t* __restrict placeOf = meteorCells.places.data() + run[0];
    const std::int32_t count = run[1] - run[0];
    // The map's cells a little ahead are asked for early: they are scattered over the sky.
    const std::int32_t ahead = std::max(count - prefetchAhead, 0);
    std::int32_t i = 0;
    for (; i < ahead; ++i) {
      __builtin_prefetch(cells + placeOf[i + prefetchAhead], 1);
      cells[placeOf[i]] += weight[i] * share;
    }
    for (; i < count; ++i) cells[placeOf[i]] += weight[i] * share;
    weight += count;
  }
  return true;
}

}  // namespace

std::int32_t meteorBatch(std::int32_t cellCount) {
  constexpr std::int64_t batchCellsAtNside64 = 30 * 49152;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(batchCellsAtNside64 / std::max(cellCount, 1), 4, 120));
}

namespace {

constexpr std::size_t sliceValues = std::size_t{1} << 16;  // values of the sums per work item

std::int64_t slicesOf(std::size_t values) {
  return static_cast<std::int64_t>((values + sliceValues - 1) / sliceValues);
}

}  // namespace

void MapSums::clear(unsigned threads) {
  parallelFor(slicesOf(cells.size()), threads, [&](std::int64_t slice, unsigned) {
    const std::size_t from = static_cast<std::size_t>(slice) * sliceValues;
    const std::size_t to = std::min(cells.size(), from + sliceValues);
    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(from),
              cells.begin() + static_cast<std::ptrdiff_t>(to), 0.0);
  });
  std::fill(mapped.begin(), mapped.end(), 0);
}

void MapSums::add(const MapSums& other, unsigned threads) {
  parallelFor(slicesOf(cells.size()), threads, [&](std::int64_t slice, unsigned) {
    const std::size_t from = static_cast<std::size_t>(slice) * sliceValues;
    const std::size_t to = std::min(cells.size(), from + sliceValues);
    for (std::size_t i = from; i < to; ++i) cells[i] += other.cells[i];
  });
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
                    MapSums& sums, VoteRoom& room,
                    const std::function<void(std::int32_t meteorsDone)>& meteorsDone) {
  if (end <= first) return;
  const double velocity = settings.velocities[static_cast<std::size_t>(velocityIndex)];
  const unsigned threads = std::max(1u, settings.threads);
  const std::int64_t mapCount = settings.nullMaps + 1;
  const auto cellCount = static_cast<std::size_t>(grid.cellCount());
  const std::int32_t batchMeteors = meteorBatch(grid.cellCount());
  const auto batchSize = static_cast<std::size_t>(std::min(batchMeteors, end - first));
  std::vector<MeteorCells>* batches = room.batches;
  for (std::size_t b = 0; b < batchesHeld; ++b)
    if (batches[b].size() < batchSize) batches[b].resize(batchSize);
  if (room.scratch.size() < threads) room.scratch.resize(threads);
  if (room.weights.size() < threads) room.weights.resize(threads);
  std::vector<CellScratch>& scratch = room.scratch;
  std::vector<std::vector<double>>& weights = room.weights;
  const auto meteorCount = static_cast<std::int64_t>(meteors.size());
  const std::int32_t batchCount = (end - first + batchMeteors - 1) / batchMeteors;
  auto batchStart = [&](std::int32_t batch) { return first + batch * batchMeteors; };
  auto batchEnd = [&](std::int32_t batch) {
    return std::min(end, batchStart(batch) + batchMeteors);
  };
  auto cellsOf = [&](std::int32_t batch, std::int32_t i) -> MeteorCells& {
    return batches[static_cast<std::size_t>(batch) % batchesHeld]
                  [static_cast<std::size_t>(i - batchStart(batch))];
  };

  auto findCells = [&](std::int32_t batch, std::int32_t i, unsigned worker) {
    const auto shift = shifts.empty() ? std::pair<double, double>{0.0, 0.0}
                                      : shifts[static_cast<std::size_t>(i - first)];
    findMeteorCells(grid, meteors[static_cast<std::size_t>(i)], velocity, settings.weights,
                    shift.first, shift.second, cellsOf(batch, i), scratch[worker]);
  };
  // Each block of maps is written by its work item alone, meteor by meteor in report order, so
  // the sums do not depend on how the maps are grouped.  A block takes one map at a time, so
  // that its sums stay in the core's cache while the meteors' cells stream past.
  auto addBlock = [&](std::int32_t batch, std::int64_t firstMap, std::int64_t endMap,
                      unsigned worker) {
    std::vector<double>& windowWeights = weights[worker];
    for (std::int64_t map = firstMap; map < endMap; ++map) {
      double* cells = sums.cells.data() + static_cast<std::size_t>(map) * cellCount;
      for (std::int32_t i = batchStart(batch); i < batchEnd(batch); ++i) {
        const double turn =
            map == 0 ? 0.0
                     : turnAngle(settings.seed, static_cast<std::int32_t>(map), i, meteorCount);
        if (!addVotes(cellsOf(batch, i), turn, settings.weights, windowWeights, cells)) continue;
        if (map == 0) sums.mapped[static_cast<std::size_t>(i)] = 1;
      }
    }
  };

  // The work items, handed out in this order without a pause between batches: the cells of
  // batches 0 and 1, then for each batch b its maps (one map an item where there are several
  // threads, so that they share the maps out evenly) and the cells of batch b + 2.  An item
  // waits, where it must, for the items it builds on, all handed out before it: a batch's maps
  // for its cells; a map's block for the batch before in that block (the meteors go into a map
  // in report order); a batch's cells for the maps of the batch whose room it takes.
  const std::int64_t blockSize = threads == 1 ? mapCount : 1;
  const auto blocks = static_cast<std::int32_t>((mapCount + blockSize - 1) / blockSize);
  struct Stage {
    bool maps = false;  // the maps of `batch`, else its cells
    std::int32_t batch = 0;
    std::int64_t firstItem = 0;
  };
  std::vector<Stage> stages;
  std::int64_t items = 0;
  auto addStage = [&](bool maps, std::int32_t batch) {
    if (batch >= batchCount) return;
    stages.push_back({maps, batch, items});
    items += maps ? blocks : batchEnd(batch) - batchStart(batch);
  };
  addStage(false, 0);
  addStage(false, 1);
  for (std::int32_t batch = 0; batch < batchCount; ++batch) {
    addStage(true, batch);
    addStage(false, batch + 2);
  }
  const auto counters = [](std::size_t n) {
    return std::unique_ptr<std::atomic<std::int32_t>[]>(new std::atomic<std::int32_t>[n]());
  };
  const auto found = counters(static_cast<std::size_t>(batchCount));   // meteors whose cells are in
  const auto added = counters(static_cast<std::size_t>(batchCount));   // blocks done of each batch
  const auto blockBatches = counters(static_cast<std::size_t>(blocks));  // batches in each block
  // A failed item makes the items waiting for it give up; the run then ends with the first
  // item's own fault, not with a waiter's.
  std::atomic<bool> failed{false};
  std::exception_ptr firstFault;
  auto waitFor = [&](const std::atomic<std::int32_t>& counter, std::int32_t value) {
    while (counter.load(std::memory_order_acquire) < value) {
      if (failed.load()) throw std::runtime_error("an earlier work item failed");
      std::this_thread::yield();
    }
  };
  std::int32_t reported = 0;  // batches told to `meteorsDone`, on the calling thread only
  auto report = [&]() {
    while (reported < batchCount && added[reported].load(std::memory_order_acquire) == blocks) {
      reported += 1;
      if (meteorsDone) meteorsDone(batchEnd(reported - 1) - first);
    }
  };

  try {
    parallelFor(items, threads, [&](std::int64_t item, unsigned worker) {
      const auto stage = std::prev(std::upper_bound(
          stages.begin(), stages.end(), item,
          [](std::int64_t value, const Stage& s) { return value < s.firstItem; }));
      const std::int32_t batch = stage->batch;
      const auto k = static_cast<std::int32_t>(item - stage->firstItem);
      try {
        if (stage->maps) {
          waitFor(found[batch], batchEnd(batch) - batchStart(batch));
          waitFor(blockBatches[k], batch);
          addBlock(batch, k * blockSize, std::min(mapCount, (k + 1) * blockSize), worker);
          blockBatches[k].store(batch + 1, std::memory_order_release);
          added[batch].fetch_add(1, std::memory_order_acq_rel);
        } else {
          const std::int32_t before = batch - static_cast<std::int32_t>(batchesHeld);
          if (before >= 0) waitFor(added[before], blocks);
          findCells(batch, batchStart(batch) + k, worker);
          found[batch].fetch_add(1, std::memory_order_acq_rel);
        }
      } catch (...) {
        if (!failed.exchange(true)) firstFault = std::current_exception();
        throw;
      }
      if (worker == 0) report();
    });
  } catch (...) {
    if (firstFault) std::rethrow_exception(firstFault);
    throw;
  }
  report();
}

}  // namespace radiantmap
