// Paths inside the programs are UTF-8 text; these turn them into paths of the file system and
// back.  A path shown to the user is joined with "/" everywhere, so that the console says the
// same on Linux and on Windows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view utf8Path);

// The path as UTF-8 text, its parts joined with "/".
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
