// Numbers of associations.csv: rounded as the result file's F fields round (16 significant
// digits, halves away from zero), written in full with a leading zero.
#include "showerchart/result_field_decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/record_io/fields.hpp"

namespace showerchart {
namespace {

std::string decimal(double value, int decimals) {
  std::string out;
  appendResultFieldDecimal(out, value, decimals);
  return out;
}

TEST(AppendResultFieldDecimal, TableOfValues) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } const cases[] = {
      // The leading zero that the result file leaves out.
      {0.5, 1, "0.5"},
      {-0.5, 1, "-0.5"},
      {0.0, 1, "0.0"},
      {0.0, 2, "0.00"},
      {0.0, 4, "0.0000"},
      {12.0, 1, "12.0"},
      {-3.6, 1, "-3.6"},
      // Halves away from zero on the value's decimal digits, not on its binary value:
      // 0.15, 2.675 and 1.005 lie just below their decimal texts as doubles.
      {0.25, 1, "0.3"},
      {-0.25, 1, "-0.3"},
      {0.05, 1, "0.1"},
      {-0.05, 1, "-0.1"},
      {0.15, 1, "0.2"},
      {-0.15, 1, "-0.2"},
      {0.35, 1, "0.4"},
      {2.675, 2, "2.68"},
      {1.005, 2, "1.01"},
      {-1.005, 2, "-1.01"},
      {49.91055555555555, 4, "49.9106"},
      {0.00005, 4, "0.0001"},
      // Just below a half stays below.
      {0.2499999, 1, "0.2"},
      {0.04999, 1, "0.0"},
      // A carry through the point and into a new digit.
      {9.96, 1, "10.0"},
      // 9.95 is 9.9499999999999993 as a double: its sixteen digits, 9.949999999999999, lie
      // below the half, where those of 0.15 (0.1500000000000000) reach it.
      {9.95, 1, "9.9"},
      {-9.95, 1, "-9.9"},
      {-9.96, 1, "-10.0"},
      {99.995, 2, "100.00"},
      {0.96, 1, "1.0"},
      // A value that rounds to zero, and negative zero: no sign.
      {-0.04, 1, "0.0"},
      {-0.0, 1, "0.0"},
      {-0.00004, 4, "0.0000"},
      {-0.004, 2, "0.00"},
      // In full where the result column shows asterisks.
      {123.45, 1, "123.5"},
      {-123.4, 1, "-123.4"},
      {12345.6, 1, "12345.6"},
      {1234567.0, 1, "1234567.0"},
      {-98765.4321, 2, "-98765.43"},
      {123456789.25, 1, "123456789.3"},
      {1e15, 1, "1000000000000000.0"},
      {1e20, 1, "100000000000000000000.0"},
      {-2.5e17, 2, "-250000000000000000.00"},
      // Degrees of a station position, four decimals.
      {179678 / 3600.0, 4, "49.9106"},
      {-116566 / 3600.0, 4, "-32.3794"},
      {-5 / 3600.0, 4, "-0.0014"},
      {18 / 3600.0, 4, "0.0050"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
    EXPECT_EQ(decimal(c.value, c.decimals), c.expected);
  }
}

// The value rounded as the result file rounds it, worked out apart from the record layer: the
// C library's 16 significant digits, then the rounding done on those digits in whole numbers.
std::string roundedOnSixteenDigits(double value, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", value);  // -d.ddddddddddddddde+XX
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = static_cast<std::uint64_t>(*p - '0');
  for (p += 2; *p != 'e'; ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  const int exponent = std::atoi(p + 1);
  // |value| * 10^decimals = mantissa * 10^shift.
  const int shift = exponent - 15 + decimals;
  std::uint64_t scaled = mantissa;
  if (shift >= 0) {
    for (int i = 0; i < shift; ++i) scaled *= 10;
  } else if (shift < -19) {
    scaled = 0;
  } else {
    std::uint64_t divisor = 1;
    for (int i = 0; i < -shift; ++i) divisor *= 10;
    scaled = mantissa / divisor + (mantissa % divisor >= divisor - divisor / 2 ? 1 : 0);
  }
  std::uint64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  std::string fraction = std::to_string(scaled % unit);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return (negative && scaled != 0 ? "-" : "") + std::to_string(scaled / unit) + "." + fraction;
}

TEST(AppendResultFieldDecimal, SweepOfThousandthsAgainstTheSixteenDigits) {
  // Every value k/1000 from -20 to 20 to one and two decimals: a half at every fifth value,
  // and doubles on both sides of their decimal texts.
  for (int k = -20000; k <= 20000; ++k) {
    const double value = k / 1000.0;
    for (int decimals = 1; decimals <= 2; ++decimals) {
      SCOPED_TRACE(testing::Message() << value << " with " << decimals);
      ASSERT_EQ(decimal(value, decimals), roundedOnSixteenDigits(value, decimals));
    }
  }
  // The reference itself on the two kinds of half.
  EXPECT_EQ(roundedOnSixteenDigits(0.15, 1), "0.2");
  EXPECT_EQ(roundedOnSixteenDigits(9.95, 1), "9.9");
  EXPECT_EQ(roundedOnSixteenDigits(-0.25, 1), "-0.3");
  EXPECT_EQ(roundedOnSixteenDigits(-0.04, 1), "0.0");
}

TEST(AppendResultFieldDecimal, AgreesWithTheResultFileFieldButForTheLeadingZero) {
  // The digits of the result file's F field (formatFixed), with "0" put before a bare point.
  const double values[] = {0.05,  -0.05,   0.15,  2.675,  -0.45,    31.05, 109.45,
                           -0.04, 1e9 + 0.05, 359.995, 0.000049, -7.25,   1e-300};
  for (const double value : values) {
    for (int decimals = 1; decimals <= 4; ++decimals) {
      SCOPED_TRACE(testing::Message() << value << " with " << decimals);
      char field[record_io::fields::formattedCapacity];
      std::string digits(field, record_io::fields::formatFixed(value, decimals, field));
      const std::size_t point = digits.find('.');
      if (point == 0 || (point == 1 && digits[0] == '-')) digits.insert(point, "0");
      EXPECT_EQ(decimal(value, decimals), digits);
    }
  }
}

TEST(AppendResultFieldDecimal, NothingForValuesThatAreNotFinite) {
  for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
    std::string out = "x,";
    appendResultFieldDecimal(out, value, 1);
    EXPECT_EQ(out, "x,");
  }
}

TEST(AppendResultFieldDecimal, AppendsToWhatIsThere) {
  std::string out = "1,";
  appendResultFieldDecimal(out, 0.5, 1);
  appendResultFieldDecimal(out, -2.0, 2);
  EXPECT_EQ(out, "1,0.5-2.00");
}

}  // namespace
}  // namespace showerchart
