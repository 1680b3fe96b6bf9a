// Whatever report showerid reads, showerchart reads: random bytes, NUL bytes, lines ended by
// carriage returns or line feeds alone, a report without a final line end.  Each run ends with
// exit status 0 and one summary line, and leaves a valid table (RFC 4180, 24 fields a row, UTF-8)
// whose fault rows are the meteor entries of the error log that showerid writes for the same
// report, in the same order, with the same numbers and codes; the charts and the page are UTF-8
// without the control characters XML refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/child_process.hpp"
#include "tests/reliability/report_generator.hpp"
#include "tests/reliability/showerchart_outputs.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

const std::string blockSeparator = "====================\r\n";
const std::string listSeparator = "--------------------\r\n";

std::string demoReport() { return readFile(fs::path(METEOR_SOURCE_DIR) / "examples/report.txt"); }

std::string randomBytes(Rng& rng, std::size_t count, bool lineFeeds) {
  std::string bytes(count, '\0');
  for (char& b : bytes) {
    b = static_cast<char>(rng.below(256));
    if (!lineFeeds && b == '\n') b = '\r';
  }
  return bytes;
}

std::string pureRandom(std::uint64_t seed) {
  Rng rng(seed);
  return randomBytes(rng, 200000, true);
}

// Random bytes with block and list separators at the starts of random lines: blocks open on
// random header and site lines.
std::string randomBytesBetweenSeparators(std::uint64_t seed) {
  Rng rng(seed);
  std::string report;
  for (int piece = 0; piece < 400; ++piece) {
    report += rng.percent(50) ? blockSeparator : listSeparator;
    report += randomBytes(rng, static_cast<std::size_t>(rng.below(400)), true) + "\n";
  }
  return report + blockSeparator;
}

// Nights with sound frames whose labels, sites and meteor lines are random bytes, some lines
// with digits, blanks and points only, so that some pass the checks.
std::string randomLinesInNights(std::uint64_t seed) {
  Rng rng(seed);
  std::string report;
  for (int night = 0; night < 6; ++night) {
    report += blockSeparator;
    report += "1995 08 12 13 " + randomBytes(rng, 6, false) + randomBytes(rng, rng.below(60), false) + "\r\n";
    report += night % 3 == 2 ? randomBytes(rng, 40, false) + "\r\n" : "Ondrejov N495430 E144700\r\n";
    report += listSeparator;
    for (int line = 0; line < 300; ++line) {
      if (rng.percent(50)) {
        report += randomBytes(rng, static_cast<std::size_t>(rng.below(90)), false) + "\r\n";
        continue;
      }
      std::string meteor = cleanMeteorLine(line, 21 + rng.below(3), rng.below(60), rng.below(60));
      static const char pool[] = "0123456789 .-+";
      for (int change = rng.below(4); change > 0; --change)
        meteor[static_cast<std::size_t>(rng.below(42))] = pool[rng.below(sizeof pool - 1)];
      report += meteor + "\r\n";
    }
  }
  return report + blockSeparator;
}

// A night with NUL bytes in its label, its site line and its meteor lines.
std::string nulsInANight() {
  using namespace std::string_literals;
  return blockSeparator + "1995 08 12 13 Nul\0\0\0 observer\0\r\n"s + "Ondrejov N495430 E144700\0\0\r\n"s +
         listSeparator + cleanMeteorLine(1, 21, 10, 0) + "\r\n" +  // clean
         cleanMeteorLine(2, 21, 20, 0) + "\0\0\0 remark\r\n"s +     // NULs after the data
         "   3212500 \0.0C    30.00 45.00 22.45 34.48X\r\n"s +        // NUL in the magnitude
         "   4213000 1.0C    30.00 4\0.00 22.45 34.48X\r\n"s +        // NUL in a declination
         std::string(43, '\0') + "\r\n" + blockSeparator;
}

// The demo with every line end changed to `lineEnd`.
std::string demoWithLineEnds(const std::string& lineEnd) {
  std::string report;
  for (char c : demoReport()) {
    if (c == '\r') continue;
    if (c == '\n') report += lineEnd;
    else report += c;
  }
  return report;
}

