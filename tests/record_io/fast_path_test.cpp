// The quick conversions against the full ones: formatFixed against formatFixedReference,
// convertReal against convertRealReference, and the one-pass field readers against the
// collection followed by the full conversion, over seeded random values of every kind that the
// quick paths settle themselves or hand on (halves, huge and tiny values, long mantissas, large
// exponents, fields with commas and inner blanks, texts that are no number at all).  Every
// text and every double, down to the sign of a zero, must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "common/record_io/fields.hpp"

namespace {

using namespace record_io::fields;

// Unoptimised and sanitised builds run a tenth of the values.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr int scaleDown = 10;
#else
constexpr int scaleDown = 1;
#endif

// Every value is written with 0 to 6 decimals, the counts of the layouts in use, and with one
// more count taken in turn from these, up to where 10^d is no longer exact and beyond.
constexpr int largestDecimals = 6;
constexpr int furtherDecimals[] = {7, 9, 12, 15, 17, 22, 23, 30};

bool sameFixedText(double value, int decimals, ::testing::AssertionResult& failure) {
  char quick[formattedCapacity];
  char full[formattedCapacity];
  const std::string_view quickText(quick, formatFixed(value, decimals, quick));
  const std::string_view fullText(full, formatFixedReference(value, decimals, full));
  if (quickText == fullText) return true;
  char shown[40];
  std::snprintf(shown, sizeof shown, "%.17g", value);
  failure = ::testing::AssertionFailure() << shown << " with " << decimals << " decimals: \""
                                          << quickText << "\" instead of \"" << fullText << "\"";
  return false;
}

// Compares the value number `valueNumber` for the decimals in use and one further count;
// false (with a message) at the first difference.
bool sameFixedTexts(double value, int valueNumber, ::testing::AssertionResult& failure) {
  for (int decimals = 0; decimals <= largestDecimals; ++decimals) {
    if (!sameFixedText(value, decimals, failure)) return false;
  }
  const std::size_t turn = static_cast<std::size_t>(valueNumber) % std::size(furtherDecimals);
  return sameFixedText(value, furtherDecimals[turn], failure);
}

// Runs `count` values from `next` through sameFixedTexts.
template <typename NextValue>
::testing::AssertionResult fixedTextsAgree(int count, NextValue next) {
  ::testing::AssertionResult failure = ::testing::AssertionSuccess();
  for (int i = 0; i < count; ++i) {
    if (!sameFixedTexts(next(), i, failure)) return failure;
  }
  return ::testing::AssertionSuccess();
}

TEST(FixedOutputQuickPath, AgreesOnRandomBitPatterns) {
  // Every exponent, subnormals, infinities and NaNs included.
  std::mt19937_64 random(20240811);
  EXPECT_TRUE(fixedTextsAgree(250000 / scaleDown, [&] { return std::bit_cast<double>(random()); }));
}

TEST(FixedOutputQuickPath, AgreesOnValuesOfEveryMagnitude) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> power(-12, 12);
  EXPECT_TRUE(fixedTextsAgree(250000 / scaleDown,
                              [&] { return unit(random) * std::pow(10.0, power(random)); }));
}

TEST(FixedOutputQuickPath, AgreesOnDecimalValuesAndTheirNeighbours) {
  // Values written with a few decimals (12.35, -0.005, 999.95), as the programs compute and
  // show them, and the doubles a few units in the last place away.
  std::mt19937_64 random(31);
  std::uniform_int_distribution<std::int64_t> digits(-99999999, 99999999);
  std::uniform_int_distribution<int> places(0, largestDecimals + 2);
  std::uniform_int_distribution<int> ulps(-4, 4);
  EXPECT_TRUE(fixedTextsAgree(500000 / scaleDown, [&] {
    double value = static_cast<double>(digits(random)) / std::pow(10.0, places(random));
    for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
      value = std::nextafter(value, step > 0 ? 1e300 : -1e300);
    return value;
  }));
}

