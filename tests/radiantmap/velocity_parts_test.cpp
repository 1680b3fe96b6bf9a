// The velocities worked out in parts and brought together again: the same maps, peaks and bytes
// as one run of them all, whatever the order of the parts; and parts that do not belong to the
// run refused without a trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radiantmap/output/radiant_chart.hpp"
#include "radiantmap/output/radiants_table.hpp"
#include "radiantmap/statistics/velocity_parts.hpp"
#include "tests/radiantmap/map_fixture.hpp"
#include "tests/radiantmap/meteor_simulator.hpp"

namespace radiantmap {
namespace {

// Two nights with a shower among sporadic meteors, so that every map has peaks to list.
std::string twoNights() {
  simulation::SimulatedNights nights;
  nights.seed = 43;
  nights.nights = 2;
  nights.showers = {{46.0, 58.0, 59.0, 40}};
  nights.sporadicMeteors = 40;
  return simulation::simulatedReport(nights);
}

MapSettings smallSettings() {
  MapSettings settings;
  settings.threads = 2;
  settings.nside = 32;
  settings.nullMaps = 9;
  settings.velocities = {30.0, 45.0, 60.0};
  settings.alpha = 0.5;  // peaks to list even with 9 null maps (p at least 0.1)
  return settings;
}

// Everything a run writes of its maps, and what the files do not show.
std::string mapsText(const std::vector<RadiantMap>& maps, const MappedReport& report,
                     const SkyGrid& grid, const MapSettings& settings) {
  std::string out;
  appendRadiantsHeader(out);
  for (const RadiantMap& map : maps) {
    appendRadiantRows(out, map);
    writeRadiantChart(map, report, grid, settings, out);
    out.append(reinterpret_cast<const char*>(map.largestZ.data()),
               map.largestZ.size() * sizeof(float));
    for (const double t : map.wholeSkyMaxima) out += std::to_string(t) + ' ';
    out += std::to_string(map.unmappedMeteors) + '\n';
  }
  return out;
}

struct Parts {
  testing::MapRun run;       // the report and grid, the maps not yet worked out
  RunShape shape;
  std::vector<std::string> bytes;  // one part each
};

// The velocities of `groups` worked out one group at a time, each into its part.
Parts partsOf(const std::string& text, const MapSettings& settings,
              const std::vector<std::vector<std::int32_t>>& groups, MapChoice choice) {
  Parts parts;
  parts.run.report = testing::mappedReportOf(text);
  parts.run.grid = std::make_unique<SkyGrid>(settings.nside);
  for (const std::vector<std::int32_t>& group : groups) {
    std::vector<RadiantMap> maps = plannedMaps(parts.run.report, choice);
    parts.shape = runShapeOf(maps, parts.run.report, settings);
    const VelocityResults results =
        computeVelocities(parts.run.report, *parts.run.grid, settings, maps, group);
    parts.bytes.push_back(velocityPartBytes(results, maps, parts.shape));
  }
  parts.run.maps = plannedMaps(parts.run.report, choice);
  return parts;
}

TEST(VelocityPartsTest, PartsInAnyOrderGiveTheMapsOfOneRun) {
  const std::string text = twoNights();
  struct Case {
    const char* what;
    MapChoice choice;
    RadiantDrift drift;
    std::vector<std::vector<std::int32_t>> groups;
    std::vector<std::size_t> order;  // the order in which the parts are added
  };
  const std::vector<Case> cases = {
      {"a velocity a part, added backwards", MapChoice::Both, {}, {{0}, {1}, {2}}, {2, 1, 0}},
      {"every second velocity", MapChoice::Both, {}, {{0, 2}, {1}}, {1, 0}},
      {"one part of all", MapChoice::Both, {}, {{0, 1, 2}}, {0}},
      {"the nights only", MapChoice::Nights, {}, {{1}, {0, 2}}, {0, 1}},
      {"with a drift, all nights a pass of its own", MapChoice::Both, {0.8, 0.2}, {{2}, {0, 1}},
       {1, 0}},
  };
  std::size_t peaks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapSettings settings = smallSettings();
    settings.drift = c.drift;
    const testing::MapRun whole = testing::runMaps(text, settings, c.choice);
    Parts parts = partsOf(text, settings, c.groups, c.choice);
    std::vector<RadiantMap>& maps = parts.run.maps;
    VelocityResults results = noVelocities(maps, parts.shape);
    for (const std::size_t k : c.order) {
      const auto fault = addVelocityPart(parts.bytes[k], parts.shape, results, maps);
      EXPECT_FALSE(fault.has_value()) << *fault;
    }
    ASSERT_TRUE(holdsEveryVelocity(results, maps));
    finishMaps(parts.run.report, *parts.run.grid, settings, maps, results);
    const std::string expected = mapsText(whole.maps, whole.report, *whole.grid, settings);
    EXPECT_TRUE(mapsText(maps, parts.run.report, *parts.run.grid, settings) == expected);
    for (const RadiantMap& map : whole.maps) peaks += map.peaks.size();
  }
  EXPECT_GT(peaks, 0u);  // the comparison covers listed peaks too
}

TEST(VelocityPartsTest, APartMissingIsTold) {
  const MapSettings settings = smallSettings();
  Parts parts = partsOf(twoNights(), settings, {{0, 2}, {1}}, MapChoice::Both);
  VelocityResults results = noVelocities(parts.run.maps, parts.shape);
  ASSERT_FALSE(addVelocityPart(parts.bytes[0], parts.shape, results, parts.run.maps));
  EXPECT_FALSE(holdsEveryVelocity(results, parts.run.maps));
}

// A part that cannot be this run's, cut short, or holding a velocity already there is refused,
// and what was added before stays as it was.
TEST(VelocityPartsTest, PartsOfOtherRunsAndDamagedPartsAreRefusedWithoutATrace) {
  const MapSettings settings = smallSettings();
  const std::string text = twoNights();
  Parts parts = partsOf(text, settings, {{0}, {1, 2}}, MapChoice::Both);
  MapSettings otherSeed = settings;
  otherSeed.seed = 5;
  const Parts other = partsOf(text, otherSeed, {{1, 2}}, MapChoice::Both);
  const Parts fewerMaps = partsOf(text, settings, {{1, 2}}, MapChoice::Nights);

  std::vector<RadiantMap>& maps = parts.run.maps;
  VelocityResults results = noVelocities(maps, parts.shape);
  ASSERT_FALSE(addVelocityPart(parts.bytes[0], parts.shape, results, maps));
  const std::string before = velocityPartBytes(results, maps, parts.shape);

  const std::string& good = parts.bytes[1];
  std::string wrongMark = good;
  wrongMark[0] = 'R';
  std::string badFlag = good;
  badFlag[badFlag.size() - 1] = 2;
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte more", good + '\0'},
      {"another mark", wrongMark},
      {"a flag that is neither 0 nor 1", badFlag},
      {"another seed", other.bytes[0]},
      {"other maps", fewerMaps.bytes[0]},
      {"a velocity given again", parts.bytes[0]},
      {"a report instead", text},
  };
  for (const auto& [what, bytes] : refused) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(addVelocityPart(bytes, parts.shape, results, maps).has_value());
    EXPECT_TRUE(velocityPartBytes(results, maps, parts.shape) == before);
  }
  EXPECT_EQ(*addVelocityPart(parts.bytes[0], parts.shape, results, maps),
            "holds a velocity that another part holds already");
  EXPECT_FALSE(addVelocityPart(good, parts.shape, results, maps));
  EXPECT_TRUE(holdsEveryVelocity(results, maps));
}

}  // namespace
}  // namespace radiantmap
