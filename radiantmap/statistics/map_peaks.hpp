// The peaks of a map: the candidates of all its velocities merged into peaks, each peak's
// chance of arising from noise anywhere on the sky, and the nearest radiant of the map's nights.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "radiantmap/statistics/map_scores.hpp"
#include "radiantmap/input/mapped_report.hpp"

namespace radiantmap {

struct MapPeak {
  std::int32_t number = 0;       // 1, 2, ... by falling z
  double velocity = 0.0;         // km/s, of the map the peak stands in
  double ra = 0.0, dec = 0.0;    // degrees
  sphere::Vector3 direction{};
  std::int32_t cell = 0;
  double excess = 0.0, background = 0.0, z = 0.0, pValue = 1.0;
  std::string shower;            // the matched radiant's code, empty for none
  double showerDistance = 0.0;   // degrees, when matched
};

// T_j = the largest of `replicateMaxima[v][j]` over the velocities v.
std::vector<double> wholeSkyMaxima(std::span<const std::vector<double>> replicateMaxima);

// p = (1 + the number of replicates with T_j >= z) / (K + 1).
double peakPValue(std::span<const double> wholeSkyMaxima, double z);

// The candidates in order of falling z (then velocity, then cell), those within
// 2 * peak-radius of one already taken dropped, and of the rest those with p <= alpha.
std::vector<MapPeak> listPeaks(std::vector<PeakCandidate> candidates,
                               std::span<const double> wholeSkyMaxima, const SkyGrid& grid,
                               const MapSettings& settings);

// Gives each peak the nearest of `radiants` within 2 * peak-radius, the first of equals.
void matchRadiants(std::vector<MapPeak>& peaks, std::span<const showerid::ChartedRadiant* const> radiants,
                   double peakRadius);

// Right ascension (0 to 360) and declination of a unit vector, degrees.
double raOf(const sphere::Vector3& direction);
double decOf(const sphere::Vector3& direction);

}  // namespace radiantmap
