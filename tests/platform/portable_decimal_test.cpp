// The portable decimal conversions against the C++ library's own std::to_chars and
// std::from_chars: the same texts, values, error codes and end pointers, over the cases where a
// writer or reader is most easily wrong, and over a seeded sweep of the whole double range.
#include "common/platform/portable_decimal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace portable = platform::portable;

// Doubles that sit on rounding edges of the decimal writers.
const std::vector<double>& hardValues() {
  static const std::vector<double> values = {
      0.0, -0.0, 1.0, -1.0,
      // Exact halves: ties go to the even digit.
      0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.625, 1.0625, 2.675, 1.005, 1e23, 5e-1, 9.5, 99.5,
      999.5, 0.045, 0.015, 0.025, -0.125,
      // Just beside a half: the exact binary value decides.
      std::nextafter(0.125, 1.0), std::nextafter(0.125, 0.0), std::nextafter(2.5, 3.0),
      std::nextafter(2.5, 2.0),
      // Where the 16th and 17th significant digits decide.
      0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 123456789012345678.0, 9007199254740993.0,
      9007199254740991.0, 1234567890123456.5, 0.30000000000000004, 4.35, 4.45, 1.15, 100.25,
      1e15 + 0.5, 1e16, 9.999999999999999e22, 999999999999999.9, 0.9999999999999999,
      // Carries through every digit.
      9.9999999999999995, 99.99999999999999, 0.0099999, 0.995, 0.9949999999999999,
      // Subnormals and the ends of the range.
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      2 * std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
      std::nextafter(std::numeric_limits<double>::min(), 0.0), 2.2250738585072009e-308,
      std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e308, 1e-300,
      4.9406564584124654e-324 * 3, 1e-320,
      // Values the programs write every day.
      14.45, 43.77, 87.75, 62.52, 115.06, 58.32, 0.01745329252, 57.29577951, 360.0, -90.0,
      6.4, 2.66, 0.39, 1.97, 0.11, 12.7, 27.3, 109.5, 113.4, -3.6, 1234.565, 0.0049, -0.0049,
      -0.005, 0.005, 1e-7, 3e9, 4.294967296e9};
  return values;
}

std::string stdScientific(double value, int precision) {
  char buffer[800];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, result.ptr);
}

std::string portableScientific(double value, int precision) {
  char buffer[800];
  const auto result = portable::toCharsScientific(buffer, buffer + sizeof buffer, value, precision);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, result.ptr);
}

std::string stdFixed(double value, int precision) {
  char buffer[1200];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, result.ptr);
}

std::string portableFixed(double value, int precision) {
  char buffer[1200];
  const auto result = portable::toCharsFixed(buffer, buffer + sizeof buffer, value, precision);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, result.ptr);
}

TEST(PortableDecimal, ScientificDigitsAsTheLibraryWritesThem) {
  for (double value : hardValues()) {
    for (int precision : {0, 1, 2, 5, 14, 15, 16, 17, 20, 40}) {
      EXPECT_EQ(portableScientific(value, precision), stdScientific(value, precision))
          << "value " << std::bit_cast<std::uint64_t>(value) << " precision " << precision;
    }
  }
}

TEST(PortableDecimal, FixedDigitsAsTheLibraryWritesThem) {
  for (double value : hardValues()) {
    for (int precision : {0, 1, 2, 3, 6, 10, 17, 30, 330}) {
      EXPECT_EQ(portableFixed(value, precision), stdFixed(value, precision))
          << "value " << std::bit_cast<std::uint64_t>(value) << " precision " << precision;
    }
  }
}

TEST(PortableDecimal, InfinitiesAndNansAsTheLibraryWritesThem) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double value : {infinity, -infinity, nan, -nan}) {
    EXPECT_EQ(portableFixed(value, 2), stdFixed(value, 2));
    EXPECT_EQ(portableScientific(value, 15), stdScientific(value, 15));
  }
}

TEST(PortableDecimal, TooSmallABufferIsReportedAsTheLibraryReportsIt) {
  struct Case {
    double value;
    int precision;
    std::size_t room;
  };
  for (const Case& c : {Case{123456.0, 2, 8}, Case{123456.0, 2, 9}, Case{-1.5, 1, 3},
                        Case{1e300, 0, 300}, Case{0.5, 3, 4}, Case{0.5, 3, 5}}) {
    char expected[400];
    char actual[400];
    const auto want =
        std::to_chars(expected, expected + c.room, c.value, std::chars_format::fixed, c.precision);
    const auto got = portable::toCharsFixed(actual, actual + c.room, c.value, c.precision);
    EXPECT_EQ(got.ec, want.ec) << c.value << " in " << c.room;
    EXPECT_EQ(got.ptr - actual, want.ptr - expected) << c.value << " in " << c.room;
    if (want.ec == std::errc()) {
      EXPECT_EQ(std::string(actual, got.ptr), std::string(expected, want.ptr));
    }
  }
}

