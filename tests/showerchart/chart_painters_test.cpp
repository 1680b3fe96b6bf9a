// The chart painters draw the same bytes whether worker threads draw the charts or, as in the
// page that has no threads, the calling thread does; and a chart that cannot be written stops
// the walk either way.
#include "showerchart/chart_painters.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "showerchart/output_fault.hpp"
#include "tests/showerchart/test_nights.hpp"

namespace showerchart {
namespace {

namespace fs = std::filesystem;

// Nights that differ in their radiants and meteors, so that each chart has its own bytes.
std::vector<Night> sampleNights() {
  std::vector<Night> nights;
  for (int i = 0; i < 7; ++i) {
    Night night = charttest::emptyNight("Night " + std::to_string(i), 300.0 + 10.0 * i, 45.0);
    night.ordinal = i + 1;
    charttest::addRadiant(night, "PER", 46.0, 57.5, 20.0);
    charttest::addRadiant(night, "CAP", 321.0, -5.0, 30.0);
    for (int k = 0; k <= i; ++k) {
      charttest::addMeteor(night, 14.0 + k, 43.0 - k, 4.0 + k, 34.0 - k, ChartOutcome::Shower, {0});
      charttest::addMeteor(night, 300.0 - k, 60.0, 290.0 - k, 55.0, ChartOutcome::Sporadic);
    }
    nights.push_back(std::move(night));
  }
  return nights;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

fs::path freshFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() /
                          ("chart-painters-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void paintAll(const fs::path& folder, unsigned workers, const std::vector<Night>& nights) {
  ChartPainters painters(folder, workers);
  for (const Night& night : nights)
    painters.paint(night, "night-" + std::to_string(night.ordinal) + ".svg");
  painters.finish();
  // The charts stand complete under their temporary names until the run commits them.
  meteor_output::CompletedFiles charts = painters.takeCharts();
  ASSERT_EQ(charts.size(), nights.size());
  for (std::size_t i = 0; i < charts.size(); ++i) {
    EXPECT_EQ(charts.target(i).filename(),
              "night-" + std::to_string(nights[i].ordinal) + ".svg");
    EXPECT_FALSE(fs::exists(charts.target(i)));
  }
  EXPECT_EQ(meteor_output::replaceAll(charts, {}, {}), "");
}

TEST(ChartPainters, TheCallingThreadDrawsTheSameBytesAsWorkers) {
  const std::vector<Night> nights = sampleNights();
  const fs::path threaded = freshFolder("threaded");
  const fs::path calling = freshFolder("calling");
  paintAll(threaded, 3, nights);
  paintAll(calling, 0, nights);
  for (const Night& night : nights) {
    const std::string name = "night-" + std::to_string(night.ordinal) + ".svg";
    const std::string drawn = readFile(calling / name);
    EXPECT_NE(drawn.find("<svg"), std::string::npos) << name;
    EXPECT_EQ(drawn, readFile(threaded / name)) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(calling), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(nights.size()));
  fs::remove_all(threaded);
  fs::remove_all(calling);
}

TEST(ChartPainters, WithoutWorkersAChartThatCannotBeWrittenStopsThePaintAtOnce) {
  const fs::path folder = freshFolder("missing");
  fs::remove_all(folder);  // the folder is gone: no chart can be written into it
  ChartPainters painters(folder, 0);
  const std::vector<Night> nights = sampleNights();
  try {
    painters.paint(nights.front(), "night-1.svg");
    FAIL() << "the first chart could not be written";
  } catch (const OutputFault& fault) {
    EXPECT_NE(std::string(fault.what()).find("cannot write"), std::string::npos) << fault.what();
    EXPECT_NE(std::string(fault.what()).find("night-1.svg"), std::string::npos) << fault.what();
  }
  EXPECT_THROW(painters.finish(), OutputFault);
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace showerchart
