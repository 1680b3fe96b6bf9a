// radiantmap: the radiants that the plotted meteors of visual reports show by themselves.
//
//   radiantmap [options] REPORT...
//
// Reads the reports as showerid does (the same checks, meteor numbers, dates and sidereal time)
// and maps, for each night and for all nights, where the meteors' trails traced back meet more
// often than the same trails turned at random; writes into DIR radiants.csv, map-*.svg and
// index.html.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/cli/command_line.hpp"
#include "common/cli/files_given_once.hpp"
#include "common/output/decimal_text.hpp"
#include "common/output/made_files.hpp"
#include "common/output/replaced_file.hpp"
#include "common/platform/console.hpp"
#include "common/platform/files.hpp"
#include "common/platform/free_memory.hpp"
#include "common/platform/paths.hpp"
#include "common/platform/program.hpp"
#include "common/record_io/record_io.hpp"
#include "radiantmap/output/index_page.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "common/cli/number_list_argument.hpp"
#include "radiantmap/output/number_text.hpp"
#include "radiantmap/output/radiant_chart.hpp"
#include "radiantmap/statistics/memory_estimate.hpp"
#include "radiantmap/statistics/radiant_maps.hpp"
#include "radiantmap/statistics/velocity_parts.hpp"
#include "radiantmap/output/radiants_table.hpp"
#include "radiantmap/grid/sky_grid.hpp"
#include "showerid/catalogue.hpp"
#include "showerid/report.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view programName = "radiantmap";
// The list of the files the last run made in the output folder (see made_files.hpp).
constexpr std::string_view madeFilesList = "radiantmap-files.txt";
// The check of --velocities uses both bounds: 11.2 itself is refused, 75 itself is taken.
constexpr double escapeVelocity = 11.2;  // km/s: a meteor is at least this fast
constexpr double fastestVelocity = 75.0;

int fileFault(const std::string& message) { return meteor_cli::fileFault(programName, message); }

// The command line as given. The lists velocities and drift stay text here, since CLI11 checks
// them as text; main turns them into numbers in settings after the parse and before run, so
// settings.velocities and settings.drift must not be read earlier.
struct Options {
  std::vector<std::string> reports;
  std::string outDir = "radiants";
  std::string catalogueDir = ".";
  std::string velocities = "20,30,40,50,60,70";
  std::string drift = "0,0";
  std::string maps = "both";
  std::optional<double> maxMemoryGigabytes;
  radiantmap::MapSettings settings;
  // The page's workers (velocity_parts.hpp): this run works out part I of N of the velocities
  // (those whose place in the list, from 0, leaves I - 1 over when divided by N) into partFile
  // and writes nothing else; or it lists the peaks from the parts fromParts.
  std::string velocityPart;
  std::string partFile;
  // Empty for a run that works out the maps itself. Never filled together with velocityPart, since
  // the two options exclude each other.
  std::vector<std::string> fromParts;
};

// Part "I/N" as its two whole numbers, 1 <= I <= N <= 1024; nothing for any other text.
std::optional<std::pair<std::int32_t, std::int32_t>> velocityPartOf(std::string_view part) {
  // Split at the first slash: 2/6 gives 2 and 6, while 1/2/3 fails because the second number, 2/3,
  // is not read to its end.
  const std::size_t slash = part.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // True only when the number takes up the whole text: a leading space or plus sign, trailing
  // letters and a value too large for 32 bits are all refused. A minus sign is read, and the range
  // test below turns it away.
  const auto whole = [](std::string_view text, std::int32_t& value) {
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && fault == std::errc() && end == text.data() + text.size();
  };
  std::int32_t index = 0, count = 0;
  // With index at least 1 and count at least index, count cannot be 0, so partVelocities may
  // divide by it.
  if (!whole(part.substr(0, slash), index) || !whole(part.substr(slash + 1), count) ||
      index < 1 || count < index || count > 1024)
    return std::nullopt;
  return std::pair{index, count};
}

// The velocities (places in the list) of part I of N.
std::vector<std::int32_t> partVelocities(std::pair<std::int32_t, std::int32_t> part,
                                         std::size_t velocities) {
  // Dealing the velocities out in turn puts each in exactly one part. Of the six default
  // velocities, part 2 of 4 takes places 1 and 5 (30 and 70 km/s), and part 8 of 8 gets an empty
  // list.
  std::vector<std::int32_t> indices;
  for (std::size_t v = 0; v < velocities; ++v)
    if (static_cast<std::int32_t>(v % static_cast<std::size_t>(part.second)) == part.first - 1)
      indices.push_back(static_cast<std::int32_t>(v));
  return indices;
}

