// Paths from UTF-8 and back, shown joined with "/".
#include "common/platform/paths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Checks the conversion between UTF-8 names and filesystem paths: there and back unchanged, joined
// with forward slashes, and as the name of a file on disk.
TEST(Paths, Utf8NamesComeBackAsTheyWent) {
  for (const std::string name : {"report.txt", "Horáček říjen 2024.txt", "grafy říjen",
                                 "Ondřejov/1995/výsledky.txt", "a b/c"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(utf8FromPath(pathFromUtf8(name)), name);
  }
}

TEST(Paths, JoinedWithASlash) {
  EXPECT_EQ(utf8FromPath(pathFromUtf8("charts") / "index.html"), "charts/index.html");
  EXPECT_EQ(utf8FromPath(pathFromUtf8("grafy říjen") / "night-001.svg"), "grafy říjen/night-001.svg");
  EXPECT_EQ(utf8FromPath(pathFromUtf8("a/b") / "c" / "d.csv"), "a/b/c/d.csv");
}

TEST(Paths, Utf8NameNamesTheFileOnDisk) {
  const fs::path folder = fs::temp_directory_path() / "platform_paths_test";
  // Clears what an interrupted earlier run may have left.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / pathFromUtf8("Horáček říjen 2024.txt");
  { std::ofstream(file) << "x"; }
  bool found = false;
  // The folder is listed instead of asking whether the path exists, because the same path object
  // would find its file even if the conversion had garbled the name.
  for (const auto& entry : fs::directory_iterator(folder))
    found = found || utf8FromPath(entry.path().filename()) == "Horáček říjen 2024.txt";
  EXPECT_TRUE(found);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
