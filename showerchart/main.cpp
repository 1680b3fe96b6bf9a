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
#include "common/output/made_files.hpp"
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
// The list of the files the last run made in the output folder (see made_files.hpp).
constexpr std::string_view madeFilesList = "showerchart-files.txt";

// Returns the exit status, so that run() can report a fault and leave in one statement.
int fileFault(const std::string& message) { return meteor_cli::fileFault(programName, message); }

std::string plural(std::int32_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  // Just adds an "s", so it suits regular words only; zero takes the plural too: "0 nights", "1
  // night", "2 nights".
  if (count != 1) text += 's';
  return text;
}

// Two nights with one shower meteor give "2 nights, 1 meteor (1 shower, 0 sporadic, 0 below
// horizon), 0 faulty lines -> " and the path of the page.
std::string summaryOf(const showerchart::ChartTotals& totals, const fs::path& page) {
  std::string text = plural(totals.nights, "night") + ", " + plural(totals.meteors, "meteor") +
                     " (" + std::to_string(totals.showerMeteors) + " shower, " +
                     std::to_string(totals.sporadicMeteors) + " sporadic, " +
                     std::to_string(totals.belowHorizonMeteors) + " below horizon";
  // Named only when there are such meteors; without this part the three figures before it already
  // add up to the meteor count.
  if (totals.noRadiantMeteors > 0)
    text += ", " + std::to_string(totals.noRadiantMeteors) + " without active radiants";
  text += "), " + plural(totals.faultyLines, "faulty line") + " -> " + platform::utf8FromPath(page);
  return text;
}

// The initial values are the defaults of the command line: main() binds these members to its
// options, and the help text reads the defaults from them.
struct Options {
  std::string report;
  std::string outDir = "charts";
  std::string catalogueDir = ".";
};

// The report and the catalogue: no output of the run may replace them.
meteor_output::InputFiles inputFiles(const Options& options) {
  meteor_output::InputFiles inputs;
  inputs.add(options.report);
  const showerid::CatalogueFiles catalogueFiles = showerid::catalogueFilesIn(options.catalogueDir);
  for (const std::string* file : {&catalogueFiles.showerFile, &catalogueFiles.correctionFile})
    inputs.add(*file);
  return inputs;
}

int run(const Options& options) {
  const std::string& report = options.report;
  if (const std::string cause = platform::unreadableCause(report); !cause.empty())
    return fileFault(meteor_cli::cannotRead(report, cause));

  // The catalogue, loaded with showerid's checks; its messages are shown only for a fault.
  const auto catalogue = std::make_unique<showerid::Catalogue>();
  if (const auto fault = showerid::readCatalogueIn(options.catalogueDir, *catalogue, std::cerr))
    return fileFault(*fault);

  if (!record_io::openExistingForReading(showerid::reportUnit, report))
    return fileFault(meteor_cli::cannotRead(report, std::strerror(errno)));

  // The output folder is made only once every input has been found usable.
  if (const auto fault = meteor_cli::makeOutputFolder(options.outDir)) return fileFault(*fault);
  const fs::path outDir = platform::pathFromUtf8(options.outDir);

  const std::vector<std::string> earlierFiles = meteor_output::readMadeFiles(outDir, madeFilesList);
  auto csv = std::make_unique<meteor_output::ReplacedFile>(outDir / "associations.csv");
  auto page = std::make_unique<meteor_output::ReplacedFile>(outDir / "index.html");
  for (const auto* file : {csv.get(), page.get()})
    if (file->failed()) return fileFault(meteor_cli::cannotWrite(file->error()));

  try {
    showerchart::ChartFiles charts(outDir, *page);
    showerchart::ChartWalk walk(*csv, charts);
    const showerid::EndKind end = showerid::walkReport(*catalogue, walk, walk);
    if (end == showerid::EndKind::Unreadable)
      return fileFault(meteor_cli::cannotRead(report, "the report could not be read to its end"));
    walk.finish();
    charts.finish(walk.totals());
    // Every file is completed before any replaces an older one: the charts, the table, the page
    // and the list of the files made.
    meteor_output::CompletedFiles drawn = charts.takeCharts();
    std::vector<std::string> madeFiles;
    madeFiles.reserve(drawn.size() + 2);
    madeFiles.emplace_back("associations.csv");
    for (std::size_t i = 0; i < drawn.size(); ++i)
      madeFiles.push_back(platform::utf8FromPath(drawn.target(i).filename()));
    madeFiles.emplace_back("index.html");
    std::vector<std::unique_ptr<meteor_output::ReplacedFile>> files;
    files.push_back(std::move(csv));
    files.push_back(std::move(page));
    files.push_back(std::make_unique<meteor_output::ReplacedFile>(outDir / madeFilesList));
    files.back()->write(meteor_output::madeFilesText(programName, madeFiles));
    if (const std::string fault = meteor_output::replaceAll(drawn, files, inputFiles(options));
        !fault.empty())
      return fileFault(meteor_cli::cannotWrite(fault));
    const std::size_t removed = meteor_output::removeStaleFiles(outDir, earlierFiles, madeFiles);
    if (removed > 0)
      std::cout << meteor_output::staleFilesLine(removed) << " from "
                << platform::utf8FromPath(outDir) << '\n';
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
  meteor_cli::addOutputFolderOption(
      app, "-o,--out", options.outDir,
      "folder for associations.csv, the charts and index.html (created when missing)");
  meteor_cli::addCatalogueOption(app, options.catalogueDir);
  app.add_option("REPORT", options.report, "the observation report")
      ->required()
      ->check(meteor_cli::nonEmptyName());
  meteor_cli::addVersionFlag(app);
  if (const auto status = meteor_cli::parseCommandLine(app, arguments.count(), arguments.values())) return *status;
  return run(options);
}