std::string number(double value, int decimals) {
  std::string text;
  meteor_output::appendFixed(text, value, decimals);
  return text;
}

std::string velocityText(double velocity) {
  std::string text;
  radiantmap::appendVelocity(text, velocity);
  return text;
}

// One heading line for the map, then an indented line for each peak. Only a map of a single night
// looks up its label, by the first entry of map.nights, an index into report.nights.
std::string consoleLines(const radiantmap::RadiantMap& map,
                         const radiantmap::MappedReport& report) {
  std::string text = map.name;
  if (!map.allNights) {
    const radiantmap::MappedNight& night = report.nights[static_cast<std::size_t>(map.nights[0])];
    if (!night.label.empty()) text += "  " + night.label;
  }
  text += ": " + std::to_string(map.usedMeteors) +
          (map.usedMeteors == 1 ? " meteor used, " : " meteors used, ") +
          std::to_string(map.unmappedMeteors) + " unmapped, " + std::to_string(map.peaks.size()) +
          (map.peaks.size() == 1 ? " peak\n" : " peaks\n");
  for (const radiantmap::MapPeak& peak : map.peaks) {
    std::string ra;
    radiantmap::appendRightAscension(ra, peak.ra);
    text += "  " + std::to_string(peak.number) + "  RA " + ra + "  Dec " + number(peak.dec, 1) +
            "  " + velocityText(peak.velocity) + " km/s  z " + number(peak.z, 2) + "  p " +
            number(peak.pValue, 3);
    if (!peak.shower.empty())
      text += "  " + peak.shower + " (" + number(peak.showerDistance, 1) + " deg)";
    text += '\n';
  }
  return text;
}

// Decimal units, rounded to the nearest whole megabyte below 1e9 bytes: 1500000 bytes give 2 MB
// and 1499999 give 1 MB. From 1e9 on it is gigabytes with one decimal.
std::string memoryText(std::uint64_t bytes) {
  if (bytes < 1000000000) return std::to_string((bytes + 500000) / 1000000) + " MB";
  return number(static_cast<double>(bytes) / 1e9, 1) + " GB";
}

// Why the maps cannot be computed in the memory there is (the estimate against --max-memory,
// or else against the memory free now), or empty when they fit.
std::string memoryShortfall(const Options& options, const std::vector<radiantmap::RadiantMap>& maps,
                            std::size_t meteorCount) {
  const radiantmap::MapSettings& settings = options.settings;
  const std::uint64_t needed = radiantmap::estimatedMapMemory(maps, meteorCount, settings);
  std::optional<std::uint64_t> room;
  std::string whose;
  if (options.maxMemoryGigabytes) {
    // The option's upper bound of 1000000 GB makes 1e15 bytes, which fits 64 bits; a fraction of a
    // byte is dropped.
    room = static_cast<std::uint64_t>(*options.maxMemoryGigabytes * 1e9);
    whose = " allowed by --max-memory";
  } else {
    room = platform::freeMemoryBytes();
    whose = " free";
  }
  // When the platform cannot tell the free memory there is nothing to compare with, and the run
  // goes ahead. A need equal to the room still fits.
  if (!room || needed <= *room) return {};
  return "not enough memory: " + std::to_string(settings.nullMaps) + " null maps of nside " +
         std::to_string(settings.nside) + " need about " + memoryText(needed) + ", more than the " +
         memoryText(*room) + whose + "; give fewer null maps (--null-maps) or a coarser grid (--nside)";
}

// Null when no progress is wanted; callers hand the pointer on as it is. The line goes to standard
// error, which keeps standard output to the results.
std::unique_ptr<radiantmap::ProgressLine> progressLine() {
  if (!radiantmap::progressWanted()) return nullptr;
  return std::make_unique<radiantmap::ProgressLine>(std::cerr, platform::standardErrorIsTerminal());
}

// The message for an allocation that fails although memoryShortfall let the run start: the
// estimate is made beforehand and reserves nothing.
int notEnoughMemory(const radiantmap::MapSettings& settings) {
  return fileFault("not enough memory for " + std::to_string(settings.nullMaps) +
                   " null maps of nside " + std::to_string(settings.nside));
}

