/*
 * Supplies the option checks, fault wording and exit statuses that command-line programs share.
 * The numeric checks are all built on numberThat, and file faults reach the standard error stream
 * through fileFault. Nothing here ends the program: each function hands back a status, a message
 * or an empty result, and the caller must act on it.
 */
#include "common/cli/command_line.hpp"

#include <iostream>
#include <string>
#include <utility>

#include "common/cli/number_list_argument.hpp"
#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"

namespace meteor_cli {

int fileFault(std::string_view program, const std::string& message) {
  std::cerr << program << ": " << message << '\n';
  return fileFaultStatus;
}

CLI::Validator nonEmptyName() {
  // CLI11 takes an empty string from a validator as acceptance and other text as the fault to
  // show.
  return CLI::Validator(
      [](std::string& value) { return value.empty() ? std::string("an empty name") : std::string(); },
      "", "not empty");
}

// Both arguments are moved into the closure because the validator outlives this call. `what` must
// not be empty if `accepts` can refuse a number, since an empty result would pass as valid.
CLI::Validator numberThat(std::function<bool(double)> accepts, std::string what) {
  return CLI::Validator(
      [accepts = std::move(accepts), what = std::move(what)](std::string& value) {
        const auto numbers = parseNumberListArgument(value);
        // A list is refused too: "1,2" parses to two numbers and gets the same message as "abc".
        if (!numbers || numbers->size() != 1) return "not a number: " + value;
        if (!accepts(numbers->front())) return what;
        return std::string();
      },
      "", "");
}

CLI::Validator anyNumber() {
  return numberThat([](double) { return true; }, {});
}

CLI::Validator numberWithin(double lowest, LowestBound bound, double highest, std::string what) {
  return numberThat(
      [=](double x) {
        // With lowest 0 excluded and highest 90, the value 0 is refused while 90 passes.
        const bool aboveLowest = bound == LowestBound::Included ? x >= lowest : x > lowest;
        return aboveLowest && x <= highest;
      },
      std::move(what));
}

CLI::Option* addCatalogueOption(CLI::App& app, std::string& folder) {
  return app.add_option("-c,--catalogue", folder,
                        "folder of the shower catalogue roje.tab and roje.kor")
      ->capture_default_str()
      ->type_name("DIR");
}

CLI::Option* addOutputFolderOption(CLI::App& app, const std::string& flags, std::string& folder,
                                   const std::string& description) {
  CLI::Option* option = app.add_option(flags, folder, description)->type_name("DIR");
  // The help shows the text `folder` holds now, so the caller must set its default before this
  // call.
  if (!folder.empty()) option->capture_default_str();
  return option->check(nonEmptyName());
}

std::string cannotRead(std::string_view file, std::string_view cause) {
  return "cannot read " + std::string(file) + ": " + std::string(cause);
}

std::string cannotWrite(std::string_view fault) { return "cannot write " + std::string(fault); }

std::string cannotCreateFolder(std::string_view folder, std::string_view cause) {
  return "cannot create folder " + std::string(folder) + ": " + std::string(cause);
}

int writeConsole(std::string_view program, std::string_view text) {
  std::cout << text;
  // Flushing first brings a failure of buffered output to light before the stream is tested.
  std::cout.flush();
  if (!std::cout) return fileFault(program, "standard output: cannot be written");
  return 0;
}

std::optional<std::string> makeOutputFolder(const std::string& utf8Folder) {
  const std::filesystem::path folder = platform::pathFromUtf8(utf8Folder);
  const std::string cause = platform::makeFolders(folder);
  if (cause.empty()) return std::nullopt;
  return cannotCreateFolder(platform::utf8FromPath(folder), cause);
}

void addVersionFlag(CLI::App& app) {
  // The name is read here, so `app` must already have it.
  app.set_version_flag("--version", app.get_name() + " " + std::string(toolsVersion));
}

// Callers must test whether a value is present, not whether it is zero: 0 means stop after help or
// version.
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  // The same command line on every system: CLI11 built for Windows would take an argument that
  // starts with "/" (a path such as /data/report.txt) for an option.
  app.allow_windows_style_options(false);
  // The help and version exceptions derive from ParseError, so their handlers must precede it;
  // otherwise --help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << app.get_name() << ": " << error.what() << "\n\n" << app.help();
    return usageStatus;
  }
  return std::nullopt;
}

}  // namespace meteor_cli
