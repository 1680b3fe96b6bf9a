// popindex: the population index r of every shower in the tables magdist wrote, with its
// standard error, on the console and optionally as CSV and as one SVG chart per section.
//
//   popindex [--lm L] [--csv FILE] [--svg DIR] TABLES
//
// Exit status: 0 done; 1 a file that cannot be read or written, or that is not magdist's
// tables; 2 a usage error.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/cli/command_line.hpp"
#include "common/platform/decimal_conversion.hpp"
#include "common/output/replaced_file.hpp"
#include "common/output/utf16_text.hpp"
#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"
#include "common/platform/program.hpp"
#include "popindex/console_report.hpp"
#include "popindex/csv_report.hpp"
#include "popindex/magdist_tables.hpp"
#include "popindex/section_chart.hpp"
#include "popindex/shower_estimate.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view programName = "popindex";

// An empty csvPath or svgFolder means that this output was not asked for. The limit is an optional
// because 0 is a value a user may give.
struct Options {
  std::string tablesPath;
  std::optional<double> limitingMagnitude;
  std::string csvPath;
  std::string svgFolder;
};

int fileFault(const std::string& message) { return meteor_cli::fileFault(programName, message); }

std::string faultText(const std::string& path, const popindex::TablesFault& fault) {
  std::string text = path + ": ";
  if (fault.line > 0) text += "line " + std::to_string(fault.line) + ": ";
  return text + fault.what;
}

// Builds the full contents of each output file in memory and writes nothing itself. The CSV comes
// first when asked for, then the charts in section order; with neither option the list is empty.
std::vector<meteor_output::OutputFile> outputFiles(
    const Options& options, const std::vector<popindex::SectionEstimates>& sections) {
  std::vector<meteor_output::OutputFile> files;
  if (!options.csvPath.empty())
    files.push_back({platform::pathFromUtf8(options.csvPath), popindex::csvReport(sections)});
  if (options.svgFolder.empty()) return files;
  for (const popindex::SectionEstimates& section : sections) {
    if (section.section->showers.empty()) continue;  // no tables, no tag: nothing to draw
    files.push_back({platform::pathFromUtf8(options.svgFolder) / popindex::chartFileName(section),
                     popindex::sectionChart(section)});
  }
  return files;
}

int run(const Options& options) {
  std::string text;
  if (const std::string cause = platform::readWholeFile(options.tablesPath, text); !cause.empty())
    return fileFault(meteor_cli::cannotRead(options.tablesPath, cause));
  // A table edited in Notepad comes back with a byte-order mark, or as UTF-16 ("Unicode").
  meteor_output::removeMarkOrDecode(text);
  const popindex::TablesReading reading = popindex::readMagdistTables(text);
  if (reading.fault) return fileFault(faultText(options.tablesPath, *reading.fault));

  const std::vector<popindex::SectionEstimates> sections =
      popindex::estimateSections(reading.sections, options.limitingMagnitude);

  // The folders of the outputs are made when missing, and taken away again when the run fails.
  std::vector<fs::path> madeFolders;
  const fs::path csvFolder = platform::pathFromUtf8(options.csvPath).parent_path();
  for (const fs::path& folder : {csvFolder, platform::pathFromUtf8(options.svgFolder)}) {
    if (folder.empty()) continue;
    const std::string cause = platform::makeFoldersNoting(folder, madeFolders);
    if (cause.empty()) continue;
    platform::removeMadeFolders(madeFolders);
    return fileFault(meteor_cli::cannotCreateFolder(platform::utf8FromPath(folder), cause));
  }
  meteor_output::InputFiles inputs;  // the table file, which no output may replace
  inputs.add(options.tablesPath);
  const std::string writeFault = meteor_output::writeAll(outputFiles(options, sections), inputs);
  if (!writeFault.empty()) {
    platform::removeMadeFolders(madeFolders);
    return fileFault(meteor_cli::cannotWrite(writeFault));
  }

  return meteor_cli::writeConsole(programName, popindex::consoleReport(sections));
}

}  // namespace

int main(int argc, char** argv) {
  platform::Utf8Arguments arguments(argc, argv);
  CLI::App app{"The population index r of every shower in the tables magdist wrote, with its error.",
               std::string(programName)};
  meteor_cli::addVersionFlag(app);
  Options options;
  double givenLimit = 0.0;
  app.add_option("TABLES", options.tablesPath, "The table file magdist wrote")
      ->required()
      ->type_name("FILE");
  CLI::Option* limitOption =
      app.add_option("--lm", givenLimit,
                     "Limiting magnitude of the sections whose title line names none")
          ->type_name("L")
          ->check(meteor_cli::anyNumber());
  app.add_option("--csv", options.csvPath,
                 "Also write the results to FILE as CSV (its folder is made when missing)")
      ->type_name("FILE");
  meteor_cli::addOutputFolderOption(app, "--svg", options.svgFolder,
                                    "Also draw one chart per section, section-AAA.svg and so on, "
                                    "into DIR (made when missing)");
  if (const std::optional<int> status = meteor_cli::parseCommandLine(app, arguments.count(), arguments.values()))
    return *status;
  if (limitOption->count() > 0) options.limitingMagnitude = givenLimit;
  return run(options);
}
