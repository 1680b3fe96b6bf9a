// showerchart: every night of a visual meteor report on a sky chart, and every meteor's outcome
// in one CSV table.
//
//   showerchart [-o DIR] [-c CATALOGUE_DIR] REPORT
//
// Reads the report as showerid does (the same checks, meteor numbers, radiants of the night and
// association) and writes into DIR: associations.csv, night-001.svg ... and index.html.
#include <unistd.h>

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
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "showerid/units.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view programName = "showerchart";

int fileFault(const std::string& message) {
  std::cerr << programName << ": " << message << '\n';
  return meteor_cli::fileFaultStatus;
}

// Empty when `path` names a regular file that can be opened for reading; else the cause.
std::string unreadableCause(const std::string& path) {
  const int descriptor = platform::openFile(path.c_str(), platform::FileAccess::Read);
  if (descriptor < 0) return std::strerror(errno);
  const bool isFolder = platform::isFolder(descriptor);
  close(descriptor);
  return isFolder ? std::strerror(EISDIR) : std::string();
}

// The catalogue's messages are kept and shown only when it is faulty.
class KeptMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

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

// The file `name` in `folder`; the working directory's files keep their plain names.
std::string inFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return platform::utf8FromPath(platform::pathFromUtf8(folder) / name);
}

struct Options {
  std::string report;
  std::string outDir = "charts";
  std::string catalogueDir = ".";
};

int run(const Options& options) {
  const std::string& report = options.report;
  if (const std::string cause = unreadableCause(report); !cause.empty())
    return fileFault("cannot read " + report + ": " + cause);

  showerid::CatalogueFiles files;
  files.createMissing = false;
  files.showerFile = inFolder(options.catalogueDir, files.showerFile);
  files.correctionFile = inFolder(options.catalogueDir, files.correctionFile);
  for (const std::string& file : {files.showerFile, files.correctionFile})
    if (const std::string cause = unreadableCause(file); !cause.empty())
      return fileFault("cannot read " + file + ": " + cause);

  // The catalogue, loaded with showerid's checks; its messages are shown only for a fault.
  const auto catalogue = std::make_unique<showerid::Catalogue>();
  KeptMessages messages;
  if (!showerid::readCatalogue(*catalogue, files, messages)) {
    for (const std::string& line : messages.lines) std::cerr << line << '\n';
    return fileFault("the shower catalogue (" + files.showerFile + ", " + files.correctionFile +
                     ") is faulty");
  }

  if (!record_io::openExistingForReading(showerid::reportUnit, report))
    return fileFault("cannot read " + report + ": " + std::strerror(errno));

  // The output folder is made only once every input has been found usable.
  const fs::path outDir = platform::pathFromUtf8(options.outDir);
  std::error_code error;
  fs::create_directories(outDir, error);
  if (!error && !fs::is_directory(outDir, error))
    error = std::make_error_code(std::errc::not_a_directory);
  if (error) return fileFault("cannot create folder " + platform::utf8FromPath(outDir) + ": " +
                               error.message());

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
  const CLI::Validator notEmpty(
      [](std::string& value) { return value.empty() ? std::string("an empty name") : std::string(); },
      "", "not empty");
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
