/*
 * Turns the scored candidates of a map's velocities into its final list of peaks. The null maps'
 * maxima are first merged over the velocities, and each candidate's z is then ranked against them,
 * so its p-value allows for the search over both sky and velocity. Matching to radiants comes
 * last, since it fills in peaks already listed.
 */
#include "radiantmap/statistics/map_peaks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace radiantmap {

double raOf(const sphere::Vector3& direction) {
  const double ra = std::atan2(direction[0], direction[1]) / sphere::radiansPerDegree;
  return ra < 0.0 ? ra + 360.0 : ra;
}

double decOf(const sphere::Vector3& direction) {
  // Rounding can leave a unit vector's component just past 1, where asin would give NaN.
  return std::asin(std::clamp(direction[2], -1.0, 1.0)) / sphere::radiansPerDegree;
}

std::vector<double> wholeSkyMaxima(std::span<const std::vector<double>> replicateMaxima) {
  std::vector<double> maxima;
  for (const std::vector<double>& velocity : replicateMaxima) {
    // The first velocity sets the number of replicates; with no velocities the result stays empty,
    // and every p-value is then 1.
    if (maxima.empty()) maxima.assign(velocity.size(), -std::numeric_limits<double>::infinity());
    for (std::size_t j = 0; j < velocity.size() && j < maxima.size(); ++j)
      maxima[j] = std::max(maxima[j], velocity[j]);
  }
  return maxima;
}

double peakPValue(std::span<const double> wholeSkyMaxima, double z) {
  const auto reached = std::count_if(wholeSkyMaxima.begin(), wholeSkyMaxima.end(),
                                     [z](double t) { return t >= z; });
  // With K = 99, a z that no replicate reaches gets 1/100 = 0.01, and one that four reach gets
  // 0.05. No p falls below 1 / (K + 1).
  return (1.0 + static_cast<double>(reached)) / (static_cast<double>(wholeSkyMaxima.size()) + 1.0);
}

std::vector<MapPeak> listPeaks(std::vector<PeakCandidate> candidates,
                               std::span<const double> wholeSkyMaxima, const SkyGrid& grid,
                               const MapSettings& settings) {
  // Strongest first, so that a weaker neighbour is the one dropped; the tie-breaks make the result
  // independent of the order of input.
  std::sort(candidates.begin(), candidates.end(),
            [](const PeakCandidate& a, const PeakCandidate& b) {
              if (a.z != b.z) return a.z > b.z;
              if (a.velocityIndex != b.velocityIndex) return a.velocityIndex < b.velocityIndex;
              return a.cell < b.cell;
            });
  const double apart = 2.0 * settings.peakRadius;
  std::vector<std::int32_t> taken;
  std::vector<MapPeak> peaks;
  for (const PeakCandidate& candidate : candidates) {
    const bool near = std::any_of(taken.begin(), taken.end(), [&](std::int32_t cell) {
      return sphere::angleBetween(grid.centre(cell), grid.centre(candidate.cell)) <= apart;
    });
    if (near) continue;
    taken.push_back(candidate.cell);
    const double p = peakPValue(wholeSkyMaxima, candidate.z);
    // p can only rise as z falls, so no candidate after the first failure passes.
    if (!(p <= settings.alpha)) continue;
    MapPeak peak;
    peak.number = static_cast<std::int32_t>(peaks.size()) + 1;
    peak.velocity = settings.velocities[static_cast<std::size_t>(candidate.velocityIndex)];
    peak.direction = candidate.position;
    peak.ra = raOf(candidate.position);
    peak.dec = decOf(candidate.position);
    peak.cell = candidate.cell;
    peak.excess = candidate.excess;
    peak.background = candidate.background;
    peak.z = candidate.z;
    peak.pValue = p;
    peaks.push_back(std::move(peak));
  }
  return peaks;
}

void matchRadiants(std::vector<MapPeak>& peaks, std::span<const showerid::ChartedRadiant* const> radiants,
                   double peakRadius) {
  for (MapPeak& peak : peaks) {
    double nearest = 2.0 * peakRadius;
    const showerid::ChartedRadiant* match = nullptr;
    for (const showerid::ChartedRadiant* radiant : radiants) {
      const double distance = sphere::angleBetween(peak.direction, radiant->direction);
      // The limit itself counts only while nothing is matched; after that a radiant must be
      // strictly nearer, which keeps the first of equals.
      if (distance < nearest || (match == nullptr && distance <= nearest)) {
        nearest = distance;
        match = radiant;
      }
    }
    if (match == nullptr) continue;
    peak.shower = match->code;
    peak.showerDistance = nearest;
  }
}

}  // namespace radiantmap
