// Layout notation: the unrolled item list, the restart index and malformed notations.
#include <gtest/gtest.h>

#include <string>

#include "common/record_io/record_io.hpp"

namespace {

using record_io::Layout;

// The unrolled items written back in the notation, blank-separated.
std::string describe(const Layout& layout) {
  std::string out;
  for (const Layout::Item& item : layout.items()) {
    if (!out.empty()) out += ' ';
    switch (item.kind) {
      case Layout::Kind::Text:
        // A width of zero stands for an A without a number and is written back bare. The parser
        // rejects a typed "A0", so the two cannot be confused.
        out += 'A';
        if (item.width > 0) out += std::to_string(item.width);
        break;
      case Layout::Kind::Integer: out += 'I' + std::to_string(item.width); break;
      case Layout::Kind::Real:
        out += 'F' + std::to_string(item.width) + '.' + std::to_string(item.decimals);
        break;
      case Layout::Kind::Skip: out += std::to_string(item.width) + 'X'; break;
      // Inner quotes are not doubled again, so the notation 'it''s' comes back as 'it's' and ''''
      // as three quotes.
      case Layout::Kind::Literal: out += '\'' + std::string(layout.literalText(item)) + '\''; break;
      case Layout::Kind::NewRecord: out += '/'; break;
      case Layout::Kind::NoLineEnd: out += '\\'; break;
    }
  }
  return out;
}

// restart is a zero-based index into the unrolled items: the start of the last group at the outer
// level, or 0 without a group. In "(A1),I2,(I3,I4),I5" that is 2, the I3. A nested group does not
// move it, so "I2,2(A1,2(I1)),F3.0" gives 1, and a count on a single item such as 3F5.1 makes no
// group.
struct ParseCase {
  const char* notation;
  const char* items;
  std::size_t restart;
};

TEST(LayoutParse, UnrollsItemsAndFindsTheRestart) {
  const ParseCase cases[] = {
      {"", "", 0},
      {"I4,I7,F5.1,1X,A1", "I4 I7 F5.1 1X A1", 0},
      {"A", "A", 0},
      {"A80", "A80", 0},
      {"4F6.2", "F6.2 F6.2 F6.2 F6.2", 0},
      {"2I5,A3", "I5 I5 A3", 0},
      {"F4.0", "F4.0", 0},
      {"'Many radiants'", "'Many radiants'", 0},
      {"'it''s',''''", "'it's' '''", 0},
      {"'a,b(c)/'", "'a,b(c)/'", 0},
      {"/,1X,A20,3X,A3,2I5", "/ 1X A20 3X A3 I5 I5", 0},
      {"A,\\", "A \\", 0},
      {"A/I3", "A / I3", 0},
      {"A,//,I3", "A / / I3", 0},
      {"I3,2/", "I3 / /", 0},
      {"4X,A3,1X,2(I4,1X)", "4X A3 1X I4 1X I4 1X", 3},
      {"2(A3,1X),3F5.1", "A3 1X A3 1X F5.1 F5.1 F5.1", 0},
      {"I2,2(A1,2(I1)),F3.0", "I2 A1 I1 I1 A1 I1 I1 F3.0", 1},
      {"(A1),I2,(I3,I4),I5", "A1 I2 I3 I4 I5", 2},
      {"2(2(I1,'-'),1X)", "I1 '-' I1 '-' 1X I1 '-' I1 '-' 1X", 0},
      {" i4 , 2 X ,a ,f6 .2", "I4 2X A F6.2", 0},
      {"8X,'Roj ma',I4,' meteoru, doporucuji delit'",
       "8X 'Roj ma' I4 ' meteoru, doporucuji delit'", 0},
  };
  for (const ParseCase& c : cases) {
    const Layout layout{c.notation};
    EXPECT_EQ(describe(layout), c.items) << c.notation;
    EXPECT_EQ(layout.restartIndex(), c.restart) << c.notation;
  }
}

// Both layouts begin with three single items. The header adds 50 texts, the row 25 groups of two
// items, so each comes to 53. The restart is the first copy of the repeated group, index 3, not
// the last copy.
TEST(LayoutParse, RepeatCountsUnrollInFull) {
  const Layout header{"4X,A3,1X,50A3"};
  EXPECT_EQ(header.items().size(), 53u);
  EXPECT_EQ(header.items().back().kind, Layout::Kind::Text);
  const Layout row{"4X,A3,1X,25(I4,1X)"};
  EXPECT_EQ(row.items().size(), 53u);
  EXPECT_EQ(row.restartIndex(), 3u);
}

// Blanks and quoted texts do not count as data items. The notation is kept as it was given, with
// the blank after the comma.
TEST(LayoutParse, KnowsItsDataItemsAndLineEnd) {
  EXPECT_TRUE(Layout{"1X,A"}.hasDataItems());
  EXPECT_FALSE(Layout{"24X,'Many radiants'"}.hasDataItems());
  EXPECT_FALSE(Layout{"1X,A"}.hasNoLineEnd());
  EXPECT_TRUE(Layout{"A,\\"}.hasNoLineEnd());
  EXPECT_EQ(Layout{"I3, F5.1"}.notation(), "I3, F5.1");
}

// message is a regular expression searched for in the error output of the dying process, which is
// why literal parentheses carry a backslash. Positions count from 1, and a notation that ends too
// early is reported one past its end: "I" fails at position 2.
struct MalformedCase {
  const char* notation;
  const char* message;
};

TEST(LayoutParseDeathTest, MalformedNotationAbortsNamingThePosition) {
  // This style starts the test program afresh for each death test instead of going on in a forked
  // copy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The last case nests its counts, 1000 times 1000, so a million items are refused although each
  // count is accepted by itself.
  const MalformedCase cases[] = {
      {"I4,,I5", "\"I4,,I5\": empty item at position 4"},
      {",I5", "empty item at position 1"},
      {"I4,", "item expected after ',' at position 4"},
      {"I", "number expected at position 2"},
      {"F5", "'.' expected after the width of an F item at position 3"},
      {"F5.", "number expected at position 4"},
      {"X", "'X' needs a column count in front at position 1"},
      {"3Q", "unknown item at position 2"},
      {"I3 I4", "',' expected at position 4"},
      {"2(I3", "'\\(' without its closing '\\)' at position 5"},
      {"I3)", "'\\)' without a matching '\\(' at position 3"},
      {"2()", "empty group at position 3"},
      {"(I3,)", "item expected after ',' at position 5"},
      {"'abc", "text without its closing quote at position 5"},
      {"0I3", "count or width of zero at position 2"},
      {"A0", "count or width of zero at position 3"},
      {"I99999999", "number too large"},
      {"1000(1000(I1))", "too many items"},
  };
  for (const MalformedCase& c : cases) {
    EXPECT_DEATH({ Layout layout{c.notation}; }, c.message) << c.notation;
  }
}

}  // namespace
