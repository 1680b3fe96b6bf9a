// The command-line conventions of the charting programs, on CLI11: --help and --version print to
// the standard output and end with status 0; a usage error prints its cause and the usage to the
// standard error stream and ends with status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "common/cli/tools_version.hpp"

namespace meteor_cli {

// Status for a file that cannot be read or written, or an input that cannot be used.
inline constexpr int fileFaultStatus = 1;
inline constexpr int usageStatus = 2;

// Writes "<program>: <message>" as one line to the standard error stream; fileFaultStatus.
int fileFault(std::string_view program, const std::string& message);

// Refuses an empty text where a file or folder name is due ("an empty name").
CLI::Validator nonEmptyName();

// Gives `app` the --version flag, "<name> <toolsVersion>".
void addVersionFlag(CLI::App& app);

// Parses the arguments.  No value when the program goes on; otherwise the status to end with
// (after --help, --version or a usage error, whose messages are already written).
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace meteor_cli
