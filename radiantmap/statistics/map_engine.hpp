// Steps 3 to 6 of a radiant map for each velocity: the meteors' weights summed into the
// observed map and its K null maps, the statistic A of every map, every map scored against the
// K others, the whole-sky maxima of the null maps, and the observed map's candidate peaks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "radiantmap/statistics/map_settings.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/grid/meteor_cells.hpp"
#include "radiantmap/grid/sky_grid.hpp"

namespace radiantmap {

// The K + 1 maps M_j(P) of one radiant map at one velocity: map 0 observed, 1 to K the
// replicates; and which of its meteors added to the observed map.
struct MapSums {
  std::vector<double> cells;   // (K + 1) * cellCount, map by map
  std::vector<char> mapped;    // per meteor of the report: it added to the observed map
  void clear();
};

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

// Step 5 for one cell: `a` holds A(P) of the K + 1 maps (the observed one first).  Each map j is
// scored against the K others, z_j = (A_j - mu_j) / s_j with their mean and standard deviation
// (dividing by K); z_j = 0 where s_j = 0, and every z_j = 0 where the background, the mean of
// all K + 1, is below `floor`.  Returns the background.
double scoreAgainstOthers(std::span<const double> a, double floor, std::span<double> z);

class MapEngine {
 public:
  MapEngine(const SkyGrid& grid, const MapSettings& settings);

  // A fresh set of sums for this engine's grid and K.
  MapSums newSums(std::size_t meteorCount) const;

  // Adds the meteors [first, end) of `meteors` at velocity `velocityIndex` to every set of
  // `targets`, in meteor order.  `shifts[i - first]` is the drift's move of meteor i's radiants
  // (degrees of right ascension and declination); empty for none.
  void addMeteors(std::span<const MappedMeteor> meteors, std::int32_t first, std::int32_t end,
                  std::int32_t velocityIndex,
                  std::span<const std::pair<double, double>> shifts,
                  std::span<MapSums* const> targets);

  // Steps 4 to 7 for the sums of one velocity (which it overwrites): the candidates and
  // T_j; the observed z of every cell raised into `largestZ` (the picture's colour).
  VelocityResult score(MapSums& sums, std::int32_t velocityIndex, std::vector<float>& largestZ);

 private:
  const SkyGrid& grid_;
  const MapSettings& settings_;
  CellNeighbourhoods neighbourhoods_;
  std::int32_t cellCount_;
  std::int32_t mapCount_;  // K + 1
};

}  // namespace radiantmap