// The files a run reads, which nothing it writes may replace.
meteor_output::InputFiles runInputs(const Options& options) {
  // Part files are not among them: only run reads those, and it adds them itself before replacing
  // anything.
  meteor_output::InputFiles inputs;
  for (const std::string& path : options.reports) inputs.add(path);
  const showerid::CatalogueFiles catalogueFiles = showerid::catalogueFilesIn(options.catalogueDir);
  for (const std::string* file : {&catalogueFiles.showerFile, &catalogueFiles.correctionFile})
    inputs.add(*file);
  return inputs;
}

// A run of one part of the velocities: their results into the part file, nothing on the
// console and no output folder.
int workOutPart(const Options& options, const radiantmap::MappedReport& report,
                std::vector<radiantmap::RadiantMap>& maps, const radiantmap::RunShape& shape) {
  const radiantmap::MapSettings& settings = options.settings;
  if (const std::string shortfall = memoryShortfall(options, maps, report.meteors.size());
      !shortfall.empty())
    return fileFault(shortfall);
  // Declared outside the try block so that the grid, the results and the progress line are gone
  // before the file is written; after a failed allocation they are gone before the message is
  // made, too.
  std::string bytes;
  try {
    const radiantmap::SkyGrid grid(settings.nside);
    const auto progress = progressLine();
    // Needs no test: the check of --velocity-part has already refused a text that velocityPartOf
    // cannot read.
    const auto part = *velocityPartOf(options.velocityPart);
    radiantmap::VelocityResults results = radiantmap::computeVelocities(
        report, grid, settings, maps, partVelocities(part, settings.velocities.size()),
        progress.get());
    bytes = radiantmap::velocityPartBytes(results, maps, shape);
  } catch (const std::bad_alloc&) {
    return notEnoughMemory(settings);
  }
  // A list of one, since replaceAll takes a list. The bytes reach the part file in the same way as
  // the outputs of a full run, and runInputs tells replaceAll which files must stay as they are.
  std::vector<std::unique_ptr<meteor_output::ReplacedFile>> files;
  files.push_back(std::make_unique<meteor_output::ReplacedFile>(
      platform::pathFromUtf8(options.partFile)));
  files.back()->write(bytes);
  if (const std::string fault = meteor_output::replaceAll(files, runInputs(options));
      !fault.empty())
    return fileFault(meteor_cli::cannotWrite(fault));
  return 0;
}

