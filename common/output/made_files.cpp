/*
 * Carries the names of a program's output files from one run to the next and clears those the
 * later run does not make. The list's text is only composed here, not stored: a caller gets the
 * old names from readMadeFiles, passes them with the new ones to removeStaleFiles, and writes
 * madeFilesText itself. The old list has to be read before the new text takes its place, or the
 * earlier names are lost.
 */
#include "common/output/made_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"

namespace meteor_output {

namespace {

constexpr std::size_t longestList = std::size_t{1} << 24;  // far beyond any run's list

// A file that cannot be opened gives an empty text, and a failed read ends the loop as the end of
// the file does.
std::string wholeFile(const std::filesystem::path& path) {
  std::string text;
  const int descriptor =
      platform::openFile(platform::utf8FromPath(path).c_str(), platform::FileAccess::Read);
  if (descriptor < 0) return text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got <= 0 || text.size() > longestList) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return text;
}

bool isPlainName(std::string_view name, std::string_view listName) {
  return !name.empty() && name != "." && name != ".." && name != listName &&
         name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<std::string> readMadeFiles(const std::filesystem::path& folder,
                                       std::string_view listName) {
  const std::string text = wholeFile(folder / platform::pathFromUtf8(std::string(listName)));
  std::vector<std::string> names;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a line end still counts: `end` is npos, `line` takes all that is left
    // and the loop stops.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('#') || !isPlainName(line, listName)) continue;
    names.emplace_back(line);
  }
  return names;
}

std::string madeFilesText(std::string_view program, const std::vector<std::string>& names) {
  std::string text = "# The files " + std::string(program) +
                     " made in this folder; its next run here removes those it does not make "
                     "again.\n";
  std::size_t bytes = text.size();
  for (const std::string& name : names) bytes += name.size() + 1;
  text.reserve(bytes);  // one block, however many files
  for (const std::string& name : names) {
    text += name;
    text += '\n';
  }
  return text;
}

std::size_t removeStaleFiles(const std::filesystem::path& folder,
                             const std::vector<std::string>& earlier,
                             const std::vector<std::string>& now) {
  // A sorted copy for the binary search below; the caller's order stays.
  std::vector<std::string> kept = now;
  std::sort(kept.begin(), kept.end());
  std::size_t removed = 0;
  for (const std::string& name : earlier) {
    if (std::binary_search(kept.begin(), kept.end(), name)) continue;
    const std::filesystem::path path = folder / platform::pathFromUtf8(name);
    std::error_code error;
    // symlink_status looks at the link itself, so a link to a folder is removed as a link and its
    // folder stays.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)))
      continue;
    if (platform::removeFile(platform::utf8FromPath(path).c_str())) ++removed;
  }
  return removed;
}

std::string staleFilesLine(std::size_t removed) {
  if (removed == 0) return {};
  return std::to_string(removed) + (removed == 1 ? " file" : " files") +
         " of the last run removed";
}

}  // namespace meteor_output
