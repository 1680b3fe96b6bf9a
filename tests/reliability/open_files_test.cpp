// The number of files open at once must not grow with the nights: radiantmap and showerchart
// write every chart whole and close it before the next (showerchart one per drawing thread, at
// most 16), and rename them all at the end.  Run under a limit of 40 open files, a report of
// 60 nights must still give every file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/reliability/child_process.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr int nights = 60;
constexpr rlim_t openFileLimit = 40;

std::string reportOfManyNights() {
  std::string report;
  for (int night = 0; night < nights; ++night) {
    char header[64];
    std::snprintf(header, sizeof header, "1995 08 %02d %02d Ondrejov\r\n", 1 + night % 27,
                  2 + night % 27);
    report += "====================\r\n";
    report += header;
    report += "Ondrejov N495430 E144700\r\n--------------------\r\n";
    report += "   1 214210 2.0D    14.45 43.77  4.42 34.61\r\n";
    report += "   2 220548 0.5E    87.75 62.52115.06 58.32\r\n";
  }
  return report + "====================\r\n";
}

// Runs `program` with `args` in `folder` under the limit of open files; its exit status.
int runWithFewOpenFiles(const char* program, const std::vector<std::string>& args,
                        const fs::path& folder) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const rlimit limit{openFileLimit, openFileLimit};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::close(quiet);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(OpenFiles, RadiantmapWritesSixtyNightsUnderFortyOpenFiles) {
  ScratchFolder scratch("open_files_radiantmap");
  copyCatalogue(scratch.path());
  writeFile(scratch / "report.txt", reportOfManyNights());
  EXPECT_EQ(runWithFewOpenFiles(RADIANTMAP_BINARY,
                                {"--nside", "32", "--null-maps", "9", "--threads", "1", "report.txt"},
                                scratch.path()),
            0);
  EXPECT_TRUE(fs::exists(scratch / "radiants" / "map-night-060.svg"));
  EXPECT_TRUE(fs::exists(scratch / "radiants" / "index.html"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(scratch / "radiants")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    ++files;
  }
  EXPECT_EQ(files, nights + 4);  // the night maps, map-all.svg, the CSV, the page, the list
}

TEST(OpenFiles, ShowerchartWritesSixtyNightsUnderFortyOpenFiles) {
  ScratchFolder scratch("open_files_showerchart");
  copyCatalogue(scratch.path());
  writeFile(scratch / "report.txt", reportOfManyNights());
  EXPECT_EQ(runWithFewOpenFiles(showerchartPath(), {"report.txt"}, scratch.path()), 0);
  EXPECT_TRUE(fs::exists(scratch / "charts" / "night-060.svg"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(scratch / "charts")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    ++files;
  }
  EXPECT_EQ(files, nights + 3);  // the charts, the CSV, the page, the list
}

}  // namespace
}  // namespace reliability
