// Runs radiantmap's library on a report text: the report read through showerid's walk with the
// example catalogue, and the maps computed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/record_io/record_io.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/statistics/radiant_maps.hpp"
#include "radiantmap/grid/sky_grid.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "showerid/units.hpp"

namespace radiantmap::testing {

// Discards the catalogue's messages, so a failed load shows only through the result of
// readCatalogue.
class SilentMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view) override {}
};

// Loaded at the first call and shared by all later ones in the process; the reference stays valid
// until the program ends.
inline const showerid::Catalogue& exampleCatalogue() {
  static const std::unique_ptr<showerid::Catalogue> catalogue = [] {
    auto loaded = std::make_unique<showerid::Catalogue>();
    showerid::CatalogueFiles files;
    files.missingAsEmpty = false;
    files.showerFile = std::string(METEOR_SOURCE_DIR) + "/examples/roje.tab";
    files.correctionFile = std::string(METEOR_SOURCE_DIR) + "/examples/roje.kor";
    SilentMessages messages;
    // EXPECT, since ASSERT returns without a value and this lambda has to return the catalogue.
    EXPECT_TRUE(showerid::readCatalogue(*loaded, files, messages));
    return loaded;
  }();
  return *catalogue;
}

// The report read from `text` (written to a temporary file first).
inline MappedReport mappedReportOf(const std::string& text) {
  // The process id keeps test programs that run at once apart. Within one process each call uses
  // the same path, so calls must not overlap.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("radiantmap-test-" + std::to_string(getpid()) + ".txt"))
                               .string();
  {
    // The inner block closes the stream, and so writes out its buffer, before the file is opened
    // for reading. Binary mode keeps the line ends as they are in the text.
    std::ofstream file(path, std::ios::binary);
    file << text;
  }
  MappedReport report;
  EXPECT_TRUE(record_io::openExistingForReading(showerid::reportUnit, path));
  MapWalk walk(report);
  showerid::walkReport(exampleCatalogue(), walk, walk);
  record_io::closeUnit(showerid::reportUnit);
  walk.finish();
  std::remove(path.c_str());
  return report;
}

// The grid is held by pointer, so it keeps its address when a MapRun is moved.
struct MapRun {
  MappedReport report;
  std::unique_ptr<SkyGrid> grid;
  std::vector<RadiantMap> maps;
};

// The order matters: the maps are planned from the report just read, and computeMaps then works on
// those planned maps with the grid of settings.nside.
inline MapRun runMaps(const std::string& text, const MapSettings& settings,
                      MapChoice choice = MapChoice::Both) {
  MapRun run;
  run.report = mappedReportOf(text);
  run.grid = std::make_unique<SkyGrid>(settings.nside);
  run.maps = plannedMaps(run.report, choice);
  computeMaps(run.report, *run.grid, settings, run.maps);
  return run;
}

}  // namespace radiantmap::testing
