// The files a program made in its output folder, listed in a small file of its own there
// ("showerchart-files.txt", "radiantmap-files.txt"), so that its next run into the same folder
// removes those it made last time and does not make now (night-004.svg after a report of three
// nights), and only those: files are known by this list, never by a pattern of their names.
// A folder without a list (the first run, or one written before the lists) loses nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace meteor_output {

// The names that the list `listName` in `folder` holds: plain file names only (no folder part,
// not "." or "..", not the list itself), so that an edited list cannot reach beyond the folder.
// Empty when there is no list.
std::vector<std::string> readMadeFiles(const std::filesystem::path& folder,
                                       std::string_view listName);

// The list's text: a comment line naming `program`, then the names, one a line.
std::string madeFilesText(std::string_view program, const std::vector<std::string>& names);

// Removes from `folder` the files named in `earlier` but not in `now`, where such a file (or
// link) still stands; a folder of that name stays.  The number removed.
std::size_t removeStaleFiles(const std::filesystem::path& folder,
                             const std::vector<std::string>& earlier,
                             const std::vector<std::string>& now);

// "1 file of the last run removed" and so on, for the console; empty for none.
std::string staleFilesLine(std::size_t removed);

}  // namespace meteor_output