TEST(FixedOutputQuickPath, AgreesNearEveryHalfOfTheLastDecimal) {
  // k/2 * 10^-d for odd k, the point where the rounding turns, and up to 64 ulps around it.
  std::mt19937_64 random(53);
  std::uniform_int_distribution<std::int64_t> halves(0, 2000000000);
  std::uniform_int_distribution<int> places(0, largestDecimals);
  std::uniform_int_distribution<int> ulps(-64, 64);
  std::bernoulli_distribution negative(0.5);
  EXPECT_TRUE(fixedTextsAgree(1000000 / scaleDown, [&] {
    const double odd = static_cast<double>(2 * halves(random) + 1);
    double value = odd / (2.0 * std::pow(10.0, places(random)));
    for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
      value = std::nextafter(value, step > 0 ? 1e300 : -1e300);
    return negative(random) ? -value : value;
  }));
}

TEST(FixedOutputQuickPath, AgreesOnIntegersAndTheEdgesOfTheRange) {
  std::mt19937_64 random(71);
  std::uniform_int_distribution<std::int64_t> integer(-(std::int64_t{1} << 53),
                                                      std::int64_t{1} << 53);
  std::uniform_int_distribution<int> small(-100000, 100000);
  EXPECT_TRUE(fixedTextsAgree(200000 / scaleDown, [&] {
    return static_cast<double>(random() % 2 == 0 ? integer(random) : small(random));
  }));

  const double edges[] = {0.0,
                          -0.0,
                          0.5,
                          -0.5,
                          0.05,
                          0.15,
                          0.25,
                          999999999.4,
                          999999999.5,
                          999999999.6,
                          1e9,
                          -1e9,
                          1e15,
                          1e16,
                          9007199254740993.0,
                          1e22,
                          1e300,
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          -std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::epsilon(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  std::size_t next = 0;
  EXPECT_TRUE(fixedTextsAgree(static_cast<int>(std::size(edges)), [&] { return edges[next++]; }));
}

// --- Integer output ----------------------------------------------------------------------------

TEST(IntegerOutputQuickPath, FieldsInPlaceAgreeWithTheRightAlignedText) {
  // The text of formatInteger right-aligned, or asterisks where it does not fit, for integers
  // of every length and every width up to two more than the longest text.
  std::mt19937_64 random(307);
  std::uniform_int_distribution<int> digits(0, 10);
  for (int i = 0; i < 300000 / scaleDown; ++i) {
    const auto scale = static_cast<std::int64_t>(std::pow(10.0, digits(random)));
    std::int64_t wide = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(scale));
    if (random() % 2 == 0) wide = -wide;
    if (i == 0) wide = std::numeric_limits<std::int32_t>::min();
    if (i == 1) wide = std::numeric_limits<std::int32_t>::max();
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    char text[formattedCapacity];
    const std::string plain(text, formatInteger(value, text));
    const std::size_t width = 1 + static_cast<std::size_t>(random() % 13);
    const std::string expected = plain.size() > width
                                     ? std::string(width, '*')
                                     : std::string(width - plain.size(), ' ') + plain;
    std::string field(width + 2, '#');
    formatIntegerField(value, width, field.data());
    ASSERT_EQ(field, expected + "##") << value << " in " << width << " columns";
  }
}

// --- Real input --------------------------------------------------------------------------------

constexpr int realDecimalsChecked[] = {0, 1, 2, 3, 4, 5, 6, 9, 22, 30};

bool sameReal(const std::string& text, ::testing::AssertionResult& failure) {
  for (const int decimals : realDecimalsChecked) {
    double quick = 47.11;
    double full = 47.11;
    const bool quickConverts = convertReal(text, decimals, quick);
    const bool fullConverts = convertRealReference(text, decimals, full);
    if (quickConverts != fullConverts ||
        std::bit_cast<std::uint64_t>(quick) != std::bit_cast<std::uint64_t>(full)) {
      char shown[160];
      std::snprintf(shown, sizeof shown, "%s %.17g instead of %s %.17g",
                    quickConverts ? "converts to" : "fails with", quick,
                    fullConverts ? "converts to" : "fails with", full);
      failure = ::testing::AssertionFailure()
                << "\"" << text << "\" with " << decimals << " decimals " << shown;
      return false;
    }
  }
  return true;
}

template <typename NextText>
::testing::AssertionResult realsAgree(int count, NextText next) {
  ::testing::AssertionResult failure = ::testing::AssertionSuccess();
  for (int i = 0; i < count; ++i) {
    if (!sameReal(next(), failure)) return failure;
  }
  return ::testing::AssertionSuccess();
}

// A random real in the field notation: sign, digits with a point or none (leading zeros now
// and then), and an exponent in one of its forms.
std::string randomRealText(std::mt19937_64& random) {
  std::string text;
  const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  if (chance(30)) text += chance(50) ? '-' : '+';
  if (chance(20)) text.append(random() % 4, '0');
  const int digitCount = static_cast<int>(random() % (chance(80) ? 9 : 25));
  const int point = chance(60) ? static_cast<int>(random() % (digitCount + 1)) : -1;
  for (int i = 0; i <= digitCount; ++i) {
    if (i == point) text += '.';
    if (i < digitCount) text += static_cast<char>('0' + random() % 10);
  }
  if (chance(25)) {
    static const char* const letters[] = {"E", "e", "D", "d", "E+", "E-", "d-", "+", "-"};
    text += letters[random() % std::size(letters)];
    const int exponentDigits = 1 + static_cast<int>(random() % (chance(90) ? 2 : 7));
    for (int i = 0; i < exponentDigits; ++i) text += static_cast<char>('0' + random() % 10);
  }
  return text;
}

TEST(RealInputQuickPath, AgreesOnRandomFieldTexts) {
  std::mt19937_64 random(101);
  EXPECT_TRUE(realsAgree(1000000 / scaleDown, [&] { return randomRealText(random); }));
}

TEST(RealInputQuickPath, AgreesOnTheTextsOfRandomDoubles) {
  // Every double written in full to 17 digits, also below and above the exact range.
  std::mt19937_64 random(103);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> power(-30, 30);
  std::uniform_int_distribution<int> precision(1, 17);
  char buffer[64];
  EXPECT_TRUE(realsAgree(500000 / scaleDown, [&] {
    const double value = unit(random) * std::pow(10.0, power(random));
    const char* const formats[] = {"%.*e", "%.*f", "%.*g"};
    std::snprintf(buffer, sizeof buffer, formats[random() % 3], precision(random), value);
    return std::string(buffer);
  }));
}

TEST(RealInputQuickPath, AgreesOnTextsThatAreNoReal) {
  // Strings of the characters that may stand in a numeric field.
  std::mt19937_64 random(107);
  static constexpr std::string_view alphabet = "0123456789..++--eEdDx*/";
  EXPECT_TRUE(realsAgree(500000 / scaleDown, [&] {
    std::string text(random() % 9, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  }));
}

TEST(RealInputQuickPath, AgreesAtTheEdgesOfTheExactRange) {
  const char* const texts[] = {
      "",       "-",      "+",      ".",      "-.",     "0",      "-0",     "-0.",    "-.0",
      "+0",     "-0e5",   "-0e99",  "0e-400", "1e22",   "1e23",   "1e-22",  "1e-23",  "-1e22",
      "9007199254740992",           "9007199254740993",           "9007199254740991",
      "900719925474099.3",          "1234567890123456789",        "12345678901234567890",
      "00000000000000000000000001", "1.7976931348623157e308",     "1e309",  "-1e309",
      "4.9e-324",                   "1e-400", "1E",     "1E+",    "E5",     "+5",     "5+",
      "1.5+1",  "1.5-1",  "1..5",   "1.5E1",  "1.5d1",  "1e100000000",        ".e1",
      "1e2e3",  "--1",    "+-1",    "1 ",     "1x",     "123456789012345.6e7"};
  std::size_t next = 0;
  EXPECT_TRUE(realsAgree(static_cast<int>(std::size(texts)),
                         [&] { return std::string(texts[next++]); }));
}

// --- Whole numeric fields ----------------------------------------------------------------------

// A line of numeric-looking columns: mostly blanks, digits, signs and points, now and then an
// exponent letter, a comma or a tab, and of a random length, so that fields run off its end.
std::string randomFieldLine(std::mt19937_64& random) {
  static constexpr std::string_view common = "  0123456789012345678901234567890123456789...-";
  static constexpr std::string_view rare = "+,\tEeDdx";
  std::string line(random() % 16, ' ');
  for (char& c : line) {
    c = random() % 20 == 0 ? rare[random() % rare.size()] : common[random() % common.size()];
  }
  return line;
}

struct FieldPlace {
  std::size_t column;
  std::size_t width;
};

FieldPlace randomFieldPlace(std::mt19937_64& random) {
  return {static_cast<std::size_t>(random() % 8), 1 + static_cast<std::size_t>(random() % 10)};
}

std::string describe(const std::string& line, FieldPlace place) {
  return "\"" + line + "\" at " + std::to_string(place.column) + " width " +
         std::to_string(place.width);
}

TEST(NumericFieldQuickPath, IntegerFieldsAgreeWithCollectionAndConversion) {
  std::mt19937_64 random(211);
  for (int i = 0; i < 1000000 / scaleDown; ++i) {
    const std::string line = randomFieldLine(random);
    const FieldPlace place = randomFieldPlace(random);

    NumericField collected;
    const std::size_t expectedNext =
        collectNumericField(line, place.column, place.width, collected);
    std::int32_t expected = 4711;
    const bool expectedConverts = convertInteger(collected.view(), expected);

    std::int32_t value = 4711;
    bool converts = false;
    const std::size_t next = readIntegerField(line, place.column, place.width, value, converts);
    ASSERT_EQ(converts, expectedConverts) << describe(line, place);
    ASSERT_EQ(value, expected) << describe(line, place);
    ASSERT_EQ(next, expectedNext) << describe(line, place);
  }
}

TEST(NumericFieldQuickPath, IntegerFieldsAgreeAtTheEdgesOfTheRange) {
  const char* const lines[] = {"2147483647",  "2147483648",  "-2147483648", "-2147483649",
                               "+2147483647", "+2147483648", "4294967296",  "9999999999",
                               "00000000012", "-0000000001", "-",           "+",
                               "  -7  ",      "- 7",         "7-",          "1.",
                               "",            "   ",         "12,3",        "1\t2"};
  for (const char* const line : lines) {
    NumericField collected;
    const std::size_t width = std::string_view(line).size() + 1;
    const std::size_t expectedNext = collectNumericField(line, 0, width, collected);
    std::int32_t expected = 4711;
    const bool expectedConverts = convertInteger(collected.view(), expected);
    std::int32_t value = 4711;
    bool converts = false;
    EXPECT_EQ(readIntegerField(line, 0, width, value, converts), expectedNext) << line;
    EXPECT_EQ(converts, expectedConverts) << line;
    EXPECT_EQ(value, expected) << line;
  }
}

TEST(NumericFieldQuickPath, RealFieldsAgreeWithCollectionAndFullConversion) {
  std::mt19937_64 random(223);
  for (int i = 0; i < 1000000 / scaleDown; ++i) {
    const std::string line = randomFieldLine(random);
    const FieldPlace place = randomFieldPlace(random);
    const int decimals = realDecimalsChecked[random() % std::size(realDecimalsChecked)];

    NumericField collected;
    const std::size_t expectedNext =
        collectNumericField(line, place.column, place.width, collected);
    double expected = 47.11;
    const bool expectedConverts = convertRealReference(collected.view(), decimals, expected);

    double value = 47.11;
    bool converts = false;
    const std::size_t next =
        readRealField(line, place.column, place.width, decimals, value, converts);
    const auto where = [&] {
      return describe(line, place) + " with " + std::to_string(decimals) + " decimals";
    };
    ASSERT_EQ(converts, expectedConverts) << where();
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
        << where() << ": " << value << " instead of " << expected;
    ASSERT_EQ(next, expectedNext) << where();
  }
}

TEST(NumericFieldQuickPath, CollectionMatchesTheColumnRule) {
  // The kept characters are those of the field's columns on the line up to a comma, blanks and
  // tabs left out; the next item starts behind the comma or at the field's end.
  std::mt19937_64 random(227);
  for (int i = 0; i < 1000000 / scaleDown; ++i) {
    const std::string line = randomFieldLine(random);
    const FieldPlace place = randomFieldPlace(random);
    std::string expected;
    std::size_t expectedNext = place.column + place.width;
    for (std::size_t at = place.column; at < place.column + place.width && at < line.size(); ++at) {
      if (line[at] == ',') {
        expectedNext = at + 1;
        break;
      }
      if (line[at] != ' ' && line[at] != '\t') expected += line[at];
    }
    NumericField collected;
    const std::size_t next = collectNumericField(line, place.column, place.width, collected);
    ASSERT_EQ(collected.view(), expected) << describe(line, place);
    ASSERT_EQ(next, expectedNext) << describe(line, place);
  }
}

}  // namespace
