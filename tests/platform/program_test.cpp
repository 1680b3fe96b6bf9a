// The program's name in messages and its arguments in UTF-8.
#include "common/platform/program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform {
namespace {

#ifdef _WIN32
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

TEST(ProgramName, TableOfInvocations) {
  struct Case {
    std::string_view invokedAs;
    std::string_view onLinux;
    std::string_view onWindowsToo;
  } const cases[] = {
      {"showerid", "showerid", "showerid"},
      {"./showerid", "showerid", "showerid"},
      {"/usr/local/bin/magdist", "magdist", "magdist"},
      {"build/release/showerid/showerid", "showerid", "showerid"},
      {"", "", ""},
      {"dir/", "", ""},
      // Windows: the name after the last "\" too, without ".exe" in any case.
      {"C:\\meteors\\showerid.exe", "C:\\meteors\\showerid.exe", "showerid"},
      {"..\\magdist.EXE", "..\\magdist.EXE", "magdist"},
      {"Z:\\tmp/popindex.exe", "popindex.exe", "popindex"},
      {"showerchart.exe", "showerchart.exe", "showerchart"},
      {".exe", ".exe", ".exe"},
      {"tool.exe.txt", "tool.exe.txt", "tool.exe.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invokedAs);
    EXPECT_EQ(programName(c.invokedAs), onWindows ? c.onWindowsToo : c.onLinux);
  }
}

TEST(Utf8Arguments, GivesTheArgumentsInUtf8) {
  // On Linux argv as given; on Windows the process's own wide command line, whose first
  // argument is this test program.
  char program[] = "platform_tests";
  char report[] = "Horáček říjen 2024.txt";
  char empty[] = "";
  char* argv[] = {program, report, empty, nullptr};
  Utf8Arguments arguments(3, argv);
  ASSERT_GE(arguments.count(), 1);
  EXPECT_EQ(arguments.values()[arguments.count()], nullptr);
  if (!onWindows) {
    ASSERT_EQ(arguments.count(), 3);
    EXPECT_STREQ(arguments.values()[0], "platform_tests");
    EXPECT_STREQ(arguments.values()[1], "Horáček říjen 2024.txt");
    EXPECT_STREQ(arguments.values()[2], "");
  } else {
    EXPECT_NE(std::string(arguments.values()[0]).find("platform_tests"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform
