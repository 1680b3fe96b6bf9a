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

struct Options {
  std::string tablesPath;
  std::optional<double> limitingMagnitude;
  std::string csvPath;
  std::string svgFolder;
};

int fileFault(const std::string& message) { return meteor_cli::fileFault(programName, message); }

// The whole file, or the cause why it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path, std::string& cause) {
  const int descriptor = platform::openFile(path.c_str(), platform::FileAccess::Read);
  if (descriptor < 0) {
    cause = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      cause = std::strerror(errno);
      ::close(descriptor);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return text;
}

std::string faultText(const std::string& path, const popindex::TablesFault& fault) {
  std::string text = path + ": ";
  if (fault.line > 0) text += "line " + std::to_string(fault.line) + ": ";
  return text + fault.what;
}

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
  std::string cause;
  std::optional<std::string> text = readWholeFile(options.tablesPath, cause);
  if (!text) return fileFault(options.tablesPath + ": " + cause);
  // A table edited in Notepad comes back with a byte-order mark, or as UTF-16 ("Unicode").
  meteor_output::removeMarkOrDecode(*text);
  const popindex::TablesReading reading = popindex::readMagdistTables(*text);
  if (reading.fault) return fileFault(faultText(options.tablesPath, *reading.fault));

  const std::vector<popindex::SectionEstimates> sections =
      popindex::estimateSections(reading.sections, options.limitingMagnitude);

  if (!options.svgFolder.empty()) {
    cause = platform::makeFolders(platform::pathFromUtf8(options.svgFolder));
    if (!cause.empty()) return fileFault(options.svgFolder + ": cannot make the folder: " + cause);
  }
  const std::string writeFault = meteor_output::writeAll(outputFiles(options, sections));
  if (!writeFault.empty()) return fileFault(writeFault);

  std::cout << popindex::consoleReport(sections);
  std::cout.flush();
  if (!std::cout) return fileFault("standard output: cannot be written");
  return 0;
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
          ->check(CLI::Validator(
              [](std::string& value) {
                if (!platform::finiteNumber(value))
                  return std::string("the limiting magnitude must be a number");
                return std::string();
              },
              "", "finite number"));
  app.add_option("--csv", options.csvPath, "Also write the results to FILE as CSV")
      ->type_name("FILE");
  app.add_option("--svg", options.svgFolder,
                 "Also draw one chart per section, section-AAA.svg and so on, into DIR "
                 "(made when missing)")
      ->type_name("DIR");
  if (const std::optional<int> status = meteor_cli::parseCommandLine(app, arguments.count(), arguments.values()))
    return *status;
  if (limitOption->count() > 0) options.limitingMagnitude = givenLimit;
  return run(options);
}