// Reads `text` both ways; value, error code and the characters used must agree.
void expectSameReading(const std::string& text) {
  constexpr double untouched = 42.25;
  double expected = untouched;
  double actual = untouched;
  const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
  const auto got = portable::fromChars(text.data(), text.data() + text.size(), actual);
  EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
  EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
  } else {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
        << '"' << text << '"';
  }
}

TEST(PortableDecimal, ReadsHardTextsAsTheLibraryReadsThem) {
  const std::vector<std::string> texts = {
      // Forms and the characters each one takes.
      "0", "-0", "1", "-1", ".5", "5.", "-.5", "0.0", "00012.50", "1e5", "1E5", "1e+5", "1e-5",
      "1e", "1e+", "1e-", "1ex", "1.5e3x", "12abc", "+1", " 1", ".", "-", "", "e5", "-e5",
      "0x1p3", "1d5", "1,5", "inf", "-inf", "INF", "Infinity", "-infinity", "infinit", "infx",
      "nan", "-nan", "NaN", "nan(abc_1)", "nan(", "nan()", "nan(a-b)", "na", "in",
      // Halfway between two doubles, and just beside it.
      "9007199254740993", "9007199254740993.0000000000000000001", "9007199254740992.9999999999",
      "9007199254740995", "0.1", "0.2", "0.3", "2.675", "1.005",
      "4.35", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
      "179769313486231580793728971405301e276", "179769313486231580793728971405302e276",
      "1e308", "1e309", "-1e309", "1e400", "1e-400", "1e-5000000000000", "1e5000000000000",
      "0e5000000000000", "0.000000e-5000",
      // Subnormals, the smallest of them and half of it.
      "4.9406564584124654e-324", "4e-324", "5e-324", "3e-324", "2e-324",
      "2.4703282292062327e-324", "2.4703282292062328e-324", "2.47032822920623272e-324",
      "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072009e-308",
      "1e-310", "1.5e-320", "1e-323",
      // Many digits, where only the last decides.
      "0.1000000000000000055511151231257827021181583404541015625",
      "0.1000000000000000055511151231257827021181583404541015624",
      "0.1000000000000000055511151231257827021181583404541015626",
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203124",
      "1.00000000000000011102230246251565404236316680908203126",
      "14.45", "43.77", "-3.6", "6.4", "360", "57.29577951", "0.01745329252"};
  for (const std::string& text : texts) expectSameReading(text);
}

TEST(PortableDecimal, ReadsTheLongestFieldsAsTheLibraryReadsThem) {
  // A field of the record layer holds up to a thousand characters; the reader keeps 800
  // significant digits and must still see a non-zero digit at the very end.
  const std::string halfway = "9007199254740993";
  for (std::size_t length : {790u, 799u, 800u, 801u, 999u, 1000u, 1500u}) {
    expectSameReading(halfway + std::string(length - halfway.size(), '0'));
    expectSameReading(halfway + std::string(length - halfway.size() - 1, '0') + "1");
    expectSameReading(halfway + "." + std::string(length, '0') + "1");
    expectSameReading(halfway + "." + std::string(length, '0'));
    // (appended piece by piece: g++ 12 warns wrongly of overlap for "text" + std::string)
    expectSameReading(std::string("0.").append(length, '0').append("1e").append(std::to_string(length)));
    expectSameReading(std::string(length, '9'));
    expectSameReading(std::string("0.").append(length, '9').append("e-300"));
    expectSameReading(std::string(length, '0').append("1.5"));
    expectSameReading(std::string("-").append(length, '1').append("e-").append(std::to_string(length + 10)));
  }
}

// A seeded sweep: doubles of every exponent, written at the precisions the programs use and
// read back from the library's own shortest and 17-digit texts.
TEST(PortableDecimal, AgreesWithTheLibraryOverASeededSweep) {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  auto next = [&state] {
    state += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  };
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(next());
    if (!std::isfinite(value)) continue;
    const int precision = static_cast<int>(next() % 20);
    ASSERT_EQ(portableScientific(value, precision), stdScientific(value, precision)) << value;
    if (std::fabs(value) < 1e30) {
      ASSERT_EQ(portableFixed(value, precision), stdFixed(value, precision)) << value;
    }
    char text[64];
    const auto shortest = std::to_chars(text, text + sizeof text, value);
    expectSameReading(std::string(text, shortest.ptr));
    expectSameReading(stdScientific(value, 16));
    expectSameReading(stdScientific(value, 20));
  }
  // Numbers as the programs meet them: a few decimals, of moderate size.
  for (int i = 0; i < 20000; ++i) {
    const double value = static_cast<double>(static_cast<std::int64_t>(next() % 2000000001) - 1000000000) /
                         std::pow(10.0, static_cast<double>(next() % 8));
    for (int precision : {0, 1, 2, 3, 15})
      ASSERT_EQ(portableFixed(value, precision), stdFixed(value, precision)) << value;
    ASSERT_EQ(portableScientific(value, 15), stdScientific(value, 15)) << value;
    expectSameReading(stdFixed(value, static_cast<int>(next() % 12)));
  }
}

}  // namespace
