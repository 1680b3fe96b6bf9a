#include "radiantmap/statistics/map_scores.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "common/platform/parallel_for.hpp"

namespace radiantmap {

using platform::parallelFor;

namespace {

constexpr std::size_t scoreChunk = 512;  // cells per work item when scoring
// A leave-one-out sum of squares this small beside the whole one is rounding: all maps but j
// agree, and s_j is 0.
constexpr double vanishingSpread = 1e-9;
// How far below the floor a disc's sum over all maps, summed in any order, must be for its mean
// over the maps to be below it as scoring sums it.
constexpr double belowFloorMargin = 1e-9;

std::int64_t chunksOf(std::size_t cells) {
  return static_cast<std::int64_t>((cells + scoreChunk - 1) / scoreChunk);
}

}  // namespace

double scoreAgainstOthers(std::span<const double> a, double floor, std::span<double> z) {
  const auto n = static_cast<double>(a.size());
  const double k = n - 1.0;
  double total = 0.0;
  for (const double value : a) total += value;
  const double mean = total / n;
  double squares = 0.0;
  for (const double value : a) squares += (value - mean) * (value - mean);
  if (!(mean >= floor)) {
    std::fill(z.begin(), z.end(), 0.0);
    return mean;
  }
  // Every z_j worked out and the ones that apply chosen after, so that the loop has no branch
  // and takes several maps at a time.
  const double spread = vanishingSpread * squares;
  const double* __restrict values = a.data();
  double* __restrict scores = z.data();
  for (std::size_t j = 0; j < a.size(); ++j) {
    // The K others: their mean, and their sum of squares about it (one value taken out of a
    // sum of squares about the mean of all).
    const double d = values[j] - mean;
    const double others = squares - n / k * d * d;
    const double mu = (total - values[j]) / k;
    const double score = (values[j] - mu) / std::sqrt(others / k);
    scores[j] = others > spread ? score : 0.0;
  }
  return mean;
}

MapScoring::MapScoring(const SkyGrid& grid, const MapSettings& settings)
    : grid_(grid),
      settings_(settings),
      neighbourhoods_(cellNeighbourhoods(grid, settings.peakRadius, std::max(1u, settings.threads))),
      cellCount_(static_cast<std::size_t>(grid.cellCount())),
      mapCount_(static_cast<std::size_t>(settings.nullMaps) + 1) {}

// The sums cell by cell, so that the K + 1 values of a cell stand together: the disc sums then
// add whole rows, and each cell's scores read one row.
void MapScoring::takeCellByCell(const MapSums& sums) {
  byCell_.resize(cellCount_ * mapCount_);
  parallelFor(chunksOf(cellCount_), settings_.threads, [&](std::int64_t chunk, unsigned) {
    const std::size_t from = static_cast<std::size_t>(chunk) * scoreChunk;
    const std::size_t to = std::min(cellCount_, from + scoreChunk);
    const std::int32_t* places = grid_.sumPlaces();
    for (std::size_t j = 0; j < mapCount_; ++j) {
      const double* map = sums.cells.data() + j * cellCount_;
      for (std::size_t p = from; p < to; ++p)
        byCell_[p * mapCount_ + j] = map[static_cast<std::size_t>(places[p])];
    }
  });
}

// The observed map's excess over the mean null map, max(0, M_0 - mean M_j), for the peaks'
// positions.
std::vector<double> MapScoring::observedExcess() const {
  const std::size_t K = mapCount_ - 1;
  std::vector<double> excess(cellCount_);
  parallelFor(chunksOf(cellCount_), settings_.threads, [&](std::int64_t chunk, unsigned) {
    const std::size_t from = static_cast<std::size_t>(chunk) * scoreChunk;
    const std::size_t to = std::min(cellCount_, from + scoreChunk);
    for (std::size_t p = from; p < to; ++p) {
      const double* row = byCell_.data() + p * mapCount_;
      double replicates = 0.0;
      for (std::size_t j = 1; j <= K; ++j) replicates += row[j];
      excess[p] = std::max(0.0, row[0] - replicates / static_cast<double>(K));
    }
  });
  return excess;
}

namespace {

// Maps [j, j + lanes) of the sums of the rows `disc` of `rows` (`width` values a row), each
// one in the order of the cells, kept in registers over the whole disc.
template <std::size_t lanes>
void laneSums(const double* rows, std::size_t width, std::span<const std::int32_t> disc,
              std::size_t j, double* sums) {
  double lane[lanes] = {};
  for (const std::int32_t q : disc) {
    const double* row = rows + static_cast<std::size_t>(q) * width + j;
    for (std::size_t l = 0; l < lanes; ++l) lane[l] += row[l];
  }
  for (std::size_t l = 0; l < lanes; ++l) sums[j + l] = lane[l];
}

}  // namespace

// The K + 1 sums of the rows of `disc`: a few maps at a time over the whole disc, so that
// their sums stay in registers and only the rows are read.
void MapScoring::discSums(std::span<const std::int32_t> disc, double* sums) const {
  const double* rows = byCell_.data();
  std::size_t j = 0;
  for (; j + 16 <= mapCount_; j += 16) laneSums<16>(rows, mapCount_, disc, j, sums);
  for (; j + 4 <= mapCount_; j += 4) laneSums<4>(rows, mapCount_, disc, j, sums);
  for (; j < mapCount_; ++j) laneSums<1>(rows, mapCount_, disc, j, sums);
}

// A_j(P), the sum of M_j over the cells within peak-radius of P, for every map at once; every
// map scored against the K others; the replicates' maxima over each chunk of cells.
void MapScoring::scoreCells(CellScores& scores) const {
  const std::size_t K = mapCount_ - 1;
  const std::int64_t chunks = chunksOf(cellCount_);
  scores.z.assign(cellCount_, 0.0);
  scores.excess.assign(cellCount_, 0.0);
  scores.background.assign(cellCount_, 0.0);
  scores.chunkMaxima.assign(static_cast<std::size_t>(chunks) * K,
                            -std::numeric_limits<double>::infinity());
  // Each cell's sum over all K + 1 maps, so that a disc whose background is clearly below the
  // floor is known without its K + 1 sums.
  std::vector<double> totals(cellCount_);
  parallelFor(chunks, settings_.threads, [&](std::int64_t chunk, unsigned) {
    const std::size_t from = static_cast<std::size_t>(chunk) * scoreChunk;
    const std::size_t to = std::min(cellCount_, from + scoreChunk);
    for (std::size_t p = from; p < to; ++p) {
      const double* row = byCell_.data() + p * mapCount_;
      double total = 0.0;
      for (std::size_t j = 0; j < mapCount_; ++j) total += row[j];
      totals[p] = total;
    }
  });
  // The same non-negative values summed in another order differ by a few parts in 10^13 at
  // most (a few thousand of them); a disc below this is below the floor however they are summed.
  const double clearlyBelow =
      backgroundFloor * static_cast<double>(mapCount_) * (1.0 - belowFloorMargin);
  parallelFor(chunks, settings_.threads, [&](std::int64_t chunk, unsigned) {
    double* maxima = scores.chunkMaxima.data() + static_cast<std::size_t>(chunk) * K;
    const std::size_t from = static_cast<std::size_t>(chunk) * scoreChunk;
    const std::size_t to = std::min(cellCount_, from + scoreChunk);
    std::vector<double> a(mapCount_), z(mapCount_);
    for (std::size_t p = from; p < to; ++p) {
      const std::span<const std::int32_t> disc = neighbourhoods_.of(static_cast<std::int32_t>(p));
      double discTotal = 0.0;
      for (const std::int32_t q : disc) discTotal += totals[static_cast<std::size_t>(q)];
      if (discTotal < clearlyBelow) {
        // Every z_j is 0 here; the excess and background are read only where z > 0.
        for (std::size_t j = 0; j < K; ++j) maxima[j] = std::max(maxima[j], 0.0);
        continue;
      }
      discSums(disc, a.data());
      scoreAgainstOthers(a, backgroundFloor, z);
      const double observedMean = std::accumulate(a.begin() + 1, a.end(), 0.0) /
                                  static_cast<double>(K);
      scores.excess[p] = a[0] - observedMean;
      scores.background[p] = observedMean;
      scores.z[p] = z[0];
      for (std::size_t j = 1; j <= K; ++j) maxima[j - 1] = std::max(maxima[j - 1], z[j]);
    }
  });
}

// The cells whose z is the largest within peak-radius (cheap), then within twice that; of two
// equal neighbours the lower cell number stands.  Each one's position is the direction of the
// observed excess summed over its peak radius.
std::vector<PeakCandidate> MapScoring::peakCandidates(const CellScores& scores,
                                                      const std::vector<double>& excess,
                                                      std::int32_t velocityIndex) const {
  const std::vector<double>& z0 = scores.z;
  auto beats = [&](std::int32_t p, std::int32_t q) {
    return z0[p] > z0[q] || (z0[p] == z0[q] && p < q);
  };
  const std::int64_t chunks = chunksOf(cellCount_);
  std::vector<std::vector<PeakCandidate>> found(static_cast<std::size_t>(chunks));
  parallelFor(chunks, settings_.threads, [&](std::int64_t chunk, unsigned) {
    std::vector<std::int32_t> wide;
    const auto from = static_cast<std::int32_t>(static_cast<std::size_t>(chunk) * scoreChunk);
    const auto to = static_cast<std::int32_t>(
        std::min(cellCount_, static_cast<std::size_t>(from) + scoreChunk));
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
      candidate.excess = scores.excess[p];
      candidate.background = scores.background[p];
      sphere::Vector3 sum{0.0, 0.0, 0.0};
      for (const std::int32_t q : neighbourhoods_.of(p))
        for (int k = 0; k < 3; ++k) sum[k] += excess[q] * grid_.centre(q)[k];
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
  std::vector<PeakCandidate> candidates;
  for (const std::vector<PeakCandidate>& part : found)
    candidates.insert(candidates.end(), part.begin(), part.end());
  return candidates;
}

VelocityResult MapScoring::score(const MapSums& sums, std::int32_t velocityIndex,
                                 std::vector<float>& largestZ) {
  takeCellByCell(sums);
  const std::vector<double> excess = observedExcess();
  CellScores scores;
  scoreCells(scores);

  const std::size_t K = mapCount_ - 1;
  VelocityResult result;
  result.replicateMaxima.assign(K, -std::numeric_limits<double>::infinity());
  for (std::size_t chunk = 0; chunk < scores.chunkMaxima.size() / std::max<std::size_t>(K, 1);
       ++chunk)
    for (std::size_t j = 0; j < K; ++j)
      result.replicateMaxima[j] =
          std::max(result.replicateMaxima[j], scores.chunkMaxima[chunk * K + j]);
  for (std::size_t p = 0; p < cellCount_; ++p)
    largestZ[p] = std::max(largestZ[p], static_cast<float>(scores.z[p]));
  result.candidates = peakCandidates(scores, excess, velocityIndex);
  return result;
}

}  // namespace radiantmap
