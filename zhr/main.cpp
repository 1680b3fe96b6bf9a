// zhr: the Zenithal Hourly Rate of every shower from the IMO's visual data files.
//
//   zhr [options] FILE...
//
// The files (rate, session and magnitude exports of the IMO's Visual Meteor Database, in any
// order) are recognised by their headers.  Exit status: 0 done; 1 a file that cannot be read
// or written or is none of the three kinds, no rate file or no session file, a faulty
// catalogue; 2 a usage error.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/cli/command_line.hpp"
#include "common/cli/files_given_once.hpp"
#include "common/output/replaced_file.hpp"
#include "common/platform/decimal_conversion.hpp"
#include "common/platform/file_identity.hpp"
#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"
#include "common/platform/program.hpp"
#include "showerid/catalogue.hpp"
#include "zhr/input/imo_files.hpp"
#include "zhr/rates/observer_exclusion.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/output/profile_chart.hpp"
#include "zhr/rates/profiles.hpp"
#include "zhr/output/reports.hpp"

namespace {

namespace fs = std::filesystem;

// Turns the command line into one Options value, checks it, and carries it through a single pass
// from files to reports. main binds the options to fields, then reads by hand the values whose
// check needs more than one number or more than one option. run reads the observations, narrows
// them to periods, builds the profiles and passes these to the report and chart writers. Faults
// travel upwards as texts, an empty text or an empty optional meaning success, and become an exit
// status in run or main. The text of each output file is complete before the first of them is
// written.
constexpr std::string_view programName = "zhr";

// The parser writes into these fields by reference, so the object has to outlive the parse; run
// then takes it as const. An empty path or folder means that the output was not asked for, and an
// empty list of showers leaves the choice to the defaults.
struct Options {
  std::vector<std::string> files;
  std::string catalogueDir = ".";
  std::string csvPath;
  std::string svgFolder;
  std::string fitPath;        // --fit
  std::string observersPath;  // --observers
  std::vector<std::string> excludedObservers;
  zhr::SelectionLimits limits;
  zhr::ProfileSettings profile;
};

// run ends through here on each fault it finds itself, so those messages carry the program's name
// and share one exit status.
int fileFault(const std::string& message) { return meteor_cli::fileFault(programName, message); }

// Open at the lower end and closed at the upper: 1 is refused, 1.01 and 10 pass.
bool validPopulationIndex(double r) { return r > 1.0 && r <= 10.0; }

// The IMO's shower codes are capitals ("PER"): a code typed in small letters means the same.
std::string showerCode(std::string_view typed) {
  // Works on the bytes a to z alone, without the locale, so digits and the bytes of other letters
  // stay as they were: "per" gives "PER".
  std::string code(typed);
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

// For a file that is not there but whose name reads like a shower code ("zhr --shower PER SDA
// ..."), a word on how to give several showers.
std::string showerCodeHint(const std::string& path) {
  // A path that exists gets no hint, whatever its name. "SDA" has three characters and qualifies,
  // while "rate.csv" has eight and does not. The cast to unsigned char is needed because isalnum
  // is undefined for negative values, which a plain char may hold.
  if (path.size() < 3 || path.size() > 4 || platform::fileIdentity(path)) return {};
  for (const char c : path)
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  // Begins with a blank because run appends it straight to the fault's text; an empty return
  // leaves that text unchanged.
  return " (a shower code? give --shower once for each shower: --shower " + showerCode(path) + ")";
}

// --r CODE=R or --r R.
std::string addGivenR(const std::string& value, zhr::GivenPopulationIndices& given) {
  // "PER=2.2" splits into the code "PER" and the text "2.2"; without an equals sign the code stays
  // empty and the whole value is read as the number.
  const std::size_t equals = value.find('=');
  const std::string code =
      equals == std::string::npos ? std::string() : showerCode(std::string_view(value).substr(0, equals));
  const std::optional<double> r =
      platform::finiteNumber(equals == std::string::npos ? value : std::string_view(value).substr(equals + 1));
  // The last condition refuses "=2.2". Without it the empty code would pass below as an index for
  // all showers.
  if (!r || !validPopulationIndex(*r) || (equals != std::string::npos && code.empty()))
    return "--r takes R or CODE=R with R a number above 1 and at most 10: " + value;
  if (code.empty()) {
    given.forAll = *r;
  } else {
    // Assignment lets the later value win for a repeated code: "PER=2.2" followed by "per=2.5"
    // leaves 2.5, since both codes were put into capitals first.
    given.byShower[code] = *r;
  }
  return {};
}

// --fit-range FROM,TO: two numbers.
std::string setFitRange(const std::string& value, zhr::FitSettings& fit) {
  // "130,150" gives 130 and 150. Without a comma both ends stay empty, so the one test below
  // covers a missing comma as well as a faulty number.
  const std::size_t comma = value.find(',');
  const std::string_view text(value);
  const std::optional<double> from =
      comma == std::string::npos ? std::nullopt : platform::finiteNumber(text.substr(0, comma));
  const std::optional<double> to =
      comma == std::string::npos ? std::nullopt : platform::finiteNumber(text.substr(comma + 1));
  if (!from || !to) return "--fit-range takes FROM,TO, two solar longitudes in degrees: " + value;
  // Written once both ends are known, so a fault leaves the settings as they were. FROM may be
  // greater than TO: "350,10" is accepted as a range across 0 degrees.
  fit.ranged = true;
  fit.from = *from;
  fit.to = *to;
  return {};
}

// The checks that take two options together.
std::string crossCheck(const Options& options) {
  // These checks run after the parse because the options may come in any order, and a check on a
  // single option cannot see the other. The relative slack of 1e-12 keeps rounding from refusing a
  // step or a widest bin equal to the width. A width of 1 with a step of 2 is refused, and so is a
  // width of 2 with a widest bin of 1.
  const zhr::BinGrid& grid = options.profile.grid;
  if (grid.step > grid.width * (1.0 + 1e-12))
    return "the step of the bins must not exceed their width (--step at most --bin)";
  // A widest bin of 0 is passed over here, which leaves the case without --max-bin untouched.
  if (grid.maxWidth > 0.0 && grid.maxWidth < grid.width * (1.0 - 1e-12))
    return "the widest bin must not be narrower than the bins (--max-bin at least --bin)";
  if (!options.observersPath.empty() && options.fitPath.empty())
    return "--observers compares the observers with the fitted profile: give --fit too";
  return {};
}

// The steps depend on each other: the chosen codes must be set before the files are read, all
// files must be read before observers are left out, and the periods are selected from what
// remains.
int run(const Options& options) {
  zhr::ShowerChoice choice;
  choice.codes = options.profile.showers;
  zhr::Observations observations;
  for (const std::string& path : meteor_cli::filesGivenOnce(programName, options.files, std::cerr)) {
    zhr::FileKind kind{};
    // The first faulty file ends the run before any output is built. The hint helps with "--shower
    // PER SDA": the option takes one value, so SDA arrives here as a file name.
    if (const std::optional<std::string> fault = zhr::readImoFile(path, choice, observations, kind))
      return fileFault(*fault + showerCodeHint(path));
  }
  // Files are counted by kind while they are read, so their order does not matter. Rate and
  // session files are demanded; magnitude files are not, as the population index may also be given
  // with --r.
  if (observations.files[static_cast<std::size_t>(zhr::FileKind::Rate)] == 0)
    return fileFault("no rate file among the files given");
  if (observations.files[static_cast<std::size_t>(zhr::FileKind::Session)] == 0)
    return fileFault("no session file among the files given");

  // Placed before the selection so that rows of a named observer cannot reach the periods or the
  // profiles.
  zhr::excludeObservers(observations, options.excludedObservers);

  const auto catalogue = std::make_unique<showerid::Catalogue>();
  if (const auto fault = showerid::readCatalogueIn(options.catalogueDir, *catalogue, std::cerr))
    return fileFault(*fault);

  // The skip counts filled during the reading are passed on here, and the console report at the
  // end prints them, so it has to come after this step.
  const std::vector<zhr::Period> periods =
      zhr::selectPeriods(observations, *catalogue, options.limits, observations.skips);
  const std::vector<zhr::ShowerProfile> showers =
      zhr::profileShowers(observations, *catalogue, periods, options.profile);

  // Collects pairs of path and finished text. A fault found while collecting, such as a folder
  // that cannot be made, ends the run before any of these files is written.
  std::vector<meteor_output::OutputFile> outputs;
  if (!options.csvPath.empty())
    outputs.push_back({platform::pathFromUtf8(options.csvPath), zhr::csvReport(showers)});
  if (!options.fitPath.empty())
    outputs.push_back({platform::pathFromUtf8(options.fitPath), zhr::fitCsvReport(showers)});
  if (!options.observersPath.empty())
    outputs.push_back({platform::pathFromUtf8(options.observersPath), zhr::observerCsvReport(showers)});
  if (!options.svgFolder.empty()) {
    if (const auto fault = meteor_cli::makeOutputFolder(options.svgFolder)) return fileFault(*fault);
    const fs::path folder = platform::pathFromUtf8(options.svgFolder);
    // Returns without bins are passed over because the chart takes its origin from the first bin
    // and cannot be drawn without one.
    for (const zhr::ShowerProfile& shower : showers)
      for (const zhr::ReturnProfile& profile : shower.returns)
        if (!profile.bins.empty())
          outputs.push_back({folder / zhr::chartFileName(shower, profile),
                             zhr::profileChart(shower, profile)});
  }
  // No output may replace a file the run read: an IMO file or the catalogue.
  meteor_output::InputFiles inputs;
  for (const std::string& path : options.files) inputs.add(path);
  const showerid::CatalogueFiles catalogueFiles = showerid::catalogueFilesIn(options.catalogueDir);
  for (const std::string* file : {&catalogueFiles.showerFile, &catalogueFiles.correctionFile})
    inputs.add(*file);
  if (const std::string fault = meteor_output::writeAll(outputs, inputs); !fault.empty())
    return fileFault(meteor_cli::cannotWrite(fault));

  // Comes last, so a run whose files could not be written prints no report; the result of the
  // console output becomes the exit status.
  return meteor_cli::writeConsole(programName, zhr::consoleReport(showers, observations.skips));
}

}  // namespace

// Binds the options, parses, completes what the parser could not check, and starts the run. The
// variables bound below must stay alive until the parse is over, as the parser keeps references to
// them.
int main(int argc, char** argv) {
  platform::Utf8Arguments arguments(argc, argv);
  CLI::App app{"The Zenithal Hourly Rate of every shower from the IMO's visual data files "
               "(rate, session and magnitude files, recognised by their headers).",
               std::string(programName)};
  meteor_cli::addVersionFlag(app);
  Options options;
  // Kept as typed, because a value may be a bare number or CODE=R; addGivenR takes them apart
  // after the parse.
  std::vector<std::string> givenR;
  app.add_option("FILE", options.files, "The IMO's rate, session and magnitude files")
      ->required()
      ->type_name("FILE");
  // --shower and --r take one value per use, so that the files can follow them.
  app.add_option("--shower", options.profile.showers,
                 "Profile this shower; repeat it for more (--shower PER --shower GEM); default "
                 "every shower of the rate files except SPO that the catalogue knows, in the "
                 "order of their first rows")
      ->type_name("CODE")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  meteor_cli::addCatalogueOption(app, options.catalogueDir);
  app.add_option("--r", givenR,
                 "The population index: CODE=R for one shower, repeated for more "
                 "(--r PER=2.2 --r GEM=2.6), or R for all; default fitted from the magnitude "
                 "files")
      ->type_name("[CODE=]R")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // default_str sets what the help shows, not the variable: the value in force without the option
  // is the initial one of the limits, so a change of default has to be made in both places. An
  // elevation of 0 is refused, where sin(h) in the zenith correction is 0.
  app.add_option("--min-elevation", options.limits.minElevation,
                 "Lowest radiant elevation, degrees, corrected for the zenith attraction")
      ->type_name("DEG")
      ->default_str("20")
      ->check(meteor_cli::numberThat(
          [](double h) { return h > 0.0 && h <= 90.0; },
          "the lowest elevation must be a number above 0 and at most 90"));
  app.add_option("--min-lm", options.limits.minLimitingMagnitude, "Lowest limiting magnitude")
      ->type_name("LM")
      ->default_str("5.5")
      ->check(meteor_cli::anyNumber());
  app.add_option("--max-f", options.limits.maxCloudFactor, "Highest cloud factor F")
      ->type_name("F")
      ->default_str("1.25")
      ->check(meteor_cli::numberThat([](double f) { return f >= 1.0; },
                                     "the highest cloud factor must be a number of at least 1"));
  app.add_option("--gamma", options.profile.gamma,
                 "Exponent of the zenith correction sin(h)^gamma")
      ->type_name("G")
      ->default_str("1")
      ->check(meteor_cli::numberThat([](double g) { return g >= 0.0 && g <= 10.0; },
                                     "gamma must be a number from 0 to 10"));
  // The lower limit is tested first and bounds the number of bins to 360,000. A width of 0.5 gives
  // 720 bins and passes; 0.7 would give 514.3 and is refused.
  app.add_option("--bin", options.profile.grid.width,
                 "Width of the bins of solar longitude, degrees; it divides 360 into whole bins")
      ->type_name("DEG")
      ->default_str("1")
      ->check(meteor_cli::numberThat(
          [](double w) { return w >= 0.001 && zhr::BinGrid::binCount(w).has_value(); },
          "the bin width must be at least 0.001 degrees and divide 360 degrees into whole bins"));
  app.add_option("--bin-start", options.profile.grid.start,
                 "Solar longitude at which a bin begins, degrees")
      ->type_name("DEG")
      ->default_str("0")
      ->check(meteor_cli::anyNumber());
  app.add_option("--csv", options.csvPath, "Also write the bins to FILE as CSV")->type_name("FILE");
  meteor_cli::addOutputFolderOption(app, "--svg", options.svgFolder,
                                    "Also draw a chart per shower and return, zhr-CODE-YEAR.svg, "
                                    "into DIR (made when missing)");
  app.add_option("--step", options.profile.grid.step,
                 "Running bins: a bin of the width of --bin begins every DEG degrees (at most the "
                 "width; it divides 360 into whole steps); default the width")
      ->type_name("DEG")
      ->check(meteor_cli::numberThat(
          [](double s) { return zhr::BinGrid::binCount(s).has_value(); },
          "the step must divide 360 degrees into whole steps"));
  app.add_option("--min-meteors", options.profile.grid.minMeteors,
                 "Widen a bin with fewer meteors about its centre to 2, 3, ... widths until it "
                 "holds N (default 0: bins as they are)")
      ->type_name("N")
      ->check(meteor_cli::numberThat(
          [](double n) { return n >= 0.0; },
          "the fewest meteors of a bin must be a number of at least 0"));
  app.add_option("--max-bin", options.profile.grid.maxWidth,
                 "The widest a bin is widened to, degrees (default 10 times --bin); a bin short "
                 "of --min-meteors even then is left out")
      ->type_name("DEG")
      ->check(meteor_cli::numberThat(
          [](double m) { return m > 0.0 && m <= 360.0; },
          "the widest bin must be a number above 0 and at most 360"));
  app.add_option("--fit", options.fitPath,
                 "Fit ZHR = Z 10^(-B|L - Lmax|), a slope on each side, to every return's periods "
                 "by Poisson maximum likelihood, and write the parameters to FILE as CSV")
      ->type_name("FILE");
  // The validator sees the typed text before it is converted and compares it exactly, so "01" is
  // refused. An empty string returned from it means that the value is accepted.
  app.add_option("--components", options.profile.fit.components,
                 "Components of the fitted profile: 1, or 2 for a narrow peak over a broad "
                 "background (default 1)")
      ->type_name("K")
      ->check(CLI::Validator(
          [](std::string& value) {
            return value == "1" || value == "2" ? std::string()
                                                : std::string("the components must be 1 or 2");
          },
          "", "1|2"));
  std::string fitRange;
  app.add_option("--fit-range", fitRange,
                 "Fit only the periods with solar longitude in [FROM, TO], degrees (across 0 "
                 "allowed); default every period of the return")
      ->type_name("FROM,TO");
  app.add_option("--observers", options.observersPath,
                 "With --fit: every observer's meteors against the fitted profile, per shower "
                 "and return, into FILE as CSV")
      ->type_name("FILE");
  app.add_option("--exclude-observer", options.excludedObservers,
                 "Leave out this observer's rate and magnitude rows (User ID); repeat it for more "
                 "(--exclude-observer 5101 --exclude-observer 5102)")
      ->type_name("ID")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  if (const std::optional<int> status = meteor_cli::parseCommandLine(app, arguments.count(), arguments.values()))
    return *status;
  // Giving a path to --fit is what switches the fit on; there is no separate switch.
  options.profile.fit.enabled = !options.fitPath.empty();
  // The first fault is kept: the cross-check runs if the range was read without one. The user sees
  // one message, followed by the help.
  std::string fault = fitRange.empty() ? std::string() : setFitRange(fitRange, options.profile.fit);
  if (fault.empty()) fault = crossCheck(options);
  if (!fault.empty()) {
    std::cerr << programName << ": " << fault << "\n\n" << app.help();
    return meteor_cli::usageStatus;
  }
  for (const std::string& value : givenR) {
    if (const std::string fault = addGivenR(value, options.profile.givenR); !fault.empty()) {
      std::cerr << programName << ": " << fault << "\n\n" << app.help();
      return meteor_cli::usageStatus;
    }
  }
  // Drops repeated showers and keeps the order of first mention: "per", "PER", "GEM" becomes PER,
  // GEM. Comparing after the change to capitals is what makes the first two equal. An empty list
  // stays empty.
  std::vector<std::string> unique;
  for (const std::string& typed : options.profile.showers)
    if (const std::string code = showerCode(typed);
        std::find(unique.begin(), unique.end(), code) == unique.end())
      unique.push_back(code);
  options.profile.showers = unique;
  return run(options);
}
