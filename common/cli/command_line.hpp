// The command-line conventions of the charting programs, on CLI11: --help and --version print to
// the standard output and end with status 0; a usage error prints its cause and the usage to the
// standard error stream and ends with status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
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

// A number, read as parseNumberListArgument reads one member (blanks around it and a leading
// '+' allowed), for which `accepts` holds.  Else the message "not a number: VALUE", or `what`
// for a number that `accepts` refuses.
CLI::Validator numberThat(std::function<bool(double)> accepts, std::string what);

// Any number, as numberThat reads it.
CLI::Validator anyNumber();

// A number from `lowest` (included or not) to `highest` (included); else the message `what`.
enum class LowestBound { Included, Excluded };
CLI::Validator numberWithin(double lowest, LowestBound bound, double highest, std::string what);

// -c,--catalogue DIR: the folder of the shower catalogue roje.tab and roje.kor, by default the
// working directory (the folder's text as given).
CLI::Option* addCatalogueOption(CLI::App& app, std::string& folder);

// An option naming the folder the program writes into (`flags` such as "-o,--out"), not
// empty; its default, when `folder` holds one, is shown in the help.
CLI::Option* addOutputFolderOption(CLI::App& app, const std::string& flags, std::string& folder,
                                   const std::string& description);

// The one wording of each fault with a file or folder, as fileFault() shows it:
//   "cannot read FILE: CAUSE", "cannot write FILE: CAUSE", "cannot create folder DIR: CAUSE".
std::string cannotRead(std::string_view file, std::string_view cause);
// `fault` as ReplacedFile::error(), replaceAll and writeAll give it: "FILE: CAUSE".
std::string cannotWrite(std::string_view fault);
std::string cannotCreateFolder(std::string_view folder, std::string_view cause);

// Writes `text` to the standard output and flushes it: 0, or fileFaultStatus after the line
// "<program>: standard output: cannot be written" when it could not be written.
int writeConsole(std::string_view program, std::string_view text);

// Makes the output folder `utf8Folder` and the folders above it where they are missing.
// Nothing when it stands; else the fault, worded by cannotCreateFolder.
std::optional<std::string> makeOutputFolder(const std::string& utf8Folder);

// Gives `app` the --version flag, "<name> <toolsVersion>".
void addVersionFlag(CLI::App& app);

// Parses the arguments.  No value when the program goes on; otherwise the status to end with
// (after --help, --version or a usage error, whose messages are already written).
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace meteor_cli
