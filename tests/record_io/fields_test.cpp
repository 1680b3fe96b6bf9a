// Field conversions: numeric field collection, integer and real input, Iw and Fw.d output.
#include "common/record_io/fields.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace record_io::fields;

struct CollectCase {
  const char* line;
  std::size_t column;
  std::size_t width;
  const char* kept;
  std::size_t next;
};

TEST(NumericField, CollectsUpToWidthLineEndOrComma) {
  const CollectCase cases[] = {
      {"12,3", 0, 4, "12", 3},       // the comma ends the field and is consumed
      {",5", 0, 3, "", 1},
      {" 1 2", 0, 4, "12", 4},       // blanks anywhere are dropped
      {"\t-5\t", 0, 4, "-5", 4},     // and tabs
      {"12", 0, 5, "12", 5},         // cut short by the line end
      {"abcdef", 2, 2, "cd", 4},
      {"abc", 5, 3, "", 8},          // wholly beyond the line
      {"1.5E1 x", 0, 6, "1.5E1", 6},
      {"0012", 0, 4, "0012", 4},
  };
  for (const CollectCase& c : cases) {
    NumericField field;
    const std::size_t next = collectNumericField(c.line, c.column, c.width, field);
    EXPECT_EQ(field.view(), c.kept) << c.line;
    EXPECT_EQ(next, c.next) << c.line;
  }
}

struct IntegerCase {
  const char* kept;
  bool converts;
  std::int32_t value;
};

TEST(IntegerConversion, SignAndDigitsWithinThirtyTwoBits) {
  const IntegerCase cases[] = {
      {"", true, 0},
      {"-", true, 0},
      {"+", true, 0},
      {"-5", true, -5},
      {"+17", true, 17},
      {"007", true, 7},
      {"0-5", true, -5},           // leading zeros are ignored, so the sign leads
      {"00+12", true, 12},
      {"-05", true, -5},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"2.5", false, 0},
      {"1-2", false, 0},
      {"+-1", false, 0},
      {"12a", false, 0},
      {"1E2", false, 0},
  };
  for (const IntegerCase& c : cases) {
    std::int32_t value = 4711;
    EXPECT_EQ(convertInteger(c.kept, value), c.converts) << c.kept;
    EXPECT_EQ(value, c.converts ? c.value : 4711) << c.kept;
  }
}

struct RealCase {
  const char* kept;
  int decimals;
  bool converts;
  double value;
};

TEST(RealConversion, ImpliedDecimalsExponentsAndFaults) {
  const RealCase cases[] = {
      {"2.5", 1, true, 2.5},
      {"25", 1, true, 2.5},
      {"3", 1, true, 0.3},
      {"3.", 1, true, 3.0},
      {"", 1, true, 0.0},
      {"-", 0, true, 0.0},
      {".", 0, true, 0.0},
      {"1234", 2, true, 12.34},
      {"001234", 2, true, 12.34},
      {"1.5E1", 2, true, 15.0},
      {"1.5+1", 2, true, 15.0},
      {"15+1", 1, true, 15.0},     // implied decimals first, then the exponent
      {"15-1", 1, true, 0.15},
      {"1E5", 3, true, 100.0},
      {"1.5e-1", 0, true, 0.15},
      {"1.5D2", 0, true, 150.0},
      {"1.5d+2", 0, true, 150.0},
      {"-2.5", 3, true, -2.5},     // a point overrides the implied decimals
      {"+.5", 0, true, 0.5},
      {"-.05E+2", 0, true, -5.0},
      {"0.1", 0, true, 0.1},
      {"12345678901234567890", 0, true, 12345678901234567890.0},
      {"1E-400", 0, true, 0.0},    // below the double range
      {"1..5", 2, false, 0},
      {"1.5.", 2, false, 0},
      {"1.5E", 0, false, 0},
      {"1.5E+", 0, false, 0},
      {"1.5+", 0, false, 0},
      {"1.5E1.0", 0, false, 0},
      {"1.5x", 0, false, 0},
      {"--1", 0, false, 0},        // a bare sign is an exponent only behind digits
      {"+-1", 0, false, 0},
      {"E5", 0, true, 0.0},        // no mantissa digits: zero, whatever the exponent
      {".E5", 0, true, 0.0},
      {"0E5", 0, true, 0.0},
      {"0-5", 0, true, -5.0},      // leading zeros are ignored, so the sign leads
      {"00+15", 1, true, 1.5},
      {"1E400", 0, false, 0},      // beyond the double range
  };
  for (const RealCase& c : cases) {
    double value = 47.11;
    EXPECT_EQ(convertReal(c.kept, c.decimals, value), c.converts) << c.kept;
    EXPECT_EQ(value, c.converts ? c.value : 47.11) << c.kept;
  }
}

