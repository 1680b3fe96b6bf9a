// A second showerchart run into the folder of a first one: every file it writes replaces the
// older one whole (on Windows too, where a plain rename refuses an existing target), the result
// is that of a run into an empty folder, and no temporary file is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/programs/agreement/program_runs.hpp"

namespace agreement {
namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = METEOR_SOURCE_DIR;

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}

class RepeatedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("showerchart_repeated_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* file : {"roje.tab", "roje.kor", "report.txt"})
      fs::copy_file(sourceDir / "examples" / file, folder_ / file);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(RepeatedRunTest, SecondRunIntoTheSameFolderReplacesEveryFile) {
  const ProgramRun first = runProgram(folder_, SHOWERCHART_BINARY, {"-o", "charts", "report.txt"});
  ASSERT_EQ(first.status, 0) << first.err;
  const auto firstFiles = filesIn(folder_ / "charts");
  ASSERT_TRUE(firstFiles.count("associations.csv") && firstFiles.count("index.html"));

  // The second report: the same nights without the first meteor of the Perseid night.
  std::string report = readFile(folder_ / "report.txt");
  const std::size_t at = report.find("  1 214210 2.0D    14.45 43.77  4.42 34.61");
  ASSERT_NE(at, std::string::npos);
  report.erase(at, report.find('\n', at) + 1 - at);
  writeFile(folder_ / "report.txt", report);

  const ProgramRun second = runProgram(folder_, SHOWERCHART_BINARY, {"-o", "charts", "report.txt"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");
  const ProgramRun fresh = runProgram(folder_, SHOWERCHART_BINARY, {"-o", "fresh", "report.txt"});
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(second.out.substr(0, second.out.find(" -> ")), fresh.out.substr(0, fresh.out.find(" -> ")));
  EXPECT_TRUE(second.out.ends_with(" -> charts/index.html\n")) << second.out;

  const auto secondFiles = filesIn(folder_ / "charts");
  const auto freshFiles = filesIn(folder_ / "fresh");
  EXPECT_EQ(secondFiles.size(), firstFiles.size());
  for (const auto& [name, bytes] : freshFiles) {
    const auto found = secondFiles.find(name);
    ASSERT_NE(found, secondFiles.end()) << name;
    EXPECT_TRUE(found->second == bytes) << name << " is not that of a run into an empty folder";
  }
  EXPECT_NE(secondFiles.at("associations.csv"), firstFiles.at("associations.csv"));
  for (const auto& [name, bytes] : secondFiles)
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file is left: " << name;
}

}  // namespace
}  // namespace agreement
