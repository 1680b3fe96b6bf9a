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
  for (std::int32_t i = map.firstMeteor; i < map.endMeteor; ++i) {
    const double longitude = report.meteors[static_cast<std::size_t>(i)].solarLongitude;
    double since = longitude - map.referenceLongitude;
    since = std::isnan(since) ? 0.0 : std::remainder(since, 360.0);
    shifts.emplace_back(drift.ra * since, drift.dec * since);
  }
  return shifts;
}

struct MapWork {
  RadiantMap* map = nullptr;
  std::vector<PeakCandidate> candidates;
  std::vector<std::vector<double>> replicateMaxima;  // per velocity
};

void finishMap(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
               MapWork& work, const std::vector<char>& mapped) {
  RadiantMap& map = *work.map;
  map.unmappedMeteors = 0;
  for (std::int32_t i = map.firstMeteor; i < map.endMeteor; ++i)
    if (!mapped[static_cast<std::size_t>(i)]) map.unmappedMeteors += 1;
  map.wholeSkyMaxima = wholeSkyMaxima(work.replicateMaxima);
  map.peaks = listPeaks(std::move(work.candidates), map.wholeSkyMaxima, grid, settings);
  std::vector<const showerid::ChartedRadiant*> radiants;
  for (const std::int32_t night : map.nights)
    for (const showerid::ChartedRadiant& radiant : report.nights[static_cast<std::size_t>(night)].radiants)
      radiants.push_back(&radiant);
  matchRadiants(map.peaks, radiants, settings.peakRadius);
}

void scoreInto(MapScoring& scoring, const MapSums& sums, std::int32_t velocity, MapWork& work,
               std::vector<char>& mappedAny) {
  for (std::size_t i = 0; i < sums.mapped.size(); ++i)
    if (sums.mapped[i]) mappedAny[i] = 1;
  VelocityResult result = scoring.score(sums, velocity, work.map->largestZ);
  work.candidates.insert(work.candidates.end(), result.candidates.begin(),
                         result.candidates.end());
  work.replicateMaxima.push_back(std::move(result.replicateMaxima));
}

}  // namespace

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
  const double median =
      n % 2 == 1 ? longitudes[n / 2] : (longitudes[n / 2 - 1] + longitudes[n / 2]) / 2.0;
  return sphere::reducedDegrees(median);
}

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
  for (RadiantMap& map : maps) {
    map.usedMeteors = map.endMeteor - map.firstMeteor;
    map.referenceLongitude = medianSolarLongitude(report.meteors, map.firstMeteor, map.endMeteor);
  }
  return maps;
}

// Without a drift the night maps and the map of all nights give each meteor the same cells, so
// the sums of all nights are those of the nights added up, night by night; with a drift every
// map has its own reference longitude, and the map of all nights is a pass of its own.
void computeMaps(const MappedReport& report, const SkyGrid& grid, const MapSettings& settings,
                 std::vector<RadiantMap>& maps, ProgressLine* progress) {
  MapScoring scoring(grid, settings);
  const std::size_t meteorCount = report.meteors.size();
  const auto velocities = static_cast<std::int32_t>(settings.velocities.size());
  std::vector<MapWork> work(maps.size());
  MapWork* allWork = nullptr;
  std::vector<MapWork*> workOfNight(report.nights.size(), nullptr);
  for (std::size_t m = 0; m < maps.size(); ++m) {
    work[m].map = &maps[m];
    maps[m].largestZ.assign(static_cast<std::size_t>(grid.cellCount()), 0.0f);
    if (maps[m].allNights)
      allWork = &work[m];
    else
      workOfNight[static_cast<std::size_t>(maps[m].nights.front())] = &work[m];
  }
  const bool withAll = allWork != nullptr && allWork->map->usedMeteors > 0;
  const bool shareAll = withAll && settings.drift.none();
  const bool withNights = std::any_of(workOfNight.begin(), workOfNight.end(),
                                      [](const MapWork* w) { return w != nullptr; });
  std::vector<char> mappedNights(meteorCount, 0), mappedAll(meteorCount, 0);
  VoteRoom room;

  // The progress: one map at one velocity after the other.
  MapStage stage;
  for (const RadiantMap& map : maps)
    if (map.usedMeteors > 0) stage.maps += velocities;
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

  if (withNights || shareAll) {
    MapSums nightSums = newMapSums(grid, settings, meteorCount);
    MapSums allSums = shareAll ? newMapSums(grid, settings, meteorCount) : MapSums{};
    for (std::int32_t v = 0; v < velocities; ++v) {
      if (shareAll) allSums.clear(settings.threads);
      for (std::size_t n = 0; n < report.nights.size(); ++n) {
        const MappedNight& night = report.nights[n];
        if (night.endMeteor == night.firstMeteor) continue;
        MapWork* own = workOfNight[n];
        if (own == nullptr && !shareAll) continue;
        nightSums.clear(settings.threads);
        const std::vector<std::pair<double, double>> shifts =
            own != nullptr ? driftShifts(report, *own->map, settings.drift)
                           : std::vector<std::pair<double, double>>{};
        mapping(own != nullptr ? *own->map : *allWork->map, v);
        before = own != nullptr ? 0 : night.firstMeteor;
        addMeteorVotes(grid, settings, report.meteors, night.firstMeteor, night.endMeteor, v,
                       shifts, nightSums, room, meteorsDone);
        if (shareAll) allSums.add(nightSums, settings.threads);
        if (own != nullptr) {
          scoreInto(scoring, nightSums, v, *own, mappedNights);
          mapDone();
        }
      }
      if (shareAll) {
        mapping(*allWork->map, v);
        scoreInto(scoring, allSums, v, *allWork, mappedAll);
        mapDone();
      }
    }
  }
  if (withAll && !shareAll) {
    MapSums allSums = newMapSums(grid, settings, meteorCount);
    const std::vector<std::pair<double, double>> shifts =
        driftShifts(report, *allWork->map, settings.drift);
    for (std::int32_t v = 0; v < velocities; ++v) {
      allSums.clear(settings.threads);
      mapping(*allWork->map, v);
      before = 0;
      addMeteorVotes(grid, settings, report.meteors, 0, static_cast<std::int32_t>(meteorCount),
                     v, shifts, allSums, room, meteorsDone);
      scoreInto(scoring, allSums, v, *allWork, mappedAll);
      mapDone();
    }
  }
  for (MapWork* night : workOfNight)
    if (night != nullptr) finishMap(report, grid, settings, *night, mappedNights);
  if (allWork != nullptr) finishMap(report, grid, settings, *allWork, mappedAll);
}

}  // namespace radiantmap