std::string withoutLastLineEnd(std::string report) {
  EXPECT_TRUE(report.ends_with("\r\n"));
  report.resize(report.size() - 2);
  return report;
}

// The demo without its closing block separator: the last meteor line is the end of the file.
std::string demoEndingInAMeteorLine() {
  std::string report = demoReport();
  EXPECT_TRUE(report.ends_with("\r\n" + blockSeparator));
  report.resize(report.size() - blockSeparator.size() - 2);
  return report;
}

enum class Rows {
  Some,    // fault rows and decided rows, whatever they are
  Any,     // any number, none too
  None,    // the header alone
  AsDemo,  // the demo's table, byte for byte
};

struct BadInput {
  const char* name;
  std::string report;
  Rows rows;
};

TEST(ShowerchartBadInput, AReportShoweridReadsGivesAValidTableWithShoweridsFaults) {
  // The demo's own table, for the reports that must read as the demo does.
  std::string demoTable;
  {
    ScratchFolder folder("chart_bad_input_demo");
    copyCatalogue(folder.path());
    writeFile(folder / "report.txt", demoReport());
    const CheckedRun demo = runShowerchartAndShowerid(folder.path(), "report.txt");
    ASSERT_EQ(demo.run.status, 0) << demo.run.errors;
    ASSERT_TRUE(demo.problems.empty()) << demo.problems.front();
    ASSERT_EQ(demo.table.faults.size(), 4u);
    demoTable = readFile(folder / "out/associations.csv");
  }

  const BadInput cases[] = {
      {"random bytes, seed 1", pureRandom(1), Rows::Any},
      {"random bytes, seed 2", pureRandom(2), Rows::Any},
      {"random bytes between separators, seed 3", randomBytesBetweenSeparators(3), Rows::Any},
      {"random lines in sound nights, seed 3", randomLinesInNights(3), Rows::Some},
      {"random lines in sound nights, seed 4", randomLinesInNights(4), Rows::Some},
      {"seeded report with mutated lines", generateReport(5, 40, 25, {15, 25, 40, 55, 70}).text, Rows::Some},
      {"a megabyte of NUL bytes", std::string(1 << 20, '\0'), Rows::None},
      {"NUL bytes in a night", nulsInANight(), Rows::Some},
      {"lines ended by carriage returns alone", demoWithLineEnds("\r"), Rows::None},
      {"lines ended by line feeds alone", demoWithLineEnds("\n"), Rows::AsDemo},
      {"no line end after the last block separator", withoutLastLineEnd(demoReport()), Rows::AsDemo},
      {"the last meteor line without a line end, no block separator", demoEndingInAMeteorLine(), Rows::AsDemo},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("chart_bad_input");
    copyCatalogue(folder.path());
    writeFile(folder / "report.txt", c.report);

    const CheckedRun checked = runShowerchartAndShowerid(folder.path(), "report.txt");
    EXPECT_EQ(checked.run.status, 0);
    EXPECT_EQ(checked.run.errors, "");
    EXPECT_TRUE(checked.run.console.ends_with(" -> out/index.html\n")) << checked.run.console;
    EXPECT_EQ(checked.run.console.find('\n'), checked.run.console.size() - 1) << "one summary line";
    for (const std::string& problem : checked.problems) ADD_FAILURE() << problem;

    const std::size_t rows = checked.table.rows.size(), faults = checked.table.faults.size();
    switch (c.rows) {
      case Rows::Some:
        EXPECT_GT(faults, 0u) << "the case gives no fault row";
        EXPECT_GT(rows, faults) << "the case gives no decided meteor";
        break;
      case Rows::Any: break;
      case Rows::None: EXPECT_EQ(rows, 0u); break;
      case Rows::AsDemo: EXPECT_TRUE(readFile(folder / "out/associations.csv") == demoTable); break;
    }
  }
}

}  // namespace
}  // namespace reliability
