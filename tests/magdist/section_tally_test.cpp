// Section tags and the rows of a section's showers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "magdist/section_tally.hpp"

namespace magdist {
namespace {

std::string text(const record_io::Text<3>& t) { return std::string(record_io::view(t)); }

// The number is written in base 24 with the lowest digit first: 577 = 1 * 576 + 0 * 24 + 1 gives
// B, A, B. The cases stand on both sides of each carry, such as 23 and 24, or 575 and 576.
TEST(SectionTag, FirstLetterRunsFastestThroughAToX) {
  struct TagCase {
    std::int32_t sectionNumber;
    const char* tag;
  };
  const TagCase cases[] = {
      {0, "AAA"},   {1, "BAA"},   {23, "XAA"},  {24, "ABA"},  {25, "BBA"},
      {47, "XBA"},  {48, "ACA"},  {575, "XXA"}, {576, "AAB"}, {577, "BAB"},
      {1151, "XXB"}, {1152, "AAC"},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(text(sectionTag(c.sectionNumber)), c.tag) << "section " << c.sectionNumber;
  }
}

// Rows count from 1, since 0 is the answer for a shower without a row. A code seen before gets its
// old row back and leaves showerCount as it was.
TEST(ShowerRow, RowsInOrderOfFirstAppearance) {
  SectionTally tally;
  startSection(tally, 0);
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("PER")), 1);
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("SPO")), 2);
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("PER")), 1);
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("CAP")), 3);
  EXPECT_EQ(tally.showerCount, 3);
  EXPECT_EQ(text(showerCode(tally, 1)), "PER");
  EXPECT_EQ(text(showerCode(tally, 2)), "SPO");
  EXPECT_EQ(text(showerCode(tally, 3)), "CAP");
}

TEST(ShowerRow, TheTwentyFirstShowerHasNoRow) {
  SectionTally tally;
  startSection(tally, 0);
  for (std::int32_t i = 0; i < maxSectionShowers; ++i) {
    // The braces build a string of three characters: AAA for i = 0, AAB for i = 1. A limit above
    // 26 would run past the letter Z.
    const std::string code{'A', 'A', static_cast<char>('A' + i)};
    EXPECT_EQ(showerRow(tally, record_io::makeText<3>(code)), i + 1);
  }
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("ZZZ")), 0);
  // Asked twice because a refused code must not be stored: neither a later call nor showerCount
  // may show a trace of it.
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("ZZZ")), 0);
  EXPECT_EQ(tally.showerCount, maxSectionShowers);
  // The showers already known keep their rows.
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("AAA")), 1);
  // T is 'A' + 19, so this code went in at i = 19 and holds row 20.
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("AAT")), 20);
}

TEST(StartSection, ClearsShowersAndCountsAndTagsTheSection) {
  SectionTally tally;
  startSection(tally, 0);
  const std::int32_t row = showerRow(tally, record_io::makeText<3>("PER"));
  countMeteor(tally, row, 1);
  countMeteor(tally, row, 50);
  countMeteor(tally, row, 50);
  EXPECT_EQ(classCount(tally, row, 50), 2);

  // The same object is started again, so anything left over from section 0 would show below.
  startSection(tally, 24);
  EXPECT_EQ(text(tally.sectionTag), "ABA");
  EXPECT_EQ(tally.showerCount, 0);
  // SPO now takes the row PER held. Resetting showerCount alone would leave PER's counts in
  // classes 1 and 50 for the loop to find.
  EXPECT_EQ(showerRow(tally, record_io::makeText<3>("SPO")), 1);
  for (std::int32_t c = 1; c <= tallyClassCount; ++c) EXPECT_EQ(classCount(tally, 1, c), 0) << c;
}

}  // namespace
}  // namespace magdist
