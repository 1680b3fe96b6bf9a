// The console's text, typed names, the double-click rule and the places of outputs.
// Built natively and for Windows (run under Wine), where the Windows side of each is checked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/platform/console.hpp"
#include "common/platform/file_identity.hpp"
#include "common/platform/files.hpp"
#include "common/platform/output_place.hpp"
#include "common/platform/paths.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("platform_console_" + std::to_string(::getpid()) + "_" +
                                           info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string named(std::string_view name) const {
    return utf8FromPath(folder_) + "/" + std::string(name);
  }
  static void write(const std::string& utf8Name, std::string_view bytes) {
    std::ofstream out(pathFromUtf8(utf8Name), std::ios::binary);
    out << bytes;
  }
  fs::path folder_;
};

TEST(TypedNames, QuotesAroundANameGoOnWindowsOnly) {
  struct Case {
    std::string_view typed;
    std::string_view onWindows;
  } const cases[] = {
      {"\"Horáček 2024.txt\"", "Horáček 2024.txt"},
      {"\"a\"", "a"},
      {"plain.txt", "plain.txt"},
      {"\"only at the start.txt", "\"only at the start.txt"},
      {"\"", "\""},
      {"\"\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(withoutQuotes(c.typed), onWindows ? c.onWindows : c.typed);
  }
}

TEST(DoubleClick, TheProgramAloneInAShownConsoleWaits) {
  struct Case {
    unsigned long processes;
    bool windowShown;
    bool underWine;
    bool waits;
  } const cases[] = {
      {1, true, false, true},    // a double-click on Windows
      {1, false, false, true},   // Windows Terminal's console window is not shown itself
      {2, true, false, false},   // from cmd, PowerShell or a batch file
      {3, true, false, false},
      {1, true, true, true},     // a double-click in Wine's desktop
      {1, false, true, false},   // Wine in a Linux terminal
      {2, false, true, false},
      {0, false, false, false},  // no console at all
  };
  for (const Case& c : cases)
    EXPECT_EQ(startedInOwnWindow(c.processes, c.windowShown, c.underWine), c.waits)
        << c.processes << " " << c.windowShown << " " << c.underWine;
}

TEST_F(ScratchTest, ConsoleStreamsPassTheBytesOfAFileAsTheyAre) {
  const std::string name = named("bytes.txt");
  const std::string bytes = "Hor\xc3\xa1\xc4\x8d" "ek \xff\r\nline\n";
  const int out = openFile(name.c_str(), FileAccess::WriteEmptied);
  ASSERT_GE(out, 0);
  ConsoleOutput output;
  output.attach(out);
  EXPECT_EQ(output.write(bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  close(out);
  const int in = openFile(name.c_str(), FileAccess::Read);
  ASSERT_GE(in, 0);
  ConsoleInput input;
  input.attach(in);
  char got[64];
  EXPECT_EQ(input.read(got, sizeof got), static_cast<long>(bytes.size()));
  EXPECT_EQ(std::string(got, bytes.size()), bytes);
  EXPECT_EQ(input.read(got, sizeof got), 0);
  close(in);
}

// Windows finds a file whatever the case of its name, and an output in capitals onto the report
// must be caught as the report itself.
#ifdef _WIN32
TEST_F(ScratchTest, OnWindowsANameInOtherCaseIsTheSameFile) {
  write(named("report.txt"), "x\n");
  const auto identity = fileIdentity(named("report.txt"));
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(fileIdentity(named("REPORT.TXT")), identity);
  EXPECT_EQ(fileIdentity(named("Report.Txt")), identity);
}
#endif

TEST_F(ScratchTest, AbsolutePlacesTellTwoSpellingsOfOneNewFile) {
  fs::create_directories(folder_ / "folder");
  EXPECT_EQ(absolutePlace(named("new.txt")), absolutePlace(named("folder/../new.txt")));
  EXPECT_EQ(absolutePlace(named("new.txt")), absolutePlace(named("./new.txt")));
  EXPECT_NE(absolutePlace(named("new.txt")), absolutePlace(named("folder/new.txt")));
}

}  // namespace
}  // namespace platform