TEST(RealConversion, GivesTheNearestDoubleOfTheDecimalText) {
  // Scaling 1234 by 0.01 in floating point would not give the double nearest 12.34 in every
  // case; the value is converted from its decimal text.
  const char* texts[] = {"1234", "0.3", "2.675", "1.005", "0.1", "123456789", "5", "99999"};
  for (int decimals = 0; decimals < 6; ++decimals) {
    for (const char* text : texts) {
      double value = 0.0;
      ASSERT_TRUE(convertReal(text, decimals, value));
      std::string decimal = std::string(text) + "e-" + std::to_string(decimals);
      if (std::string(text).find('.') != std::string::npos) decimal = text;
      EXPECT_EQ(value, std::strtod(decimal.c_str(), nullptr)) << text << " with " << decimals;
    }
  }
}

std::string integerText(std::int32_t value) {
  char out[formattedCapacity];
  return std::string(out, formatInteger(value, out));
}

TEST(IntegerOutput, DigitsWithMinusSign) {
  EXPECT_EQ(integerText(0), "0");
  EXPECT_EQ(integerText(7), "7");
  EXPECT_EQ(integerText(-999), "-999");
  EXPECT_EQ(integerText(1000), "1000");
  EXPECT_EQ(integerText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(integerText(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

struct FixedCase {
  double value;
  int decimals;
  const char* text;
};

std::string fixedText(double value, int decimals) {
  char out[formattedCapacity];
  return std::string(out, formatFixed(value, decimals, out));
}

TEST(FixedOutput, SixteenDigitsThenHalfAwayFromZero) {
  const FixedCase cases[] = {
      {2.5, 1, "2.5"},
      {0.5, 1, ".5"},
      {0.0, 1, ".0"},
      {-0.0, 1, ".0"},
      {-0.04, 1, ".0"},          // a negative value that rounds to zero has no sign
      {-0.05, 1, "-.1"},
      {-0.25, 1, "-.3"},
      {0.25, 1, ".3"},
      {999.5, 1, "999.5"},
      {1000.0, 1, "1000.0"},
      {999.95, 1, "1000.0"},     // the carry makes a new leading digit
      {99.99, 1, "100.0"},
      {9.96, 1, "10.0"},
      {0.2, 0, "0."},            // the single zero stands only without decimals
      {0.5, 0, "1."},
      {-0.4, 0, "0."},
      {-0.5, 0, "-1."},
      {2.0, 0, "2."},
      {0.125, 2, ".13"},
      {0.135, 2, ".14"},         // 0.13500000000000000888 in binary
      {2.675, 2, "2.68"},        // 2.67499999999999982236 in binary, 2.675000000000000 in 16 digits
      {1.005, 2, "1.01"},
      {-1.0005, 3, "-1.001"},
      {0.005, 2, ".01"},
      {0.0049999999999999999, 2, ".01"},  // the nearest double is 0.005000000000000000104
      {0.004999999999999, 2, ".00"},
      {1234.56789, 4, "1234.5679"},
      {0.30000000000000004, 17, ".30000000000000000"},
      {1.0 / 3.0, 20, ".33333333333333330000"},
      {123456789012345678.0, 1, "123456789012345700.0"},
      {1e20, 1, "100000000000000000000.0"},
      {1e-20, 1, ".0"},
      {-1e-20, 1, ".0"},
      {5e-324, 3, ".000"},
      {12.3456, 0, "12."},
      {-7.0, 2, "-7.00"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(fixedText(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
}

TEST(FixedOutput, ExtremeValuesStayWithinTheBuffer) {
  const std::string largest = fixedText(std::numeric_limits<double>::max(), 255);
  EXPECT_EQ(largest.size(), 309u + 1u + 255u);
  EXPECT_EQ(largest.substr(0, 17), "17976931348623160");
  EXPECT_EQ(fixedText(-std::numeric_limits<double>::max(), 0).size(), 311u);
}

TEST(FixedOutput, NonFiniteValuesHaveNoText) {
  EXPECT_EQ(fixedText(std::numeric_limits<double>::infinity(), 1), "");
  EXPECT_EQ(fixedText(-std::numeric_limits<double>::infinity(), 1), "");
  EXPECT_EQ(fixedText(std::numeric_limits<double>::quiet_NaN(), 1), "");
}

}  // namespace
