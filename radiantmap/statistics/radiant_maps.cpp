/*
 * Plans the maps of a run, gathers their meteors' votes velocity by velocity, scores the sums and
 * lists the peaks. plannedMaps comes first and fixes each map's meteors and reference longitude;
 * computeVelocities then fills a VelocityResults and each map's largestZ, and finishMaps turns
 * these into peaks, whole-sky maxima and unmapped counts. Maps and results are matched by
 * position, so the vector of maps must keep its order and size between the steps. computeMaps runs
 * the last two steps over every velocity.
 */
#include "radiantmap/statistics/radiant_maps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "radiantmap/statistics/map_scores.hpp"
#include "radiantmap/statistics/meteor_votes.hpp"
#include "common/sphere/sphere.hpp"

namespace radiantmap {

namespace {

// Pads to at least three digits: 3 gives night-003, 1234 gives night-1234.
std::string nightMapName(std::int32_t ordinal) {
  char name[32];
  std::snprintf(name, sizeof name, "night-%03d", static_cast<int>(ordinal));
  return name;
}

// The drift's move of each meteor's radiants in a map of reference longitude L0.
std::vector<std::pair<double, double>> driftShifts(const MappedReport& report,
                                                   const RadiantMap& map,
                                                   const RadiantDrift& drift) {
  std::vector<std::pair<double, double>> shifts;
  if (drift.none()) return shifts;
  // One entry for each meteor of the map, as addMeteorVotes looks them up by i - first; an undated
  // meteor keeps its place with a zero move.
  for (std::int32_t i = map.firstMeteor; i < map.endMeteor; ++i) {
    const double longitude = report.meteors[static_cast<std::size_t>(i)].solarLongitude;
    double since = longitude - map.referenceLongitude;
    // The shorter way round the circle: 359 against a reference of 1 gives 358, which becomes -2.
    // NaN, from an undated meteor or reference, becomes no move.
    since = std::isnan(since) ? 0.0 : std::remainder(since, 360.0);
    shifts.emplace_back(drift.ra * since, drift.dec * since);
  }
  return shifts;
}

// Velocities without a result are passed over, so a map without meteors ends with no candidates.
// The replicate maxima are moved out of the results, so one VelocityResults can be finished only
// once.
void finishMap(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
               RadiantMap& map, std::vector<std::optional<VelocityResult>>& velocities,
               const std::vector<char>& mapped) {
  map.unmappedMeteors = 0;
  for (std::int32_t i = map.firstMeteor; i < map.endMeteor; ++i)
    if (!mapped[static_cast<std::size_t>(i)]) map.unmappedMeteors += 1;
  std::vector<PeakCandidate> candidates;
  std::vector<std::vector<double>> replicateMaxima;
  for (std::optional<VelocityResult>& velocity : velocities) {
    if (!velocity) continue;
    candidates.insert(candidates.end(), velocity->candidates.begin(), velocity->candidates.end());
    replicateMaxima.push_back(std::move(velocity->replicateMaxima));
  }
  map.wholeSkyMaxima = wholeSkyMaxima(replicateMaxima);
  map.peaks = listPeaks(std::move(candidates), map.wholeSkyMaxima, grid, settings);
  std::vector<const showerid::ChartedRadiant*> radiants;
  for (const std::int32_t night : map.nights)
    for (const showerid::ChartedRadiant& radiant : report.nights[static_cast<std::size_t>(night)].radiants)
      radiants.push_back(&radiant);
  matchRadiants(map.peaks, radiants, settings.peakRadius);
}

}  // namespace

// Undated meteors are left out. Longitudes 359, 1 and 3 become 359, 361 and 363, with median 361,
// where sorting them as they stand would give 3. Such values past a full turn are why the median
// goes through reducedDegrees at the end.
double medianSolarLongitude(const std::vector<MappedMeteor>& meteors, std::int32_t first,
                            std::int32_t end) {
  std::vector<double> longitudes;
  for (std::int32_t i = first; i < end; ++i) {
    const double longitude = meteors[static_cast<std::size_t>(i)].solarLongitude;
    if (std::isnan(longitude)) continue;
    // Taken on the turn around the first, so that a map across 0 degrees keeps its order.
    longitudes.push_back(longitudes.empty()
                             ? longitude
                             : longitudes.front() + std::remainder(longitude - longitudes.front(), 360.0));
  }
  if (longitudes.empty()) return std::numeric_limits<double>::quiet_NaN();
  std::sort(longitudes.begin(), longitudes.end());
  const std::size_t n = longitudes.size();
  // An even count takes the mean of the middle two: 359 and 1, held as 359 and 361, give 360 and
  // not 180.
  const double median =
      n % 2 == 1 ? longitudes[n / 2] : (longitudes[n / 2 - 1] + longitudes[n / 2]) / 2.0;
  return sphere::reducedDegrees(median);
}

// With one night its own map is drawn whatever the choice, even MapChoice::All; without nights the
// list is empty.
std::vector<RadiantMap> plannedMaps(const MappedReport& report, MapChoice choice) {
  std::vector<RadiantMap> maps;
  const bool single = report.nights.size() == 1;
  const bool nights = single || choice != MapChoice::All;
  const bool all = !single && !report.nights.empty() && choice != MapChoice::Nights;
  if (nights)
    for (std::size_t n = 0; n < report.nights.size(); ++n) {
      const MappedNight& night = report.nights[n];
      RadiantMap map;
      map.name = nightMapName(night.ordinal);
      map.nights.push_back(static_cast<std::int32_t>(n));
      map.firstMeteor = night.firstMeteor;
      map.endMeteor = night.endMeteor;
      maps.push_back(std::move(map));
    }
  if (all) {
    RadiantMap map;
    map.name = "all";
    map.allNights = true;
    for (std::size_t n = 0; n < report.nights.size(); ++n)
      map.nights.push_back(static_cast<std::int32_t>(n));
    map.firstMeteor = 0;
    map.endMeteor = static_cast<std::int32_t>(report.meteors.size());
    maps.push_back(std::move(map));
  }
  // Each map takes the median of its own meteors, so under a drift a meteor can move differently
  // in its night's map and in the map of all nights.
  for (RadiantMap& map : maps) {
    map.usedMeteors = map.endMeteor - map.firstMeteor;
    map.referenceLongitude = medianSolarLongitude(report.meteors, map.firstMeteor, map.endMeteor);
  }
  return maps;
}

// An empty optional stands for a velocity not worked out, and finishMap and holdsEveryVelocity
// rely on that.
VelocityResults noVelocityResults(std::size_t maps, std::size_t velocities, std::size_t meteors) {
  VelocityResults results;
  results.ofMap.assign(maps, std::vector<std::optional<VelocityResult>>(velocities));
  results.mappedNights.assign(meteors, 0);
  results.mappedAll.assign(meteors, 0);
  return results;
}

// Without a drift the night maps and the map of all nights give each meteor the same cells, so
// the sums of all nights are those of the nights added up, night by night; with a drift every
// map has its own reference longitude, and the map of all nights is a pass of its own.
VelocityResults computeVelocities(const MappedReport& report, const SkyGrid& grid,
                                  const MapSettings& settings, std::vector<RadiantMap>& maps,
                                  std::span<const std::int32_t> velocityIndices,
                                  ProgressLine* progress) {
  MapScoring scoring(grid, settings);
  const std::size_t meteorCount = report.meteors.size();
  VelocityResults results =
      noVelocityResults(maps.size(), settings.velocities.size(), meteorCount);
  std::int32_t allMap = -1;
  std::vector<std::int32_t> mapOfNight(report.nights.size(), -1);
  for (std::size_t m = 0; m < maps.size(); ++m) {
    maps[m].largestZ.assign(static_cast<std::size_t>(grid.cellCount()), 0.0f);
    if (maps[m].allNights)
      allMap = static_cast<std::int32_t>(m);
    else
      mapOfNight[static_cast<std::size_t>(maps[m].nights.front())] = static_cast<std::int32_t>(m);
  }
  const bool withAll = allMap >= 0 && maps[static_cast<std::size_t>(allMap)].usedMeteors > 0;
  const bool shareAll = withAll && settings.drift.none();
  const bool withNights = std::any_of(mapOfNight.begin(), mapOfNight.end(),
                                      [](std::int32_t m) { return m >= 0; });
  VoteRoom room;
  // The flags are joined over the velocities: a meteor that votes at only one of them still counts
  // as mapped.
  auto scoreInto = [&](const MapSums& sums, std::int32_t v, std::int32_t m,
                       std::vector<char>& mappedAny) {
    for (std::size_t i = 0; i < sums.mapped.size(); ++i)
      if (sums.mapped[i]) mappedAny[i] = 1;
    RadiantMap& map = maps[static_cast<std::size_t>(m)];
    results.ofMap[static_cast<std::size_t>(m)][static_cast<std::size_t>(v)] =
        scoring.score(sums, v, map.largestZ);
  };

  // The progress: one map at one velocity after the other.
  MapStage stage;
  // A map without meteors is not scored and so not counted: 3 maps with meteors at 22 velocities
  // give 66.
  for (const RadiantMap& map : maps)
    if (map.usedMeteors > 0) stage.maps += static_cast<std::int32_t>(velocityIndices.size());
  auto mapping = [&](const RadiantMap& map, std::int32_t v) {
    stage.map = map.name;
    stage.velocity = settings.velocities[static_cast<std::size_t>(v)];
    stage.meteorsDone = 0;
    stage.meteors = map.usedMeteors;
    if (progress != nullptr) progress->show(stage);
  };
  std::int32_t before = 0;  // the map's meteors in the nights before this one
  auto meteorsDone = [&](std::int32_t done) {
    stage.meteorsDone = before + done;
    if (progress != nullptr) progress->show(stage);
  };
  auto mapDone = [&]() {
    stage.mapsDone += 1;
    stage.meteorsDone = stage.meteors;
    if (progress != nullptr) progress->show(stage);
  };

  // One pass over the nights serves both kinds of map: a night's sums are scored for its own map,
  // if it has one, and added to allSums when the map of all nights shares them. That map can be
  // scored only after the last night.
  if (withNights || shareAll) {
    MapSums nightSums = newMapSums(grid, settings, meteorCount);
    MapSums allSums = shareAll ? newMapSums(grid, settings, meteorCount) : MapSums{};
    for (const std::int32_t v : velocityIndices) {
      // allSums gathers over the nights and is emptied once a velocity; nightSums is emptied for
      // each night.
      if (shareAll) allSums.clear(settings.threads);
      for (std::size_t n = 0; n < report.nights.size(); ++n) {
        const MappedNight& night = report.nights[n];
        if (night.endMeteor == night.firstMeteor) continue;
        const std::int32_t own = mapOfNight[n];
        if (own < 0 && !shareAll) continue;
        const RadiantMap& mapped = maps[static_cast<std::size_t>(own >= 0 ? own : allMap)];
        nightSums.clear(settings.threads);
        // A night without a map of its own gets here only when shareAll holds, that is without a
        // drift, so it needs no shifts.
        const std::vector<std::pair<double, double>> shifts =
            own >= 0 ? driftShifts(report, mapped, settings.drift)
                     : std::vector<std::pair<double, double>>{};
        mapping(mapped, v);
        // Set before the votes, as meteorsDone reads it. For the map of all nights, 30 meteors
        // done in a night that starts at meteor 120 show as 150.
        before = own >= 0 ? 0 : night.firstMeteor;
        addMeteorVotes(grid, settings, report.meteors, night.firstMeteor, night.endMeteor, v,
                       shifts, nightSums, room, meteorsDone);
        if (shareAll) allSums.add(nightSums, settings.threads);
        if (own >= 0) {
          scoreInto(nightSums, v, own, results.mappedNights);
          mapDone();
        }
      }
      if (shareAll) {
        mapping(maps[static_cast<std::size_t>(allMap)], v);
        scoreInto(allSums, v, allMap, results.mappedAll);
        mapDone();
      }
    }
  }
  // The case of a drift. The shifts depend on the reference longitude and not on the velocity, so
  // they are worked out once for the whole loop.
  if (withAll && !shareAll) {
    const RadiantMap& all = maps[static_cast<std::size_t>(allMap)];
    MapSums allSums = newMapSums(grid, settings, meteorCount);
    const std::vector<std::pair<double, double>> shifts =
        driftShifts(report, all, settings.drift);
    for (const std::int32_t v : velocityIndices) {
      allSums.clear(settings.threads);
      mapping(all, v);
      before = 0;
      addMeteorVotes(grid, settings, report.meteors, 0, static_cast<std::int32_t>(meteorCount),
                     v, shifts, allSums, room, meteorsDone);
      scoreInto(allSums, v, allMap, results.mappedAll);
      mapDone();
    }
  }
  return results;
}

void finishMaps(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
                std::vector<RadiantMap>& maps, VelocityResults& results) {
  // The map of all nights has flags of its own, since under a drift a meteor's cells there can
  // differ from those in its night's map.
  for (std::size_t m = 0; m < maps.size(); ++m)
    finishMap(report, grid, settings, maps[m], results.ofMap[m],
              maps[m].allNights ? results.mappedAll : results.mappedNights);
}

void computeMaps(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
                 std::vector<RadiantMap>& maps, ProgressLine* progress) {
  std::vector<std::int32_t> velocities(settings.velocities.size());
  // Every index, rising, as computeVelocities expects.
  for (std::size_t v = 0; v < velocities.size(); ++v) velocities[v] = static_cast<std::int32_t>(v);
  VelocityResults results = computeVelocities(report, grid, settings, maps, velocities, progress);
  finishMaps(report, grid, settings, maps, results);
}

}  // namespace radiantmap
