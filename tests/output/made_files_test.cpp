// The list of the files a program made in its folder, and the removal of the files of the last
// run that this run does not make.
#include "common/output/made_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace meteor_output {
namespace {

namespace fs = std::filesystem;

// The tested folder is "charts", one level below folder_, so a test can also place files outside
// it that TearDown still removes. The process id and the test's name keep runs side by side apart.
class MadeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("meteor_made_" + std::to_string(::getpid()) + "_" + info->name());
    // An interrupted run with the same process id could have left files here.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "charts");
  }
  void TearDown() override { fs::remove_all(folder_); }
  void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  fs::path folder_;
};

// Only the first and last names survive: the carriage return goes with the line end, and a last
// line without a line feed still counts. Comments, empty lines, the list's own name and names with
// a slash, backslash or colon are dropped, as are "." and "..".
TEST_F(MadeFilesTest, ReadsOnlyPlainNamesOfTheFolder) {
  write(folder_ / "charts" / "list.txt",
        "# a comment\nnight-001.svg\r\n\n../outside.txt\n/etc/passwd\nsub/inner.svg\n"
        "..\n.\nlist.txt\nC:evil\nback\\slash\nindex.html");
  EXPECT_EQ(readMadeFiles(folder_ / "charts", "list.txt"),
            (std::vector<std::string>{"night-001.svg", "index.html"}));
}

TEST_F(MadeFilesTest, NoListNoNames) {
  EXPECT_TRUE(readMadeFiles(folder_ / "charts", "list.txt").empty());
  EXPECT_TRUE(readMadeFiles(folder_ / "no-such-folder", "list.txt").empty());
}

// The program's name passed to madeFilesText must not come back as a file name, and the order is
// kept.
TEST_F(MadeFilesTest, TextReadsBackAsItsNames) {
  const std::vector<std::string> names = {"associations.csv", "night-001.svg", "index.html"};
  write(folder_ / "charts" / "list.txt", madeFilesText("showerchart", names));
  EXPECT_EQ(readMadeFiles(folder_ / "charts", "list.txt"), names);
}

// Of the five listed names, 001 is made again, 004 is a folder and gone.svg does not exist; 002
// and the link 005 remain, hence 2 removed.
TEST_F(MadeFilesTest, RemovesOnlyTheStaleFilesThatStand) {
  const fs::path charts = folder_ / "charts";
  for (const char* name : {"night-001.svg", "night-002.svg", "night-003.svg", "mine.txt"})
    write(charts / name, "x");
  fs::create_directories(charts / "night-004.svg");  // a folder of a listed name stays
  fs::create_symlink("mine.txt", charts / "night-005.svg");
  write(folder_ / "outside.txt", "x");
  const std::size_t removed = removeStaleFiles(
      charts, {"night-001.svg", "night-002.svg", "night-004.svg", "night-005.svg", "gone.svg"},
      {"night-001.svg"});
  EXPECT_EQ(removed, 2u);
  EXPECT_TRUE(fs::exists(charts / "night-001.svg"));
  EXPECT_FALSE(fs::exists(charts / "night-002.svg"));
  EXPECT_TRUE(fs::exists(charts / "night-003.svg"));  // never listed: not ours
  EXPECT_TRUE(fs::is_directory(charts / "night-004.svg"));
  // symlink_status looks at the link itself and reports a missing path without throwing.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(charts / "night-005.svg")));
  EXPECT_TRUE(fs::exists(charts / "mine.txt"));  // the link went, not its target
  EXPECT_TRUE(fs::exists(folder_ / "outside.txt"));
}

// Zero gives an empty text; only one takes the singular.
TEST(StaleFilesLine, Counts) {
  EXPECT_EQ(staleFilesLine(0), "");
  EXPECT_EQ(staleFilesLine(1), "1 file of the last run removed");
  EXPECT_EQ(staleFilesLine(12), "12 files of the last run removed");
}

}  // namespace
}  // namespace meteor_output
