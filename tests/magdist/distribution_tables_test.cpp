// The column ranges of the two tables and the whole-magnitude cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "magdist/distribution_tables.hpp"

namespace magdist {
namespace {

// A tally with one row per list of classes, one meteor per entry.
SectionTally tallyOf(const std::vector<std::vector<std::int32_t>>& rows) {
  SectionTally tally;
  startSection(tally, 0);
  char letter = 'A';
  for (const auto& classes : rows) {
    // Each list gets its own code, AAA, BBB and so on, and so its own row, counted from 1. An
    // empty list still makes a row; 26 lists are the most.
    const std::int32_t row = showerRow(tally, record_io::makeText<3>(std::string(3, letter++)));
    for (std::int32_t c : classes) countMeteor(tally, row, c);
  }
  return tally;
}

TEST(ColumnRange, SpansClassesTwentyToThirtyAndReachesTheClassesInUse) {
  struct RangeCase {
    const char* what;
    std::vector<std::vector<std::int32_t>> rows;
    ColumnRange range;
  };
  // Class c stands for magnitude (c - 20) / 2 and whole index k for k - 10. A half magnitude
  // widens the whole range outward: class 17 (-1.5) needs index 8 (-2), class 31 (5.5) index 16
  // (6). Class 1 (-9.5) would need index 0, but the range stops at 1.
  const RangeCase cases[] = {
      {"nothing outside 0.0 to 5.0", {{20, 25, 30}}, {20, 30, 10, 15}},
      {"a shower with no counts", {{}}, {20, 30, 10, 15}},
      {"the worked example", {{22, 22, 23, 24, 24, 24, 26}, {17, 28, 28, 31}}, {17, 31, 8, 16}},
      {"-1.5 and -0.5 in two showers", {{19}, {17}}, {17, 30, 8, 15}},
      {"6.0 and a later 5.5", {{32}, {31}}, {20, 32, 10, 16}},
      {"class 19 alone", {{19}}, {19, 30, 9, 15}},
      {"class 1 gives whole index 1", {{1}}, {1, 30, 1, 15}},
      {"class 2 gives whole index 1", {{2}}, {2, 30, 1, 15}},
      {"class 3 gives whole index 1", {{3}}, {3, 30, 1, 15}},
      {"class 50 gives the 25th column", {{50}}, {20, 50, 10, 25}},
      {"class 49", {{49}}, {20, 49, 10, 25}},
      {"both ends", {{1}, {}, {50}}, {1, 50, 1, 25}},
  };
  for (const RangeCase& c : cases) {
    const ColumnRange got = columnRange(tallyOf(c.rows));
    EXPECT_EQ(got.firstClass, c.range.firstClass) << c.what;
    EXPECT_EQ(got.lastClass, c.range.lastClass) << c.what;
    EXPECT_EQ(got.firstWhole, c.range.firstWhole) << c.what;
    EXPECT_EQ(got.lastWhole, c.range.lastWhole) << c.what;
  }
}

TEST(WholeMagnitudeValue, HalfMagnitudesCountOneHalfToEachNeighbour) {
  // Classes 23 (1.5), 24 (2.0) three times and 25 (2.5); class 1 (-9.5); class 50 (15.0).
  const SectionTally tally = tallyOf({{23, 24, 24, 24, 25}, {1}, {50}});
  struct CellCase {
    std::int32_t row, k;
    double value;
  };
  // Cell k takes class 2k in full and half of classes 2k - 1 and 2k + 1.
  const CellCase cases[] = {
      {1, 11, 0.5},  // 1.0: half of 1.5
      {1, 12, 4.0},  // 2.0: 0.5 + 3 + 0.5
      {1, 13, 0.5},  // 3.0: half of 2.5
      {1, 14, 0.0},
      {2, 1, 0.5},   // -9: only the upper half of -9.5
      {3, 25, 1.0},  // 15: class 51 above it stays empty
      {3, 24, 0.0},
  };
  for (const CellCase& c : cases) {
    // Exact comparison holds, as sums of halves this small have no rounding error in a double.
    EXPECT_EQ(wholeMagnitudeValue(tally, c.row, c.k), c.value) << "row " << c.row << " k " << c.k;
  }
}

TEST(WholeMagnitudeValue, ARowAddsUpToItsMeteors) {
  // Class 1 is left out on purpose: half of it would fall below index 1 and be missing from the
  // sum. The ten classes used here keep both halves within 1 to 25.
  const SectionTally tally = tallyOf({{2, 3, 17, 20, 21, 21, 22, 35, 49, 50}});
  double sum = 0.0;
  for (std::int32_t k = 1; k <= 25; ++k) sum += wholeMagnitudeValue(tally, 1, k);
  EXPECT_EQ(sum, 10.0);
}

}  // namespace
}  // namespace magdist
