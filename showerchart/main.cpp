// showerchart: every night of a visual meteor report on a sky chart, and every meteor's outcome
// in one CSV table.
//
//   showerchart [-o DIR] [-c CATALOGUE_DIR] REPORT
//
// Reads the report as showerid does (the same checks, meteor numbers, radiants of the night and
// association) and writes into DIR: associations.csv, night-001.svg ... and index.html.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cli/command_line.hpp"
#include "common/output/replaced_file.hpp"
#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"
#include "common/platform/program.hpp"
#include "common/record_io/record_io.hpp"
#include "showerchart/chart_files.hpp"
#include "showerchart/chart_walk.hpp"
#include "showerid/catalogue.hpp"
#include "showerid/report.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view programName = "showerchart";

int fileFault(const std::string& message) { return meteor_cli::fileFault(programName, message); }

std::string plural(std::int32_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  if (count != 1) text += 's';
  return text;
}

std::string summaryOf(const showerchart::ChartTotals& totals, const fs::path& page) {
  std::string text = plural(totals.nights, "night") + ", " + plural(totals.meteors, "meteor") +
                     " (" + std::to_string(totals.showerMeteors) + " shower, " +
                     std::to_string(totals.sporadicMeteors) + " sporadic, " +
                     std::to_string(totals.belowHorizonMeteors) + " below horizon";
  if (totals.noRadiantMeteors > 0)
    text += ", " + std::to_string(totals.noRadiantMeteors) + " without active radiants";
  text += "), " + plural(totals.faultyLines, "faulty line") + " -> " + platform::utf8FromPath(page);
  return text;
}

struct Options {
  std::string report;
  std::string outDir = "charts";
  std::string catalogueDir = ".";
};

int run(const Options& options) {
  const std::string& report = options.report;
  if (const std::string cause = platform::unreadableCause(report); !cause.empty())
    return fileFault("cannot read " + report + ": " + cause);

  // The catalogue, loaded with showerid's checks; its messages are shown only for a fault.
  const auto catalogue = std::make_unique<showerid::Catalogue>();
  if (const auto fault = showerid::readCatalogueIn(options.catalogueDir, *catalogue, std::cerr))
    return fileFault(*fault);

  if (!record_io::openExistingForReading(showerid::reportUnit, report))
    return fileFault("cannot read " + report + ": " + std::strerror(errno));

  // The output folder is made only once every input has been found usable.
  const fs::path outDir = platform::pathFromUtf8(options.outDir);
  if (const std::string cause = platform::makeFolders(outDir); !cause.empty())
    return fileFault("cannot create folder " + platform::utf8FromPath(outDir) + ": " + cause);

  meteor_output::ReplacedFile csv(outDir / "associations.csv");
  meteor_output::ReplacedFile page(outDir / "index.html");
  for (const auto* file : {&csv, &page})
    if (file->failed()) return fileFault("cannot write " + file->error());

  try {
    showerchart::ChartFiles charts(outDir, page);
    showerchart::ChartWalk walk(csv, charts);
    const showerid::EndKind end = showerid::walkReport(*catalogue, walk, walk);
    if (end == showerid::EndKind::Unreadable)
      return fileFault("cannot read " + report +
                       ": the report could not be read to its end");
    walk.finish();
    charts.finish(walk.totals());
    // Both files are completed before either replaces an older one.
    for (auto* file : {&csv, &page})
      if (!file->complete()) return fileFault("cannot write " + file->error());
    for (auto* file : {&csv, &page})
      if (!file->commit()) return fileFault("cannot write " + file->error());
    std::cout << summaryOf(walk.totals(), outDir / "index.html") << '\n';
  } catch (const showerchart::OutputFault& fault) {
    return fileFault(fault.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Utf8Arguments arguments(argc, argv);
  CLI::App app{"Draws every night of a visual meteor report on a sky chart and writes every "
               "meteor's outcome to associations.csv.",
               std::string(programName)};
  Options options;
  const CLI::Validator notEmpty = meteor_cli::nonEmptyName();
  app.add_option("-o,--out", options.outDir,
                 "folder for associations.csv, the charts and index.html (created when missing)")
      ->capture_default_str()
      ->check(notEmpty);
  app.add_option("-c,--catalogue", options.catalogueDir,
                 "folder of the shower catalogue roje.tab and roje.kor")
      ->capture_default_str();
  app.add_option("REPORT", options.report, "the observation report")->required()->check(notEmpty);
  meteor_cli::addVersionFlag(app);
  if (const auto status = meteor_cli::parseCommandLine(app, arguments.count(), arguments.values())) return *status;
  return run(options);
}
