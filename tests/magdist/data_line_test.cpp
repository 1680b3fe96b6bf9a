// The checks of a data line in their order, and what each passing line adds to the tally.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "magdist/data_line.hpp"

namespace magdist {
namespace {

// Builds an 80-column line. The readers count its columns from 1, and columns beyond a shorter
// text read as blanks.
InputLine lineOf(std::string_view text) { return record_io::makeText<80>(text); }

TEST(ReadShowerCode, LettersOfEitherCaseFoldedToUpperCase) {
  struct CodeCase {
    std::string_view line;
    std::int32_t column;
    std::optional<std::string> code;
  };
  // Three columns are read, whatever follows: "azAZ" gives AZA. For the same reason "@[`{" does
  // not reach its "{", which "ZZ{" tests on its own.
  const CodeCase cases[] = {
      {"PER", 1, "PER"},
      {"per", 1, "PER"},
      {"pEr", 1, "PER"},
      {"  xyz", 3, "XYZ"},
      {"azAZ", 1, "AZA"},
      {"PE1", 1, std::nullopt},
      {"P R", 1, std::nullopt},
      {"-PER", 1, std::nullopt},
      {"@[`{", 1, std::nullopt},  // the neighbours of the letter ranges
      {"ZZ{", 1, std::nullopt},
      {"", 1, std::nullopt},      // blank columns are no letters
  };
  for (const CodeCase& c : cases) {
    const std::optional<ShowerCode> got = readShowerCode(lineOf(c.line), c.column);
    // Ends the test on a mismatch, so *c.code below is read only when the case holds a code.
    ASSERT_EQ(got.has_value(), c.code.has_value()) << "'" << c.line << "' at " << c.column;
    if (got) {
      EXPECT_EQ(std::string(record_io::view(*got)), *c.code) << "'" << c.line << "'";
    }
  }
}

TEST(ReadShowerCode, CodeInTheLastColumns) {
  // 77 dashes put the code in columns 78 to 80, the last place where three letters fit.
  const std::string line = std::string(77, '-') + "abc";
  const std::optional<ShowerCode> got = readShowerCode(lineOf(line), 78);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(std::string(record_io::view(*got)), "ABC");
}

// The field has four columns: sign or tens, units, the point, tenths. "12.5" gives 100 + 20 + 5 =
// 125 and "-1.5" gives -(10 + 5) = -15; blanks count as zero.
TEST(ReadMagnitudeTenths, SignUnitsAndTenthsAroundThePoint) {
  struct MagnitudeCase {
    std::string_view field;  // starts at column 5
    std::optional<std::int32_t> tenths;
  };
  const MagnitudeCase cases[] = {
      {"-1.5", -15}, {" 2.0", 20},  {"12.5", 125}, {" 0.3", 3},   {"-9.5", -95},
      {"15.4", 154}, {"    ", 0},   {"", 0},       {"+3.5", 35},  {" 2x5", 25},  // column 3 is not read
      {"2.5 ", std::nullopt},  // one column too far left: the point is among the characters read
      {"-a.5", std::nullopt},  {" 1.x", std::nullopt}, {"--.5", std::nullopt},
  };
  for (const MagnitudeCase& c : cases) {
    // The four characters before the field make it start at column 5.
    const std::string text = "PER " + std::string(c.field);
    EXPECT_EQ(readMagnitudeTenths(lineOf(text), 5), c.tenths) << "'" << c.field << "'";
  }
}

TEST(ReadMagnitudeTenths, FieldAtTheLastColumns) {
  std::string text(76, ' ');
  text += "-1.5";
  EXPECT_EQ(readMagnitudeTenths(lineOf(text), 77), -15);
}

TEST(TallyDataLine, FaultsInTheOrderOfTheChecks) {
  // The first setting is the column of the code, the second that of the magnitude field.
  const ColumnSettings columns{1, 5};
  struct LineCase {
    std::string_view line;
    LineFault fault;
  };
  // The limits are inclusive, in tenths: -95 and 154 pass, -96 and 155 are faults.
  const LineCase cases[] = {
      {"PER  1.0", LineFault::None},
      {"P1R  1.0", LineFault::ShowerCode},
      {"P1R 2.5 ", LineFault::ShowerCode},  // the code is checked before the magnitude
      {"PER 2.5 ", LineFault::Magnitude},
      {"PER -9.6", LineFault::Magnitude},
      {"PER 15.5", LineFault::Magnitude},
      {"PER -9.5", LineFault::None},
      {"PER 15.4", LineFault::None},
  };
  for (const LineCase& c : cases) {
    // A fresh tally for each line keeps showers of earlier cases out of the result.
    SectionTally tally;
    startSection(tally, 0);
    EXPECT_EQ(tallyDataLine(lineOf(c.line), columns, tally), c.fault) << "'" << c.line << "'";
  }
}

TEST(TallyDataLine, CountsEachAcceptedMeteorInItsRowAndClass) {
  SectionTally tally;
  startSection(tally, 0);
  const ColumnSettings columns{10, 1};
  // The magnitude field in columns 1-4, the code in columns 10-12.
  EXPECT_EQ(tallyDataLine(lineOf(" 2.3     per"), columns, tally), LineFault::None);
  EXPECT_EQ(tallyDataLine(lineOf(" 2.0     PER"), columns, tally), LineFault::None);
  EXPECT_EQ(tallyDataLine(lineOf("-1.3     Spo"), columns, tally), LineFault::None);
  EXPECT_EQ(tallyDataLine(lineOf("         SPO"), columns, tally), LineFault::None);
  // "per" and "PER" share row 1, "Spo" and "SPO" row 2: codes are folded before the row is looked
  // up.
  ASSERT_EQ(tally.showerCount, 2);
  // A class spans five tenths from its lower end, so 2.0 and 2.3 both fall in class 24: (23 + 95)
  // / 5 + 1 = 24 in whole numbers.
  EXPECT_EQ(classCount(tally, 1, 24), 2);
  // Negative values go down too, not toward zero: -1.3 belongs to class 17, which starts at -1.5,
  // and not to class 18 at -1.0.
  EXPECT_EQ(classCount(tally, 2, 17), 1);
  EXPECT_EQ(classCount(tally, 2, 20), 1);  // a blank magnitude is 0.0
}

// The row is taken after the code passes and before the magnitude is judged, so a rejected line
// can still add a shower with no counts.
TEST(TallyDataLine, ANewShowerKeepsItsRowWhenItsMagnitudeIsRejected) {
  SectionTally tally;
  startSection(tally, 0);
  const ColumnSettings columns{1, 5};
  EXPECT_EQ(tallyDataLine(lineOf("CAP 2.5 "), columns, tally), LineFault::Magnitude);
  EXPECT_EQ(tallyDataLine(lineOf("PER  1.0"), columns, tally), LineFault::None);
  ASSERT_EQ(tally.showerCount, 2);
  EXPECT_EQ(std::string(record_io::view(showerCode(tally, 1))), "CAP");
  // Every class of the row is looked at, to show that the rejected magnitude was counted nowhere.
  for (std::int32_t c = 1; c <= tallyClassCount; ++c) EXPECT_EQ(classCount(tally, 1, c), 0) << c;
  EXPECT_EQ(classCount(tally, 2, 22), 1);
}

TEST(TallyDataLine, TheTwentyFirstShowerIsRefusedAndTheOthersStillCount) {
  SectionTally tally;
  startSection(tally, 0);
  const ColumnSettings columns{1, 5};
  // Fills the table with AAA, AAB and so on. The last letter must stay within A to Z, so this way
  // of making codes serves at most 26 showers.
  for (char letter = 'A'; letter < 'A' + maxSectionShowers; ++letter) {
    const std::string line = std::string("AA") + letter + "  1.0";
    ASSERT_EQ(tallyDataLine(lineOf(line), columns, tally), LineFault::None) << line;
  }
  EXPECT_EQ(tallyDataLine(lineOf("ZZZ  1.0"), columns, tally), LineFault::ShowerOverflow);
  // The magnitude is faulty as well, yet the full table is reported: the row is sought before the
  // magnitude is checked.
  EXPECT_EQ(tallyDataLine(lineOf("ZZZ 2.5 "), columns, tally), LineFault::ShowerOverflow);
  // Folds to AAA, which already has row 1, so a full table does not stop it; its class 22 then
  // holds 2.
  EXPECT_EQ(tallyDataLine(lineOf("aaa  1.0"), columns, tally), LineFault::None);
  EXPECT_EQ(classCount(tally, 1, 22), 2);
}

TEST(FaultMessage, TextsOfTheMessageLines) {
  EXPECT_EQ(faultMessage(LineFault::ShowerCode), "Nepripustny popis roje");
  EXPECT_EQ(faultMessage(LineFault::ShowerOverflow), "Prekroceni poctu roju");
  EXPECT_EQ(faultMessage(LineFault::Magnitude), "Chybne udani jasnosti");
  EXPECT_TRUE(faultMessage(LineFault::None).empty());
}

}  // namespace
}  // namespace magdist
