// The texts of the chart and the page: times, positions, class names from shower codes, and
// labels shortened without cutting a character.
#include "showerchart/chart_text.hpp"

#include <gtest/gtest.h>

#include "tests/showerchart/test_nights.hpp"

namespace showerchart {
namespace {

// Pins down the exact bytes that the chart's text helpers write. The helpers append to a string
// the caller owns, so the table tests start each case with an empty one. Times are seconds of the
// day: 7801 is 2 * 3600 + 10 * 60 + 1, hence 02:10:01.
TEST(ChartText, WritesUtTimes) {
  struct Case {
    std::int32_t seconds;
    const char* text;
  } const cases[] = {{0, "00:00:00"}, {7801, "02:10:01"}, {78130, "21:42:10"}, {86399, "23:59:59"}};
  for (const Case& c : cases) {
    std::string out;
    appendUtTime(out, c.seconds);
    EXPECT_EQ(out, c.text);
  }
}

TEST(ChartText, SpansTheNightFromItsFirstToItsLastMeteor) {
  Night night = charttest::emptyNight("x", 335.0, 49.9);
  std::string out;
  // A night without meteors appends nothing, not even the unit. The string is used again below and
  // must still be empty then.
  appendUtSpan(out, night);
  EXPECT_EQ(out, "");
  charttest::addMeteor(night, 10.0, 10.0, 12.0, 12.0, ChartOutcome::Sporadic).timeSeconds = 23 * 3600;
  charttest::addMeteor(night, 10.0, 10.0, 12.0, 12.0, ChartOutcome::Sporadic).timeSeconds = 2 * 3600 + 5;
  appendUtSpan(out, night);
  EXPECT_EQ(out, "23:00:00\xE2\x80\x93" "02:00:05 UT");  // past midnight, as in the report
}

TEST(ChartText, WritesTheStationPositionWithItsHemispheres) {
  struct Case {
    std::optional<showerid::StationDegrees> position;
    const char* text;
  } const cases[] = {
      {showerid::StationDegrees{49.91, 14.7811}, "49.9100\xC2\xB0 N, 14.7811\xC2\xB0 E"},
      {showerid::StationDegrees{-33.5, -70.25}, "33.5000\xC2\xB0 S, 70.2500\xC2\xB0 W"},
      {showerid::StationDegrees{0.0, 0.0}, "0.0000\xC2\xB0 N, 0.0000\xC2\xB0 E"},
      {std::nullopt, "position unknown"},
  };
  for (const Case& c : cases) {
    Night night;
    night.position = c.position;
    std::string out;
    appendStationPosition(out, night);
    EXPECT_EQ(out, c.text);
  }
}

TEST(ChartText, MakesSafeAndDistinctClassNamesOfShowerCodes) {
  struct Case {
    const char* code;
    const char* name;
  } const cases[] = {
      {"PER", "PER"},       {"eta", "eta"},         {"A-B", "A-B"},
      {"A B", "A_20B"},     {"A_B", "A_5FB"},        {"<&\"", "_3C_26_22"},
      {"a'b", "a_27b"},     {"\xC4\x8C", "_C4_8C"},  {"", ""},
  };
  // The underscore marks an escape, so it is escaped itself: otherwise the codes "A B" and "A_20B"
  // would share the class name A_20B.
  for (const Case& c : cases) {
    std::string out;
    appendClassName(out, c.code);
    EXPECT_EQ(out, c.name) << c.code;
  }
}

TEST(ChartText, ShortensTextsBetweenCharacters) {
  struct Case {
    const char* text;
    std::size_t characters;
    const char* shortened;
  } const cases[] = {
      {"Ondrejov", 8, "Ondrejov"},
      {"Ondrejov", 3, "Ond\xE2\x80\xA6"},
      {"\xC4\x8C\xC3\xA1st", 2, "\xC4\x8C\xC3\xA1\xE2\x80\xA6"},  // "Čá..." : two characters, four bytes
      {"a<b>c", 3, "a&lt;b\xE2\x80\xA6"},
      {"", 5, ""},
  };
  // The limit counts characters before escaping: in a<b>c the first three are a, < and b, although
  // < is written as four bytes. The ellipsis stands for cut text, so Ondrejov with a limit of 8
  // gets none.
  for (const Case& c : cases) {
    std::string out;
    appendShortenedEscaped(out, c.text, c.characters);
    EXPECT_EQ(out, c.shortened) << c.text;
  }
}

}  // namespace
}  // namespace showerchart
