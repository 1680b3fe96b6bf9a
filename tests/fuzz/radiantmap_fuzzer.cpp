// radiantmap's reading of a fuzzed observation report, in this process: showerid's reader and
// association walked by radiantmap's walk into the nights and the meteors it maps; and for a
// report of a few such meteors, the maps themselves (a coarse grid, few null maps), their CSV
// rows and the chart of the first map.
//
// Whatever the report holds, the walk must end in order and what it kept must hold together:
// nights numbered in order, each night's meteors one run of the list, every kept meteor's trail
// above the horizon with a length, its speed and solar longitude defined, every text UTF-8; the
// maps' peaks with p in (0, 1] and the chart well-formed XML without markup from the report.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/output/text_encoding.hpp"
#include "common/record_io/record_io.hpp"
#include "common/record_io/record_io_testing.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/output/radiant_chart.hpp"
#include "radiantmap/statistics/radiant_maps.hpp"
#include "radiantmap/output/radiants_table.hpp"
#include "radiantmap/grid/sky_grid.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "showerid/units.hpp"
#include "tests/fuzz/fuzz_support.hpp"
#include "tests/showerchart/xml_document.hpp"

namespace {

namespace fs = std::filesystem;

// Maps are computed only for reports of this many meteors to trace back, or fewer.
constexpr std::size_t mappedMeteorLimit = 6;

showerid::Catalogue catalogue;

class NoMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view) override {}
};

void loadCatalogue() {
  const fs::path fixtures = METEOR_SOURCE_DIR "/tests/programs/fixtures/catalogue";
  for (const char* name : {"roje.tab", "roje.kor"})
    fs::copy_file(fixtures / name, fuzz::scratchFolder() / name, fs::copy_options::overwrite_existing);
  record_io::resetUnitTable();
  NoMessages messages;
  if (!showerid::readCatalogue(catalogue, showerid::CatalogueFiles{}, messages))
    fuzz::harnessFault("the real catalogue did not load");
  record_io::resetUnitTable();
}

void expectUtf8(std::string_view text, const char* what) {
  if (!meteor_output::isValidUtf8(text)) fuzz::harnessFault(what);
}

void checkReport(const radiantmap::MappedReport& report) {
  std::int32_t next = 0;
  for (std::size_t n = 0; n < report.nights.size(); ++n) {
    const radiantmap::MappedNight& night = report.nights[n];
    if (night.ordinal != static_cast<std::int32_t>(n) + 1) fuzz::harnessFault("nights out of order");
    if (night.firstMeteor != next || night.endMeteor < night.firstMeteor)
      fuzz::harnessFault("a night's meteors are not the next run of the list");
    next = night.endMeteor;
    if (night.endMeteor - night.firstMeteor > night.checkedMeteors)
      fuzz::harnessFault("a night keeps more meteors than it checked");
    expectUtf8(night.label, "a night label is not UTF-8");
    expectUtf8(night.locality, "a locality is not UTF-8");
    for (const showerid::ChartedRadiant& radiant : night.radiants)
      expectUtf8(radiant.code, "a shower code is not UTF-8");
    if (!std::isfinite(night.centreRa) || !std::isfinite(night.centreDec))
      fuzz::harnessFault("a night's chart centre is not a number");
    for (std::int32_t i = night.firstMeteor; i < night.endMeteor; ++i) {
      const radiantmap::MappedMeteor& meteor = report.meteors[static_cast<std::size_t>(i)];
      if (meteor.night != static_cast<std::int32_t>(n)) fuzz::harnessFault("a meteor's night is wrong");
      const showerid::TrailGeometry& trail = meteor.trail;
      if (!(sphere::dot(trail.ends.begin, trail.ends.zenith) > 0.0) ||
          !(sphere::dot(trail.ends.end, trail.ends.zenith) > 0.0))
        fuzz::harnessFault("a kept trail is not above the horizon");
      if (!(trail.trailLength > 0.0) || !(trail.trailLength <= 180.0))
        fuzz::harnessFault("a kept trail has no length");
      if (!(meteor.speed >= 0.0) || !std::isfinite(meteor.speed))
        fuzz::harnessFault("a speed is not a number of zero or more");
      if (!std::isnan(meteor.solarLongitude) &&
          !(meteor.solarLongitude >= 0.0 && meteor.solarLongitude < 360.0))
        fuzz::harnessFault("a solar longitude lies outside 0 to 360");
    }
  }
  if (next != static_cast<std::int32_t>(report.meteors.size()))
    fuzz::harnessFault("meteors belong to no night");
}

void checkMaps(const radiantmap::MappedReport& report) {
  static const radiantmap::SkyGrid grid(32);
  radiantmap::MapSettings settings;
  settings.nside = 32;
  settings.nullMaps = 3;
  settings.velocities = {40.0};
  settings.alpha = 1.0;
  settings.threads = 2;
  std::vector<radiantmap::RadiantMap> maps =
      radiantmap::plannedMaps(report, radiantmap::MapChoice::Both);
  radiantmap::computeMaps(report, grid, settings, maps);
  std::string csv;
  radiantmap::appendRadiantsHeader(csv);
  for (const radiantmap::RadiantMap& map : maps) {
    if (map.unmappedMeteors < 0 || map.unmappedMeteors > map.usedMeteors)
      fuzz::harnessFault("more meteors unmapped than used");
    for (const radiantmap::MapPeak& peak : map.peaks)
      if (!(peak.pValue > 0.0 && peak.pValue <= 1.0) || !std::isfinite(peak.z))
        fuzz::harnessFault("a peak's z or p is not a score");
    radiantmap::appendRadiantRows(csv, map);
  }
  expectUtf8(csv, "radiants.csv is not UTF-8");
  if (maps.empty()) return;
  std::string svg;
  radiantmap::writeRadiantChart(maps.front(), report, grid, settings, svg);
  expectUtf8(svg, "a map is not UTF-8");
  const showerchart::charttest::XmlDocument document =
      showerchart::charttest::XmlDocument::parseXml(svg);
  if (!document.ok()) fuzz::harnessFault("a map is not well-formed XML");
  if (!document.nodes("//*[local-name()='script']").empty())
    fuzz::harnessFault("a map holds a script");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  loadCatalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile("report.txt", fuzz::asText(data, size));
  record_io::resetUnitTable();
  if (!record_io::openForReading(showerid::reportUnit, "report.txt"))
    fuzz::harnessFault("cannot open the report");
  radiantmap::MappedReport report;
  try {
    radiantmap::MapWalk walk(report);
    showerid::walkReport(catalogue, walk, walk);
    walk.finish();
  } catch (const fuzz::RunEnded&) {
    fuzz::harnessFault("a report ended the run through the record layer");
  }
  record_io::resetUnitTable();
  checkReport(report);
  if (report.meteors.size() <= mappedMeteorLimit) checkMaps(report);
  return 0;
}
