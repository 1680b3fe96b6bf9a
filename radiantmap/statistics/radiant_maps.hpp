// The maps of a run: one per night and one of all nights (as --maps asks; a single night has
// only its own), each over every velocity, with its peaks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "radiantmap/statistics/map_peaks.hpp"
#include "radiantmap/statistics/map_scores.hpp"
#include "radiantmap/statistics/map_settings.hpp"
#include "radiantmap/statistics/progress_line.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/grid/sky_grid.hpp"

namespace radiantmap {

enum class MapChoice { Nights, All, Both };

struct RadiantMap {
  std::string name;                     // "night-001", ..., "all"
  bool allNights = false;               // the map of all nights
  std::vector<std::int32_t> nights;     // the nights it covers, indices into MappedReport
  std::int32_t firstMeteor = 0, endMeteor = 0;  // its meteors in MappedReport::meteors
  double referenceLongitude = 0.0;      // L0, degrees; NaN without meteors of known date
  std::int32_t usedMeteors = 0;         // meteors that can be traced back
  std::int32_t unmappedMeteors = 0;     // of those, the ones with no cell of positive weight
  std::vector<MapPeak> peaks;
  std::vector<float> largestZ;          // per cell, the largest observed z over the velocities
  std::vector<double> wholeSkyMaxima;   // T_j, j = 1 .. K
};

// The median solar longitude of the meteors [first, end), taken on the turn around the first
// of them; NaN when none has a known date.
double medianSolarLongitude(const std::vector<MappedMeteor>& meteors, std::int32_t first,
                            std::int32_t end);

// The maps the run draws, in report order with "all" last, not yet computed.
std::vector<RadiantMap> plannedMaps(const MappedReport& report, MapChoice choice);

// Computes every map of `maps`; shows how far it is on `progress` when given.
void computeMaps(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
                 std::vector<RadiantMap>& maps, ProgressLine* progress = nullptr);

// The same in two steps, so that the velocities can be worked out apart (the page hands them
// to several workers) and their results brought together into the same maps.
//
// What the velocities of the maps leave before the peaks are listed: for each map and velocity
// its candidates and the largest z of each null map (none where the map was not worked out at
// that velocity: a map without meteors, or a velocity of another part), and which meteors added
// to the observed maps of the nights and of all nights.  Each map's largest observed z per cell
// is kept in the map itself.
struct VelocityResults {
  std::vector<std::vector<std::optional<VelocityResult>>> ofMap;  // [map][velocity index]
  std::vector<char> mappedNights, mappedAll;                       // per meteor of the report
};

// Results of `maps` maps at `velocities` velocities over `meteors` meteors, none worked out.
VelocityResults noVelocityResults(std::size_t maps, std::size_t velocities, std::size_t meteors);

// Works out the velocities `velocityIndices` (into settings.velocities, rising) of every map
// of `maps`, whose largestZ it sets.
VelocityResults computeVelocities(const MappedReport& report, const SkyGrid& grid,
                                  const MapSettings& settings, std::vector<RadiantMap>& maps,
                                  std::span<const std::int32_t> velocityIndices,
                                  ProgressLine* progress = nullptr);

// The peaks of every map, and its whole-sky maxima and unmapped meteors, from its velocities.
void finishMaps(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
                std::vector<RadiantMap>& maps, VelocityResults& results);

}  // namespace radiantmap
