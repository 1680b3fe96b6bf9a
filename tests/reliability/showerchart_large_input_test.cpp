// Very large inputs through the real showerchart: a meteor line of 100 MB, and one night of
// 100,000 meteors.  Each run ends with exit status 0, a valid table whose fault rows are the
// meteor entries of showerid's error log, and charts and a page in UTF-8.  Under the sanitizers
// the inputs are made 16 times smaller.
//
// The size of the chart of the large night, its run time and the peak memory are written to the
// test's properties (and the console) for the record: the program promises a size only for a
// night of 10,000 meteors, which the benchmark measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "common/record_io/limits.hpp"
#include "tests/reliability/child_process.hpp"
#include "tests/reliability/report_generator.hpp"
#include "tests/reliability/showerchart_outputs.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr long long megabyte = 1024 * 1024;

constexpr long long scaled(long long count) { return underSanitizer() ? count / 16 : count; }

const std::string nightStart =
    "====================\r\n"
    "1995 08 12 13 Ondrejov Perseids\r\n"
    "Ondrejov N495430 E144700\r\n"
    "--------------------\r\n";
const std::string blockSeparator = "====================\r\n";

void expectSound(const CheckedRun& checked) {
  EXPECT_EQ(checked.run.status, 0);
  EXPECT_EQ(checked.run.errors, "");
  EXPECT_TRUE(checked.run.console.ends_with(" -> out/index.html\n")) << checked.run.console;
  for (const std::string& problem : checked.problems) ADD_FAILURE() << problem;
}

TEST(ShowerchartLargeInputs, AMeteorLineOf100MegabytesReadsAsItsCutAtTheRecordLayersLimit) {
  const std::string start = cleanMeteorLine(2, 22, 15, 0) + "  remark ";
  const std::string filler(megabyte, 'x');
  const std::string head = nightStart + cleanMeteorLine(1, 21, 0, 0) + "\r\n";
  // After the long line: a clean meteor and one with minutes 60, which the error log names.
  const std::string tail = "\r\n" + cleanMeteorLine(3, 23, 0, 0) + "\r\n" +
                           cleanMeteorLine(4, 23, 60, 0) + "\r\n" + blockSeparator;

  // The same report in two folders under the same name, so that the outputs may be compared.
  ScratchFolder longFolder("chart_long_line"), cutFolder("chart_cut_line");
  for (const ScratchFolder* folder : {&longFolder, &cutFolder}) copyCatalogue(folder->path());
  {
    std::ofstream out(longFolder / "report.txt", std::ios::binary);
    out << head << start;
    for (long long i = scaled(100); i > 0; --i) out.write(filler.data(), megabyte);
    out << tail;
    ASSERT_TRUE(out.good());
  }
  writeFile(cutFolder / "report.txt",
            head + (start + filler).substr(0, record_io::overlongLineColumns) + tail);

  const CheckedRun longRun = runShowerchartAndShowerid(longFolder.path(), "report.txt");
  const CheckedRun cutRun = runShowerchartAndShowerid(cutFolder.path(), "report.txt");
  expectSound(longRun);
  expectSound(cutRun);
  ASSERT_EQ(longRun.table.rows.size(), cutRun.table.rows.size());
  EXPECT_GE(longRun.table.rows.size(), 4u) << "a row for every meteor line";
  ASSERT_EQ(longRun.table.faults.size(), 1u);
  EXPECT_EQ(longRun.table.faults[0].number, "4");
  EXPECT_EQ(longRun.run.console, cutRun.run.console);
  for (const char* name : {"associations.csv", "index.html", "night-001.svg"})
    EXPECT_TRUE(readFile(longFolder / "out" / name) == readFile(cutFolder / "out" / name)) << name << " differs";
  RecordProperty("peak_kilobytes", std::to_string(longRun.run.peakKilobytes));
}

// Meteor `number` of the large night: trails of up to 15 degrees in each coordinate anywhere
// north of declination -20, between 21h and 24h UT.
std::string largeNightMeteor(Rng& rng, int number, int of) {
  const int second = static_cast<int>(3LL * 3600 * number / of);
  const double beginRa = rng.below(36000) / 100.0, beginDec = rng.between(-2000, 8000) / 100.0;
  const double endRa = std::clamp(beginRa + rng.between(-1500, 1500) / 100.0, 0.0, 359.99);
  const double endDec = std::clamp(beginDec + rng.between(-1500, 1500) / 100.0, -89.0, 89.0);
  char line[64];
  std::snprintf(line, sizeof line, "%4d%02d%02d%02d%4.1fC   %6.2f%6.2f%6.2f%6.2f ", number % 10000,
                21 + second / 3600, second / 60 % 60, second % 60, rng.between(-10, 60) / 10.0, beginRa,
                beginDec, endRa, endDec);
  return line;
}

// Every 50th line with one fault, the four codes in turn.
std::string faultyLargeNightMeteor(int number, int faultIndex) {
  std::string line = cleanMeteorLine(number, 22, 0, 0);
  switch (faultIndex % 4) {
    case 0: line.replace(6, 2, "61"); break;      // minutes 61: CAS
    case 1: line.replace(10, 4, "1..2"); break;   // not a number: XXX
    case 2: line.replace(10, 4, " 8.0"); break;   // magnitude 8: VEL
    default: line.replace(36, 6, "-95.00"); break;  // declination -95: POS
  }
  return line;
}

TEST(ShowerchartLargeInputs, OneNightOf100000Meteors) {
  const int meteors = static_cast<int>(scaled(100000));
  ScratchFolder folder("chart_large_night");
  copyCatalogue(folder.path());
  {
    Rng rng(20240812);
    std::ofstream out(folder / "report.txt", std::ios::binary);
    out << nightStart;
    for (int n = 1; n <= meteors; ++n)
      out << (n % 50 == 0 ? faultyLargeNightMeteor(n, n / 50) : largeNightMeteor(rng, n, meteors)) << "\r\n";
    out << blockSeparator;
    ASSERT_TRUE(out.good());
  }

  const auto started = std::chrono::steady_clock::now();
  const CheckedRun checked = runShowerchartAndShowerid(folder.path(), "report.txt");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  expectSound(checked);
  EXPECT_EQ(checked.table.faults.size(), static_cast<std::size_t>(meteors / 50));
  EXPECT_GE(checked.table.rows.size(), static_cast<std::size_t>(meteors));
  EXPECT_EQ(checked.run.console.find("1 night, " + std::to_string(meteors - meteors / 50) + " meteors ("), 0u)
      << checked.run.console;

  const fs::path chart = folder / "out/night-001.svg";
  ASSERT_TRUE(fs::exists(chart));
  const auto chartBytes = fs::file_size(chart);
  RecordProperty("meteors", std::to_string(meteors));
  RecordProperty("chart_bytes", std::to_string(chartBytes));
  RecordProperty("csv_bytes", std::to_string(fs::file_size(folder / "out/associations.csv")));
  RecordProperty("peak_kilobytes", std::to_string(checked.run.peakKilobytes));
  std::cout << meteors << " meteors in one night: chart " << chartBytes << " bytes, "
            << checked.run.peakKilobytes << " kB peak, " << seconds
            << " s for showerchart and showerid\n";
}

}  // namespace
}  // namespace reliability
