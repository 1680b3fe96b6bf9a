#include "common/cli/command_line.hpp"

#include <iostream>
#include <string>

namespace meteor_cli {

int fileFault(std::string_view program, const std::string& message) {
  std::cerr << program << ": " << message << '\n';
  return fileFaultStatus;
}

CLI::Validator nonEmptyName() {
  return CLI::Validator(
      [](std::string& value) { return value.empty() ? std::string("an empty name") : std::string(); },
      "", "not empty");
}

void addVersionFlag(CLI::App& app) {
  app.set_version_flag("--version", app.get_name() + " " + std::string(toolsVersion));
}

std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  // The same command line on every system: CLI11 built for Windows would take an argument that
  // starts with "/" (a path such as /data/report.txt) for an option.
  app.allow_windows_style_options(false);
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
