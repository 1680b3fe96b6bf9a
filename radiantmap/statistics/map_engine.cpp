#include "radiantmap/statistics/map_engine.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "common/platform/parallel_for.hpp"
#include "radiantmap/grid/turn_angles.hpp"

namespace radiantmap {

using platform::parallelFor;

namespace {

// Meteors whose cells are found together before their weights go into the maps: enough to keep
// every thread busy, few enough that their cells (up to 1.5 MB a meteor at nside 64) stay under
// a hundred megabytes.
constexpr std::int32_t meteorBatch = 60;
constexpr std::int64_t scoreChunk = 512;  // cells per work item when scoring
// A leave-one-out sum of squares this small beside the whole one is rounding: all maps but j
// agree, and s_j is 0.
constexpr double vanishingSpread = 1e-9;

}  // namespace

double scoreAgainstOthers(std::span<const double> a, double floor, std::span<double> z) {
  const auto n = static_cast<double>(a.size());
  const double k = n - 1.0;
  double total = 0.0;
  for (const double value : a) total += value;
  const double mean = total / n;
  double squares = 0.0;
  for (const double value : a) squares += (value - mean) * (value - mean);
  const bool scored = mean >= floor;
  for (std::size_t j = 0; j < a.size(); ++j) {
    z[j] = 0.0;
    if (!scored) continue;
    // The K others: their mean, and their sum of squares about it (one value taken out of a
    // sum of squares about the mean of all).
    const double d = a[j] - mean;
    const double others = squares - n / k * d * d;
    if (!(others > vanishingSpread * squares)) continue;
    const double mu = (total - a[j]) / k;
    z[j] = (a[j] - mu) / std::sqrt(others / k);
  }
  return mean;
}

void MapSums::clear() {
  std::fill(cells.begin(), cells.end(), 0.0);
  std::fill(mapped.begin(), mapped.end(), 0);
}

MapEngine::MapEngine(const SkyGrid& grid, const MapSettings& settings)
    : grid_(grid),
      settings_(settings),
      neighbourhoods_(cellNeighbourhoods(grid, settings.peakRadius, std::max(1u, settings.threads))),
      cellCount_(grid.cellCount()),
      mapCount_(settings.nullMaps + 1) {}

MapSums MapEngine::newSums(std::size_t meteorCount) const {
  MapSums sums;
  sums.cells.assign(static_cast<std::size_t>(mapCount_) * static_cast<std::size_t>(cellCount_),
                    0.0);
  sums.mapped.assign(meteorCount, 0);
  return sums;
}

void MapEngine::addMeteors(std::span<const MappedMeteor> meteors, std::int32_t first,
                           std::int32_t end, std::int32_t velocityIndex,
                           std::span<const std::pair<double, double>> shifts,
                           std::span<MapSums* const> targets) {
  const double velocity = settings_.velocities[static_cast<std::size_t>(velocityIndex)];
  const unsigned threads = std::max(1u, settings_.threads);
  std::vector<MeteorCells> batch(static_cast<std::size_t>(std::min(meteorBatch, end - first)));
  std::vector<std::vector<FrameCell>> scratch(threads);
  std::vector<std::vector<CellWeight>> weights(threads);
  const auto meteorCount = static_cast<std::int64_t>(meteors.size());

  for (std::int32_t batchStart = first; batchStart < end; batchStart += meteorBatch) {
    const std::int32_t batchEnd = std::min(end, batchStart + meteorBatch);
    parallelFor(batchEnd - batchStart, threads, [&](std::int64_t k, unsigned worker) {
      const std::int32_t i = batchStart + static_cast<std::int32_t>(k);
      const auto shift = shifts.empty() ? std::pair<double, double>{0.0, 0.0}
                                        : shifts[static_cast<std::size_t>(i - first)];
      findMeteorCells(grid_, meteors[static_cast<std::size_t>(i)], velocity, settings_.weights,
                      shift.first, shift.second, batch[static_cast<std::size_t>(k)],
                      scratch[worker]);
    });
    // One work item per block of maps: each map's sums are written by its item alone, meteor
    // by meteor in report order, so they do not depend on how the maps are grouped.  A block
    // takes each meteor's cells for all its maps while they are in the core's cache.
    const std::int64_t blockSize = (mapCount_ + threads - 1) / threads;
    const std::int64_t blocks = (mapCount_ + blockSize - 1) / blockSize;
    parallelFor(blocks, threads, [&](std::int64_t block, unsigned worker) {
      std::vector<CellWeight>& cellWeights = weights[worker];
      const std::int64_t firstMap = block * blockSize;
      const std::int64_t endMap = std::min<std::int64_t>(mapCount_, firstMap + blockSize);
      for (std::int32_t i = batchStart; i < batchEnd; ++i) {
        const MeteorCells& meteorCells = batch[static_cast<std::size_t>(i - batchStart)];
        for (std::int64_t map = firstMap; map < endMap; ++map) {
          const double turn =
              map == 0 ? 0.0
                       : turnAngle(settings_.seed, static_cast<std::int32_t>(map), i, meteorCount);
          cellWeights.clear();
          const double sum = appendCellWeights(meteorCells, turn, settings_.weights, cellWeights);
          if (!(sum > 0.0)) continue;
          const std::size_t offset =
              static_cast<std::size_t>(map) * static_cast<std::size_t>(cellCount_);
          for (MapSums* target : targets) {
            double* cells = target->cells.data() + offset;
            for (const CellWeight& w : cellWeights) cells[w.cell] += w.weight / sum;
            if (map == 0) target->mapped[static_cast<std::size_t>(i)] = 1;
          }
        }
      }
    });
  }
}

VelocityResult MapEngine::score(MapSums& sums, std::int32_t velocityIndex,
                                std::vector<float>& largestZ) {
  const unsigned threads = std::max(1u, settings_.threads);
  const auto cells = static_cast<std::size_t>(cellCount_);
  const std::int32_t K = settings_.nullMaps;
  double* maps = sums.cells.data();

  // The observed map's excess over the mean null map, for the peaks' positions.
  std::vector<double> excessM(cells);
  parallelFor(static_cast<std::int64_t>((cells + scoreChunk - 1) / scoreChunk), threads,
              [&](std::int64_t chunk, unsigned) {
                const std::size_t from = static_cast<std::size_t>(chunk * scoreChunk);
                const std::size_t to = std::min(cells, from + static_cast<std::size_t>(scoreChunk));
                for (std::size_t p = from; p < to; ++p) {
                  double replicates = 0.0;
                  for (std::int32_t j = 1; j <= K; ++j) replicates += maps[j * cells + p];
                  excessM[p] = std::max(0.0, maps[p] - replicates / K);
                }
              });

  // A_j(P): the sum of M_j over the cells within peak-radius of P, in place of M_j.
  std::vector<std::vector<double>> disc(threads, std::vector<double>(cells));
  parallelFor(mapCount_, threads, [&](std::int64_t map, unsigned worker) {
    double* m = maps + static_cast<std::size_t>(map) * cells;
    std::vector<double>& a = disc[worker];
    for (std::size_t p = 0; p < cells; ++p) {
      double sum = 0.0;
      for (const std::int32_t q : neighbourhoods_.of(static_cast<std::int32_t>(p))) sum += m[q];
      a[p] = sum;
    }
    std::copy(a.begin(), a.end(), m);
  });
  disc.clear();

  // Every map scored against the K others; the maxima of the replicates over the sky.
  std::vector<double> z0(cells), excess(cells), background(cells);
  const std::int64_t chunks = static_cast<std::int64_t>((cells + scoreChunk - 1) / scoreChunk);
  std::vector<double> chunkMaxima(static_cast<std::size_t>(chunks) * static_cast<std::size_t>(K),
                                  -std::numeric_limits<double>::infinity());
  parallelFor(chunks, threads, [&](std::int64_t chunk, unsigned) {
    double* maxima = chunkMaxima.data() + static_cast<std::size_t>(chunk) * K;
    const std::size_t from = static_cast<std::size_t>(chunk * scoreChunk);
    const std::size_t to = std::min(cells, from + static_cast<std::size_t>(scoreChunk));
    std::vector<double> a(static_cast<std::size_t>(K) + 1), z(a.size());
    for (std::size_t p = from; p < to; ++p) {
      for (std::int32_t j = 0; j <= K; ++j) a[j] = maps[j * cells + p];
      scoreAgainstOthers(a, backgroundFloor, z);
      const double observedMean = (std::accumulate(a.begin() + 1, a.end(), 0.0)) / K;
      excess[p] = a[0] - observedMean;
      background[p] = observedMean;
      z0[p] = z[0];
      for (std::int32_t j = 1; j <= K; ++j) maxima[j - 1] = std::max(maxima[j - 1], z[j]);
    }
  });

  VelocityResult result;
  result.replicateMaxima.assign(static_cast<std::size_t>(K),
                                -std::numeric_limits<double>::infinity());
  for (std::int64_t chunk = 0; chunk < chunks; ++chunk)
    for (std::int32_t j = 0; j < K; ++j)
      result.replicateMaxima[j] =
          std::max(result.replicateMaxima[j], chunkMaxima[static_cast<std::size_t>(chunk) * K + j]);
  for (std::size_t p = 0; p < cells; ++p)
    largestZ[p] = std::max(largestZ[p], static_cast<float>(z0[p]));

  // Candidates: the largest z within peak-radius first (cheap), then within twice that.  Of two
  // equal neighbours the lower cell number stands.
  auto beats = [&](std::int32_t p, std::int32_t q) {
    return z0[p] > z0[q] || (z0[p] == z0[q] && p < q);
  };
  std::vector<std::vector<PeakCandidate>> found(static_cast<std::size_t>(chunks));
  parallelFor(chunks, threads, [&](std::int64_t chunk, unsigned) {
    std::vector<std::int32_t> wide;
    const auto from = static_cast<std::int32_t>(chunk * scoreChunk);
    const std::int32_t to = std::min<std::int32_t>(cellCount_, from + static_cast<std::int32_t>(scoreChunk));
    for (std::int32_t p = from; p < to; ++p) {
      if (!(z0[p] > 0.0)) continue;
      bool largest = true;
      for (const std::int32_t q : neighbourhoods_.of(p))
        if (q != p && !beats(p, q)) {
          largest = false;
          break;
        }
      if (!largest) continue;
      wide.clear();
      grid_.appendCellsWithin(grid_.centre(p), 2.0 * settings_.peakRadius, wide);
      for (const std::int32_t q : wide)
        if (q != p && !beats(p, q)) {
          largest = false;
          break;
        }
      if (!largest) continue;

      PeakCandidate candidate;
      candidate.velocityIndex = velocityIndex;
      candidate.cell = p;
      candidate.z = z0[p];
      candidate.excess = excess[p];
      candidate.background = background[p];
      sphere::Vector3 sum{0.0, 0.0, 0.0};
      for (const std::int32_t q : neighbourhoods_.of(p))
        for (int k = 0; k < 3; ++k) sum[k] += excessM[q] * grid_.centre(q)[k];
      const double length = std::sqrt(sphere::dot(sum, sum));
      if (length > 0.0) {
        for (double& component : sum) component /= length;
        candidate.position = sum;
      } else {
        candidate.position = grid_.centre(p);
      }
      found[static_cast<std::size_t>(chunk)].push_back(candidate);
    }
  });
  for (const std::vector<PeakCandidate>& part : found)
    result.candidates.insert(result.candidates.end(), part.begin(), part.end());
  return result;
}

}  // namespace radiantmap
