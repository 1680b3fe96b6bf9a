// The scores of the K + 1 maps of one velocity: the statistic A of every map (its sums within
// the peak radius), every map scored against the K others, the whole-sky maxima of the null
// maps, and the observed map's candidate peaks with their positions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "radiantmap/grid/sky_grid.hpp"
#include "radiantmap/statistics/map_settings.hpp"
#include "radiantmap/statistics/meteor_votes.hpp"

namespace radiantmap {

// A cell of the observed map whose z is the largest within 2 * peak-radius around it.
struct PeakCandidate {
  std::int32_t velocityIndex = 0;
  std::int32_t cell = 0;
  double z = 0.0;
  double excess = 0.0;      // E = A - mu
  double background = 0.0;  // mu
  sphere::Vector3 position{};  // weighted by the observed map's excess over the null maps
};

// What one velocity of a map leaves for the peaks and the picture.
struct VelocityResult {
  std::vector<PeakCandidate> candidates;
  std::vector<double> replicateMaxima;  // T_j at this velocity, j = 1 .. K
};

// One cell: `a` holds A(P) of the K + 1 maps (the observed one first).  Each map j is scored
// against the K others, z_j = (A_j - mu_j) / s_j with their mean and standard deviation
// (dividing by K); z_j = 0 where s_j = 0, and every z_j = 0 where the background, the mean of
// all K + 1, is below `floor`.  Returns the background.
double scoreAgainstOthers(std::span<const double> a, double floor, std::span<double> z);

// What the scoring of every map keeps from map to map: the cells within the peak radius of each
// cell, and room for the sums cell by cell.
class MapScoring {
 public:
  MapScoring(const SkyGrid& grid, const MapSettings& settings);

  // The candidates and T_j of the sums of one velocity; the observed z of every cell raised
  // into `largestZ` (the picture's colour).
  VelocityResult score(const MapSums& sums, std::int32_t velocityIndex,
                       std::vector<float>& largestZ);

 private:
  struct CellScores {
    std::vector<double> z, excess, background;  // of the observed map, per cell
    std::vector<double> chunkMaxima;            // per chunk of cells, the K replicates' maxima
  };

  void takeCellByCell(const MapSums& sums);
  std::vector<double> observedExcess() const;
  void discSums(std::span<const std::int32_t> disc, double* sums) const;
  void scoreCells(CellScores& scores) const;
  std::vector<PeakCandidate> peakCandidates(const CellScores& scores,
                                            const std::vector<double>& excess,
                                            std::int32_t velocityIndex) const;

  const SkyGrid& grid_;
  const MapSettings& settings_;
  CellNeighbourhoods neighbourhoods_;
  std::size_t cellCount_;
  std::size_t mapCount_;  // K + 1
  std::vector<double> byCell_;  // the sums M_j(P), cell by cell: (K + 1) values per cell
};

}  // namespace radiantmap