// Goes from input to output so that a fault in the input leaves the output folder untouched: read
// the catalogue and the reports, plan the maps, gather the parts or compute, write all files,
// rename them, remove stale ones, and only then print. Returns 0, or the status of the first
// fault.
int run(Options& options) {
  for (const std::string& report : options.reports)
    if (const std::string cause = platform::unreadableCause(report); !cause.empty())
      return fileFault(meteor_cli::cannotRead(report, cause));
  // A report walked twice would add its nights and meteors twice to the same MappedReport, and
  // each trail would then meet its own copy.
  options.reports = meteor_cli::filesGivenOnce(programName, options.reports, std::cerr);

  const auto catalogue = std::make_unique<showerid::Catalogue>();
  if (const auto fault = showerid::readCatalogueIn(options.catalogueDir, *catalogue, std::cerr))
    return fileFault(*fault);

  radiantmap::MappedReport report;
  // Each report gets a MapWalk of its own, but all add to one MappedReport, so night numbers run
  // on: after a report of 3 nights the next begins with night 4. All share reportUnit, which is
  // therefore closed before the next is opened.
  for (const std::string& path : options.reports) {
    if (!record_io::openExistingForReading(showerid::reportUnit, path))
      return fileFault(meteor_cli::cannotRead(path, std::strerror(errno)));
    radiantmap::MapWalk walk(report);
    // The walk is passed twice because MapWalk is both the client that gets the nights and meteors
    // and the listener that counts faulty lines.
    const showerid::EndKind end = showerid::walkReport(*catalogue, walk, walk);
    record_io::closeUnit(showerid::reportUnit);
    if (end == showerid::EndKind::Unreadable)
      return fileFault(meteor_cli::cannotRead(path, "the report could not be read to its end"));
    // A night is ended by the opening of the next block; the last one of a report has none after
    // it and needs this call.
    walk.finish();
  }

  const radiantmap::MapSettings& settings = options.settings;
  const radiantmap::MapChoice choice = options.maps == "nights" ? radiantmap::MapChoice::Nights
                                       : options.maps == "all"  ? radiantmap::MapChoice::All
                                                                : radiantmap::MapChoice::Both;
  std::vector<radiantmap::RadiantMap> maps = radiantmap::plannedMaps(report, choice);
  const radiantmap::RunShape shape = radiantmap::runShapeOf(maps, report, settings);
  if (!options.velocityPart.empty()) return workOutPart(options, report, maps, shape);
  radiantmap::VelocityResults parts;
  if (!options.fromParts.empty()) {
    parts = radiantmap::noVelocities(maps, shape);
    for (const std::string& path : options.fromParts) {
      std::string bytes;
      if (const std::string cause = platform::readWholeFile(path, bytes); !cause.empty())
        return fileFault(meteor_cli::cannotRead(path, cause));
      if (const auto fault = radiantmap::addVelocityPart(bytes, shape, parts, maps))
        return fileFault(path + ": " + *fault);
    }
    // A forgotten part is found here, once all are added, and ends the run before the output
    // folder is made. If the default velocities were shared out as 1/3, 2/3 and 3/3, all three
    // files must be given.
    if (!radiantmap::holdsEveryVelocity(parts, maps))
      return fileFault("the parts do not hold every velocity of this run");
  } else if (const std::string shortfall = memoryShortfall(options, maps, report.meteors.size());
             !shortfall.empty()) {
    return fileFault(shortfall);
  }

  // The output folder is made only once every input has been found usable and the maps fit.
  if (const auto fault = meteor_cli::makeOutputFolder(options.outDir)) return fileFault(*fault);
  const fs::path outDir = platform::pathFromUtf8(options.outDir);

  // Held by a pointer so that it can be built inside the try block, where a failed allocation is
  // caught, and still be there for the charts below.
  std::unique_ptr<radiantmap::SkyGrid> grid;
  try {
    grid = std::make_unique<radiantmap::SkyGrid>(settings.nside);
    if (!options.fromParts.empty()) {
      radiantmap::finishMaps(report, *grid, settings, maps, parts);
    } else {
      const auto progress = progressLine();
      radiantmap::computeMaps(report, *grid, settings, maps, progress.get());
    }
  } catch (const std::bad_alloc&) {
    return notEnoughMemory(settings);
  }

  // Each file is written whole under its temporary name and closed before the next is made, so
  // that the open files do not grow with the nights; all are renamed together at the end.
  const std::vector<std::string> earlierFiles = meteor_output::readMadeFiles(outDir, madeFilesList);
  std::vector<std::unique_ptr<meteor_output::ReplacedFile>> outputs;
  std::vector<std::string> madeFiles;
  std::string text;
  // Writes what text holds at the moment of the call, so text must be finished first. The
  // made-files list leaves out its own name. After a false result the newest entry of outputs is
  // asked for the error.
  auto addFile = [&](const std::string& name) -> bool {
    outputs.push_back(std::make_unique<meteor_output::ReplacedFile>(outDir / name));
    outputs.back()->write(text);
    if (name != madeFilesList) madeFiles.push_back(name);
    return outputs.back()->complete();
  };
  radiantmap::appendRadiantsHeader(text);
  for (const radiantmap::RadiantMap& map : maps) radiantmap::appendRadiantRows(text, map);
  if (!addFile("radiants.csv")) return fileFault(meteor_cli::cannotWrite(outputs.back()->error()));
  for (const radiantmap::RadiantMap& map : maps) {
    text.clear();
    radiantmap::writeRadiantChart(map, report, *grid, settings, text);
    if (!addFile(radiantmap::radiantChartFileName(map)))
      return fileFault(meteor_cli::cannotWrite(outputs.back()->error()));
  }
  text.clear();
  radiantmap::writeIndexPage(maps, report, settings, text);
  if (!addFile("index.html")) return fileFault(meteor_cli::cannotWrite(outputs.back()->error()));
  // Comes last among the outputs because madeFiles grows with each addFile: by now it names
  // radiants.csv, every chart and index.html.
  text = meteor_output::madeFilesText(programName, madeFiles);
  if (!addFile(std::string(madeFilesList)))
    return fileFault(meteor_cli::cannotWrite(outputs.back()->error()));
  // No output may replace a report, the catalogue or a part that the run read.
  meteor_output::InputFiles inputs = runInputs(options);
  for (const std::string& path : options.fromParts) inputs.add(path);
  // Until this call the outputs stand under temporary names. When it fails, the run ends before
  // stale files are removed or results printed.
  if (const std::string fault = meteor_output::replaceAll(outputs, inputs); !fault.empty())
    return fileFault(meteor_cli::cannotWrite(fault));
  // The old list was read before replaceAll put the new one in its place, so a chart that only the
  // earlier run made, such as one of a night when this run has --maps all, can still be found.
  const std::string staleLine =
      meteor_output::staleFilesLine(meteor_output::removeStaleFiles(outDir, earlierFiles, madeFiles));

  std::size_t peaks = 0;
  for (const radiantmap::RadiantMap& map : maps) {
    std::cout << consoleLines(map, report);
    peaks += map.peaks.size();
  }
  if (!staleLine.empty())
    std::cout << staleLine << " from " << platform::utf8FromPath(outDir) << '\n';
  std::cout << maps.size() << (maps.size() == 1 ? " map, " : " maps, ") << peaks
            << (peaks == 1 ? " peak" : " peaks") << " -> "
            << platform::utf8FromPath(outDir / "index.html") << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Utf8Arguments arguments(argc, argv);
  CLI::App app{"Maps the radiants that the plotted meteors of visual reports show by themselves, "
               "with the chance that each peak is noise, and names them from the catalogue.",
               std::string(programName)};
  Options options;
  radiantmap::MapSettings& settings = options.settings;
  // hardware_concurrency may return 0 when the number is unknown, and at least one thread is
  // needed.
  const unsigned cores = std::thread::hardware_concurrency();
  settings.threads = cores == 0 ? 1 : cores;

  meteor_cli::addOutputFolderOption(
      app, "-o,--out", options.outDir,
      "folder for radiants.csv, the maps and index.html (created when missing)");
  meteor_cli::addCatalogueOption(app, options.catalogueDir);
  app.add_option("--velocities", options.velocities,
                 "velocities to map, km/s as the catalogue gives them, separated by commas")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            // The option keeps only the text: the check parses the list to judge it, and main
            // parses it again after the command line has been accepted. CLI11 takes an empty
            // return as a pass and any other text as the message.
            const auto numbers = meteor_cli::parseNumberListArgument(value);
            if (!numbers) return "not a list of numbers: " + value;
            // Written with a negation so that a NaN, for which each comparison is false, is
            // refused too.
            for (const double v : *numbers)
              if (!(v > escapeVelocity) || v > fastestVelocity)
                return "velocities must lie above 11.2 and at most 75 km/s";
            return {};
          },
          "", ""))
      ->type_name("LIST");
  app.add_option("--direction-error", settings.weights.directionError,
                 "plotting error of a trail's direction, degrees")
      ->capture_default_str()
      ->check(meteor_cli::numberWithin(0.0, meteor_cli::LowestBound::Excluded, 60.0,
                                       "the direction error must lie above 0 and at most 60"));
  app.add_option("--speed-error", settings.weights.speedError,
                 "error of a speed estimate, of its natural logarithm")
      ->capture_default_str()
      ->check(meteor_cli::numberWithin(0.0, meteor_cli::LowestBound::Excluded, 10.0,
                                       "the speed error must lie above 0 and at most 10"));
  app.add_option("--peak-radius", settings.peakRadius, "radius of a radiant's area, degrees")
      ->capture_default_str()
      ->check(meteor_cli::numberWithin(0.0, meteor_cli::LowestBound::Excluded, 45.0,
                                       "the peak radius must lie above 0 and at most 45"));
  app.add_option("--null-maps", settings.nullMaps, "number K of null maps, 1 to 9999")
      ->capture_default_str()
      ->check(CLI::Range(1, 9999).description(""))
      ->type_name("K");
  app.add_option("--seed", settings.seed, "seed of the null maps' turns, a whole number from 0")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            // Digits only: CLI11 alone would take -1 as 2^64 - 1.
            std::uint64_t seed = 0;
            const char* end = value.data() + value.size();
            // Reads the full 64-bit range: 18446744073709551615 passes, one more gives an overflow
            // fault, and 12x stops short of the end.
            const auto [stop, fault] = std::from_chars(value.data(), end, seed);
            if (value.empty() || value.front() == '-' || fault != std::errc() || stop != end)
              return "the seed must be a whole number from 0 to 18446744073709551615";
            return {};
          },
          "", ""))
      ->type_name("N");
  // Has no default value: left unset, it makes memoryShortfall measure the free memory instead.
  app.add_option("--max-memory", options.maxMemoryGigabytes,
                 "most memory the maps may take, GB (default: the memory free at the start); "
                 "a run estimated to need more is refused before it starts")
      ->check(meteor_cli::numberWithin(0.0, meteor_cli::LowestBound::Excluded, 1e6,
                                       "the memory must lie above 0 and at most 1000000 GB"))
      ->type_name("GB");
  app.add_option("--alpha", settings.alpha, "largest p of a listed peak")
      ->capture_default_str()
      ->check(meteor_cli::numberWithin(0.0, meteor_cli::LowestBound::Excluded, 1.0,
                                       "alpha must lie above 0 and at most 1"));
  app.add_option("--nside", settings.nside, "HEALPix resolution: 32, 64 or 128")
      ->capture_default_str()
      ->check(CLI::IsMember({32, 64, 128}).description(""))
      ->type_name("32|64|128");
  app.add_option("--drift", options.drift,
                 "radiant drift DRA,DDEC, degrees per degree of solar longitude")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            const auto numbers = meteor_cli::parseNumberListArgument(value);
            // Exactly two, because main reads drift[0] and drift[1] without looking at the size.
            if (!numbers || numbers->size() != 2) return "not two numbers DRA,DDEC: " + value;
            for (const double d : *numbers)
              if (std::fabs(d) > 10.0) return "a drift must lie within -10 and 10";
            return {};
          },
          "", ""))
      ->type_name("DRA,DDEC");
  app.add_option("--maps", options.maps, "maps of the nights, of all nights, or both")
      ->capture_default_str()
      ->check(CLI::IsMember({"nights", "all", "both"}).description(""))
      ->type_name("nights|all|both");
  app.add_option("--threads", settings.threads, "threads, 1 to 1024 (default: all cores)")
      ->check(CLI::Range(1u, 1024u).description(""))
      ->type_name("N");
  // The velocities shared out among processes, as the page shares them among its workers
  // (velocity_parts.hpp): the same maps and files as one run of all of them.
  const std::string sharedWork = "Velocities shared out among processes";
  auto* part = app.add_option("--velocity-part", options.velocityPart,
                              "work out only part I of N of the velocities (every N-th from the "
                              "I-th) into --part-file, and write nothing else")
                   ->group(sharedWork)
                   ->type_name("I/N")
                   ->check(CLI::Validator(
                       [](std::string& value) -> std::string {
                         if (!velocityPartOf(value))
                           return "not a part I/N with 1 <= I <= N <= 1024: " + value;
                         return {};
                       },
                       "", ""));
  auto* partFile = app.add_option("--part-file", options.partFile,
                                  "file for the part of --velocity-part")
                       ->group(sharedWork)
                       ->type_name("FILE")
                       ->check(meteor_cli::nonEmptyName());
  // Each needs the other: a part without a file would have nowhere to go, and run looks at the
  // file name only when a part is asked for.
  part->needs(partFile);
  partFile->needs(part);
  // Given once for each part file, so the paths gather in a list. It excludes --velocity-part
  // because run would return from workOutPart before reaching the parts.
  app.add_option("--from-part", options.fromParts,
                 "a part file of these reports and settings, once for every part: the maps are "
                 "not worked out again")
      ->group(sharedWork)
      ->type_name("FILE")
      ->check(meteor_cli::nonEmptyName())
      ->excludes(part);
  app.add_option("REPORT", options.reports, "observation reports")->required()->check(meteor_cli::nonEmptyName());
  meteor_cli::addVersionFlag(app);
  if (const auto status = meteor_cli::parseCommandLine(app, arguments.count(), arguments.values()))
    return *status;
  // Neither list needs a test before it is dereferenced: a given text has passed its check, and
  // the defaults are lists of the required form.
  settings.velocities = *meteor_cli::parseNumberListArgument(options.velocities);
  const std::vector<double> drift = *meteor_cli::parseNumberListArgument(options.drift);
  settings.drift = {drift[0], drift[1]};
  return run(options);
}
