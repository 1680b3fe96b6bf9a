// Reading and writing through layouts on texts held in memory: field widths, text padding,
// output alignment and overflow, the walk of a layout over its items, misused layouts.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/record_io/record_io.hpp"

namespace {

using record_io::InItem;
using record_io::Layout;
using record_io::OutItem;
using record_io::ReadResult;
using record_io::Text;

// first and second are the values expected after the read. Both variables start at 99, so an
// expected 99 means that the read left the variable alone.
struct IntegerFieldCase {
  const char* layout;
  const char* record;
  ReadResult result;
  std::int32_t first;
  std::int32_t second;
};

TEST(ReadFromText, IntegerFields) {
  // Blanks and tabs inside a field are skipped, so a tab, 1, tab, 2, tab under I5 reads 12. A
  // field without digits, even a lone minus sign, reads 0. In "12345" under I2,1X,I2 the 3 is
  // passed over, giving 12 and 45. The lowest 32-bit number is accepted, while 2147483648 is a
  // fault and does not wrap around.
  const IntegerFieldCase cases[] = {
      {"I3,I3", " -5  7", ReadResult::Done, -5, 7},
      {"I3,I3", "1 2", ReadResult::Done, 12, 0},     // blanks inside, missing columns read 0
      {"I3,I3", "-", ReadResult::Done, 0, 0},
      {"I3,I3", "", ReadResult::Done, 0, 0},
      {"I3,I3", "2.5", ReadResult::Fault, 99, 99},
      {"I3,I3", "  1x 2", ReadResult::Fault, 1, 99},  // the first stays converted
      {"I4,I1", "12,3", ReadResult::Done, 12, 3},    // the next field starts behind the comma
      {"I4,I2", ",  7", ReadResult::Done, 0, 0},     // " 7" is cut to "  " by the width
      {"I4,I3", ",  7", ReadResult::Done, 0, 7},
      {"I2,1X,I2", "12345", ReadResult::Done, 12, 45},
      {"2X,I2,2X,I2", "ab12cd34", ReadResult::Done, 12, 34},
      {"I5,I5", "\t1\t2\t", ReadResult::Done, 12, 0},
      {"I12,I1", "-2147483648", ReadResult::Done, -2147483647 - 1, 0},
      {"I12,I1", " 2147483648", ReadResult::Fault, 99, 99},
  };
  for (const IntegerFieldCase& c : cases) {
    const Layout layout{c.layout};
    std::int32_t first = 99;
    std::int32_t second = 99;
    // The braces build items that refer to the two variables, so the read stores into them
    // directly. That is why the first can hold its new value although the second field failed.
    EXPECT_EQ(record_io::readFromText(c.record, layout, {first, second}), c.result) << c.record;
    EXPECT_EQ(first, c.first) << c.layout << " on \"" << c.record << '"';
    EXPECT_EQ(second, c.second) << c.layout << " on \"" << c.record << '"';
  }
}

// value is the number expected afterwards; -1 on a fault means that the variable kept its starting
// value.
struct RealFieldCase {
  const char* layout;
  const char* record;
  ReadResult result;
  double value;
};

TEST(ReadFromText, RealFields) {
  // The decimals of the layout count only when the field has no point: " 25 " under F4.1 is 25
  // divided by 10, 2.5, while "  3." stays 3. Blanks drop out first, so "1 2 3 4" under F10.3 is
  // 1234 divided by 1000. A comma ends the field early: "12,345" under F6.2 gives 12 and thus
  // 0.12. An exponent may lack its letter, as in 1.5+1, but not its digits: "-1.5d" is a fault.
  const RealFieldCase cases[] = {
      {"F4.1", " 2.5", ReadResult::Done, 2.5},
      {"F4.1", " 25 ", ReadResult::Done, 2.5},
      {"F4.1", "   3", ReadResult::Done, 0.3},
      {"F4.1", "  3.", ReadResult::Done, 3.0},
      {"F4.1", "    ", ReadResult::Done, 0.0},
      {"F6.2", "  1234", ReadResult::Done, 12.34},
      {"F6.2", "1.5E1 ", ReadResult::Done, 15.0},
      {"F6.2", "1.5+1 ", ReadResult::Done, 15.0},
      {"F6.2", " 1..5 ", ReadResult::Fault, -1.0},
      {"F6.2", "12,345", ReadResult::Done, 0.12},
      {"3X,F6.0", "xyz-1.5d0", ReadResult::Done, -1.5},
      {"3X,F5.0", "xyz-1.5d0", ReadResult::Fault, -1.0},  // the field ends after the "d"
      {"F10.3", "1 2 3 4", ReadResult::Done, 1.234},
      {"F3.1", "1.25", ReadResult::Done, 1.2},       // only three columns belong to the field
  };
  for (const RealFieldCase& c : cases) {
    const Layout layout{c.layout};
    double value = -1.0;
    EXPECT_EQ(record_io::readFromText(c.record, layout, {value}), c.result) << c.record;
    // The comparison has no tolerance: the conversion must yield the same double as the literal in
    // the table.
    EXPECT_EQ(value, c.value) << c.layout << " on \"" << c.record << '"';
  }
}

struct TextFieldCase {
  const char* layout;
  const char* record;
  const char* stored;  // into a 3-character text
};

TEST(ReadFromText, TextFields) {
  // An A without a number takes the width of the variable, here 3. For A5 on "abc" the field is
  // first filled up to "abc  " and then its last three columns are kept, which gives "c  ".
  const TextFieldCase cases[] = {
      {"A3", "abcdef", "abc"},
      {"A", "abcdef", "abc"},
      {"A2", "abcdef", "ab "},     // narrower: left-aligned, blank-padded
      {"A5", "abcdef", "cde"},     // wider: its last three columns
      {"A3", "ab", "ab "},         // beyond the line: blanks
      {"A3", "", "   "},
      {"A5", "abc", "c  "},
      {"A3", "a,b", "a,b"},        // a comma is an ordinary character here
      {"2X,A3", "abcdef", "cde"},
      {"10X,A3", "abcdef", "   "},
  };
  for (const TextFieldCase& c : cases) {
    const Layout layout{c.layout};
    // The question marks show up in the result if a column is left unwritten, for example when the
    // record is shorter than the field.
    Text<3> text = record_io::makeText<3>("???");
    EXPECT_EQ(record_io::readFromText(c.record, layout, {text}), ReadResult::Done);
    EXPECT_EQ(record_io::view(text), c.stored) << c.layout << " on \"" << c.record << '"';
  }
}

TEST(ReadFromText, WholeLineOfEightyColumns) {
  static const Layout line{"A80"};
  Text<80> text{};
  ASSERT_EQ(record_io::readFromText("==== x", line, {text}), ReadResult::Done);
  EXPECT_EQ(record_io::view(text), "==== x" + std::string(74, ' '));
  // This record has 84 characters. Column 80 is the plus sign, so a cut one column too early or
  // too late would show.
  const std::string longer = std::string(79, '-') + "+tail";
  ASSERT_EQ(record_io::readFromText(longer, line, {text}), ReadResult::Done);
  EXPECT_EQ(record_io::view(text), longer.substr(0, 80));
}

TEST(ReadFromText, MixedRecordOfACatalogueLine) {
  // The columns of the record below: code 1-3, first month 6-8, first day 10-11, last month 13-15,
  // last day 17-18, velocity 21-22, radius 24. The skips between them add up to seven columns;
  // changing one shifts the fields behind it.
  static const Layout shower{"A3,2X,A3,1X,I2,1X,A3,1X,I2,2X,I2,1X,I1"};
  Text<3> code{}, firstMonth{}, lastMonth{};
  std::int32_t firstDay = 0, lastDay = 0, velocity = 0, radius = 0;
  ASSERT_EQ(record_io::readFromText("PER  Jul 17 Aug 24  59 1", shower,
                                    {code, firstMonth, firstDay, lastMonth, lastDay, velocity, radius}),
            ReadResult::Done);
  EXPECT_EQ(record_io::view(code), "PER");
  EXPECT_EQ(record_io::view(firstMonth), "Jul");
  EXPECT_EQ(firstDay, 17);
  EXPECT_EQ(record_io::view(lastMonth), "Aug");
  EXPECT_EQ(lastDay, 24);
  EXPECT_EQ(velocity, 59);
  EXPECT_EQ(radius, 1);
}

// I2 is used up by the first number, so the second would need the layout to start over on a new
// record, which a text does not have. The result is a fault, and the first number stays stored.
TEST(ReadFromText, ALayoutThatNeedsASecondRecordFails) {
  static const Layout two{"I2"};
  std::int32_t first = 0, second = 0;
  EXPECT_EQ(record_io::readFromText(" 1 2", two, {first, second}), ReadResult::Fault);
  EXPECT_EQ(first, 1);
}

// The text starts full of # signs, so a column that the write neither fills nor blanks is visible
// in the comparison.
std::string written(const char* notation, std::initializer_list<OutItem> items, std::size_t size = 40) {
  const Layout layout{notation};
  std::string text(size, '#');
  record_io::writeToText(text, layout, items);
  return text;
}

struct OutputCase {
  const char* layout;
  OutItem item;
  const char* text;  // what a 12-character text holds afterwards
};

TEST(WriteToText, FieldsAlignAndOverflow) {
  // A number too wide for its field fills it with asterisks. Rounding comes first: -99.95 becomes
  // -100.0, six columns for F5.1, while -99.94 becomes -99.9 and fits. The half in -0.25 is
  // rounded away from zero to -.3. The zero before the point is left out, and -0.04, rounded to
  // nothing, loses its sign. Texts are right-aligned in a wider field, and a narrower one keeps
  // their first columns.
  const OutputCase cases[] = {
      {"I4", OutItem(-999), "-999        "},
      {"I4", OutItem(-1000), "****        "},
      {"I3", OutItem(1000), "***         "},
      {"I3", OutItem(0), "  0         "},
      {"I1", OutItem(-1), "*           "},
      {"I12", OutItem(-2147483647 - 1), " -2147483648"},
      {"F5.1", OutItem(2.5), "  2.5       "},
      {"F5.1", OutItem(0.5), "   .5       "},
      {"F5.1", OutItem(0.0), "   .0       "},
      {"F5.1", OutItem(-0.04), "   .0       "},
      {"F5.1", OutItem(-0.25), "  -.3       "},
      {"F5.1", OutItem(999.5), "999.5       "},
      {"F5.1", OutItem(1000.0), "*****       "},
      {"F5.1", OutItem(12345.0), "*****       "},
      {"F5.1", OutItem(-99.95), "*****       "},
      {"F5.1", OutItem(-99.94), "-99.9       "},
      {"F2.1", OutItem(0.04), ".0          "},
      {"F1.1", OutItem(0.04), "*           "},
      {"F4.0", OutItem(0.0), "  0.        "},
      {"F6.1", OutItem(std::numeric_limits<double>::infinity()), "******      "},
      {"A5", OutItem("abc"), "  abc       "},
      {"A2", OutItem("abc"), "ab          "},
      {"A", OutItem("abc"), "abc         "},
      {"A", OutItem(""), "            "},
      {"3X,A1", OutItem("x"), "   x        "},
      {"'a''b',I2", OutItem(5), "a'b 5       "},
  };
  for (const OutputCase& c : cases) {
    EXPECT_EQ(written(c.layout, {c.item}, 12), c.text) << c.layout;
  }
}

TEST(WriteToText, ThreeCharacterTexts) {
  // The same three characters are reused for each write, so a rest of the previous content, such
  // as the minus sign of -2, would show in the next result.
  Text<3> code = record_io::makeText<3>("abc");
  static const Layout blanks{"3X"};
  record_io::writeToText(code, blanks, {});
  EXPECT_EQ(record_io::view(code), "   ");
  static const Layout number{"I3"};
  record_io::writeToText(code, number, {-2});
  EXPECT_EQ(record_io::view(code), " -2");
  record_io::writeToText(code, number, {12});
  EXPECT_EQ(record_io::view(code), " 12");
}

TEST(WriteToText, WhatDoesNotFitIsDropped) {
  EXPECT_EQ(written("A", {"abcdef"}, 4), "abcd");
  // The number fits its own field of five columns, so no asterisks appear; the end of the text
  // merely cuts it after "12".
  EXPECT_EQ(written("2X,I5", {12345}, 4), "  12");
  EXPECT_EQ(written("6X,A", {"x"}, 4), "    ");
}

// The arrays behind the item lists live as long as the table, because the cases are initialised in
// place with braces. A list stored from elsewhere would not keep its array alive.
struct WalkCase {
  const char* layout;
  std::initializer_list<OutItem> items;
  const char* text;
};

TEST(WriteToText, LayoutIsFollowedToItsNextField) {
  // After the last item the layout is followed up to its next data field or its end. In the
  // repeated group, Shw, -1, 0 and 12 use three of the 25 copies, and the walk stops at the fourth
  // I4. With no items at all, the texts in front of the first field are still written.
  const WalkCase cases[] = {
      {"A3,5X", {"abc"}, "abc"},                        // no trailing blanks from nX alone...
      {"A3,5X,'|'", {"abc"}, "abc     |"},              // ...but before a text they stay
      {"I3,' km'", {5}, "  5 km"},                       // texts after the last field are written
      {"I3,' a',I3,' b'", {5}, "  5 a"},                 // and stop at the next field
      {"'x',I3", {}, "x"},
      {"24X,'Many radiants'", {}, "                        Many radiants"},
      {"4X,A3,1X,25(I4,1X)", {"Shw", -1, 0, 12}, "    Shw   -1    0   12"},
      {"A3,1X,A3,1X,5I3", {"1", "PER", 0, 12}, "  1 PER   0 12"},
      {"A5,2X", {"ab"}, "   ab"},                      // the blanks of a wide A item stay
      {"I5,3X", {7}, "    7"},
      {"A3,2X,A,'|'", {"abc", ""}, "abc  |"},
  };
  for (const WalkCase& c : cases) {
    std::string expected = c.text;
    // The expected text is filled up to the 40 columns that written() uses. Blanks at the end of a
    // result therefore look the same whether the layout or the padding made them.
    expected.resize(40, ' ');
    EXPECT_EQ(written(c.layout, c.items), expected) << c.layout;
  }
}

// The kind of each item must match its field exactly; the integer 2 is not turned into a real for
// F5.1. These are mistakes in the calling program, so they abort instead of giving a result.
TEST(WriteToTextDeathTest, MisusedLayoutsAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string text(10, ' ');
  EXPECT_DEATH(record_io::writeToText(text, Layout{"I3"}, {"abc"}), "a text does not fit");
  EXPECT_DEATH(record_io::writeToText(text, Layout{"A3"}, {2.5}), "a real does not fit");
  EXPECT_DEATH(record_io::writeToText(text, Layout{"F5.1"}, {2}), "an integer does not fit");
  EXPECT_DEATH(record_io::writeToText(text, Layout{"'x'"}, {2}), "no field of the layout takes it");
  // The second number sends the layout back to its last group, which holds just a text. Repeating
  // it would not lead to a field, so this has to abort and not loop.
  EXPECT_DEATH(record_io::writeToText(text, Layout{"I3,2('x')"}, {1, 2}),
               "no field of the layout takes it");
  EXPECT_DEATH(record_io::writeToText(text, Layout{"I3,/,I3"}, {1, 2}), "one record only");
}

// Unlike bad data in a record, which gives Fault, a layout that does not suit the variables
// aborts. Quoted texts belong to output layouts and are refused when reading, even in front of a
// matching field.
TEST(ReadFromTextDeathTest, MisusedLayoutsAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::int32_t number = 0;
  double real = 0.0;
  Text<3> text{};
  EXPECT_DEATH(record_io::readFromText("abc", Layout{"A3"}, {number}), "an integer does not fit");
  EXPECT_DEATH(record_io::readFromText("abc", Layout{"I3"}, {real}), "a real does not fit");
  EXPECT_DEATH(record_io::readFromText("abc", Layout{"F3.0"}, {text}), "a text does not fit");
  EXPECT_DEATH(record_io::readFromText("abc", Layout{"'x',I3"}, {number}), "cannot be read");
  EXPECT_DEATH(record_io::readFromText("abc", Layout{"2X"}, {number}), "no field of the layout");
}

}  // namespace
