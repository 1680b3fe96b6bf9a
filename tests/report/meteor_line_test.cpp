// The checks of a meteor line, in their order, with the first fault of a line deciding.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "showerid/report/meteor_line.hpp"

namespace showerid {
namespace {

ReportLine lineOf(std::string_view text) { return record_io::makeText<80>(text); }

// Column ruler for the lines below:
//        1   5    11  15  19    25    31    37    43
//        |   |     |   | | |     |     |     |     |
// "   1 21530 1.0C    30.00 45.00 22.45 34.48X"
constexpr std::string_view validLine = "   1 21530 1.0C    30.00 45.00 22.45 34.48X   ignored";

TEST(CheckMeteorLine, ReadsEveryFieldOfAValidLine) {
  const MeteorLineCheck check = checkMeteorLine(lineOf(validLine), 12);
  EXPECT_TRUE(check.faultCode.empty()) << check.faultCode;
  EXPECT_EQ(check.meteor.meteorNumber, 12);
  EXPECT_EQ(check.meteor.timeSeconds, 8130);
  EXPECT_DOUBLE_EQ(check.meteor.magnitude, 1.0);
  EXPECT_EQ(check.meteor.speed, -3);
  EXPECT_DOUBLE_EQ(check.meteor.beginRa, 30.0);
  EXPECT_DOUBLE_EQ(check.meteor.beginDec, 45.0);
  EXPECT_DOUBLE_EQ(check.meteor.endRa, 22.45);
  EXPECT_DOUBLE_EQ(check.meteor.endDec, 34.48);
  EXPECT_EQ(check.meteor.mark, 'X');
}

TEST(CheckMeteorLine, ImpliedDecimalsAndBlankFields) {
  // Magnitude "-15 " is -1.5; coordinates without a point carry two implied decimals; a line
  // that ends after the time reads 0 for every number and a blank mark.
  const MeteorLineCheck implied =
      checkMeteorLine(lineOf("    021530-15 12    3000  4500  2245  3448"), 1);
  EXPECT_TRUE(implied.faultCode.empty()) << implied.faultCode;
  EXPECT_DOUBLE_EQ(implied.meteor.magnitude, -1.5);
  EXPECT_EQ(implied.meteor.speed, 12);
  EXPECT_DOUBLE_EQ(implied.meteor.beginRa, 30.0);
  EXPECT_DOUBLE_EQ(implied.meteor.endDec, 34.48);
  EXPECT_EQ(implied.meteor.mark, ' ');

  const MeteorLineCheck blank = checkMeteorLine(lineOf("    235959"), 2);
  EXPECT_TRUE(blank.faultCode.empty()) << blank.faultCode;
  EXPECT_EQ(blank.meteor.timeSeconds, 86399);
  EXPECT_DOUBLE_EQ(blank.meteor.magnitude, 0.0);
  EXPECT_EQ(blank.meteor.speed, 0);
  EXPECT_DOUBLE_EQ(blank.meteor.beginRa, 0.0);
  EXPECT_DOUBLE_EQ(blank.meteor.endDec, 0.0);
}

TEST(CheckMeteorLine, ACommaEndsItsFieldAndShiftsTheFollowingOnes) {
  // "3," is the magnitude (one implied decimal: 0.3); the speed code then starts at column 13
  // and every later field two columns earlier than written in the table.
  const MeteorLineCheck check =
      checkMeteorLine(lineOf("   1 215303,C     3000  4500  2245  3448Y"), 1);
  EXPECT_TRUE(check.faultCode.empty()) << check.faultCode;
  EXPECT_DOUBLE_EQ(check.meteor.magnitude, 0.3);
  EXPECT_EQ(check.meteor.speed, -3);
  EXPECT_DOUBLE_EQ(check.meteor.beginRa, 30.0);
  EXPECT_DOUBLE_EQ(check.meteor.beginDec, 45.0);
  EXPECT_DOUBLE_EQ(check.meteor.endRa, 22.45);
  EXPECT_DOUBLE_EQ(check.meteor.endDec, 34.48);
  EXPECT_EQ(check.meteor.mark, 'Y');
}

TEST(CheckMeteorLine, FirstFaultGivesTheCode) {
  struct Case {
    std::string_view line;
    std::string_view faultCode;  // empty: accepted
  };
  // Ruler: "   1 21530 1.0C    30.00 45.00 22.45 34.48X"
  const Case cases[] = {
      {"   1 2160  1.0C    30.00 45.00 22.45 34.48X", "CAS"},
      {"   1 2160  x.0EX  999.00 45.00 22.45 34.48X", "CAS"},  // time before everything else
      {"   1 21530 1.xC    30.00 45.00 22.45 34.48X", "XXX"},
      {"   1 21530 1.0C    30.00 45.00 22.4x 34.48X", "XXX"},
      {"   1 21530 1.0C    30.00 45..0 22.45 34.48X", "XXX"},
      {"   1 21530 1.xC   999.00 45.00 22.45 34.48X", "XXX"},  // conversion before range
      {"   1 21530 7.0C    30.00 45.00 22.45 34.48X", ""},
      {"   1 21530 7.1C    30.00 45.00 22.45 34.48X", "VEL"},
      {"   1 21530-20.C    30.00 45.00 22.45 34.48X", ""},
      {"   1 21530-201C    30.00 45.00 22.45 34.48X", "VEL"},
      {"   1 21530 7.1EX  999.00 45.00 22.45 34.48X", "VEL"},  // magnitude before position
      {"   1 21530 1.0EX   30.00 45.00 22.45 34.48X", "VEL"},
      {"   1 21530 1.0-6   30.00 45.00 22.45 34.48X", "VEL"},
      {"   1 21530 1.0-5   30.00 45.00 22.45 34.48X", ""},
      {"   1 21530 1.0c    30.00 45.00 22.45 34.48X", "VEL"},
      {"   1 21530 1.0EX  999.00 45.00 22.45 34.48X", "VEL"},  // speed before position
      {"   1 21530 1.0C   360.00-90.00360.00 90.00X", ""},
      {"   1 21530 1.0C      .00 -0.00   .00 -0.00X", ""},
      {"   1 21530 1.0C   360.01 45.00 22.45 34.48X", "POS"},
      {"   1 21530 1.0C    30.00-90.01 22.45 34.48X", "POS"},
      {"   1 21530 1.0C    30.00 45.00 -0.01 34.48X", "POS"},
      {"   1 21530 1.0C    30.00 45.00 22.45 90.01X", "POS"},
      {"   1 21530 1.0C    -1.00 91.00 -1.00 91.00X", "POS"},
  };
  for (const Case& c : cases) {
    const MeteorLineCheck check = checkMeteorLine(lineOf(c.line), 7);
    EXPECT_EQ(check.faultCode, c.faultCode) << '"' << c.line << '"';
    EXPECT_EQ(check.meteor.meteorNumber, 7);
  }
}

}  // namespace
}  // namespace showerid
