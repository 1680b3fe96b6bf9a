// The one writer of fixed decimals: correctly rounded from the binary value as std::to_chars
// rounds, a leading zero, no sign on a zero, nothing for a value that is not finite.
#include "common/output/decimal_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace meteor_output {
namespace {

TEST(AppendFixed, TableOfValues) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } const cases[] = {
      {0.5, 1, "0.5"},
      {-0.5, 1, "-0.5"},
      {0.0, 0, "0"},
      {0.0, 2, "0.00"},
      {12.0, 1, "12.0"},
      {-3.6, 1, "-3.6"},
      {2.0912, 2, "2.09"},
      // The binary value decides: 2.675 and 1.005 lie just below their decimal texts.
      {2.675, 2, "2.67"},
      {1.005, 2, "1.00"},
      {0.15, 1, "0.1"},
      {9.95, 1, "9.9"},
      {0.35, 1, "0.3"},  // 0.34999999999999997...
      // Exactly on the half: to the even digit.
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {0.25, 1, "0.2"},
      {-0.25, 1, "-0.2"},
      {0.75, 1, "0.8"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      // Carries through the point.
      {9.96, 1, "10.0"},
      {99.995, 2, "100.00"},  // 99.99500000000000455...
      {-9.96, 1, "-10.0"},
      // A value that rounds to zero, and negative zero: no sign.
      {-0.04, 1, "0.0"},
      {-0.0, 1, "0.0"},
      {-0.004, 2, "0.00"},
      {-0.4, 0, "0"},
      // Large and small values in full.
      {1234567.0, 1, "1234567.0"},
      {1e20, 1, "100000000000000000000.0"},
      {-2.5e17, 2, "-250000000000000000.00"},
      {1e-300, 3, "0.000"},
      {1e22, 0, "10000000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
    EXPECT_EQ(fixedText(c.value, c.decimals), c.expected);
  }
}

TEST(AppendFixed, SweepAgreesWithTheLibrarysToChars) {
  // k/1000 and k/1024 (every binary half among them) to zero to three decimals, compared with
  // std::to_chars itself but for the sign of a zero.
  for (int k = -20000; k <= 20000; ++k) {
    for (const double value : {k / 1000.0, k / 1024.0}) {
      for (int decimals = 0; decimals <= 3; ++decimals) {
        std::array<char, 64> buffer;
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
        std::string expected(buffer.data(), result.ptr);
        if (expected.front() == '-' && expected.find_first_of("123456789") == std::string::npos)
          expected.erase(0, 1);
        ASSERT_EQ(fixedText(value, decimals), expected) << value << " with " << decimals;
      }
    }
  }
}

TEST(AppendFixed, NothingForValuesThatAreNotFinite) {
  for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
    std::string out = "x,";
    appendFixed(out, value, 1);
    EXPECT_EQ(out, "x,");
  }
}

TEST(AppendFixed, AppendsToWhatIsThere) {
  std::string out = "1,";
  appendFixed(out, 0.5, 1);
  appendFixed(out, -2.0, 2);
  EXPECT_EQ(out, "1,0.5-2.00");
}

TEST(AppendInteger, TableOfValues) {
  struct Case {
    std::int32_t value;
    const char* expected;
  } const cases[] = {
      {0, "0"},
      {7, "7"},
      {-5, "-5"},
      {10000, "10000"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const Case& c : cases) {
    std::string out = ">";
    appendInteger(out, c.value);
    EXPECT_EQ(out, std::string(">") + c.expected);
  }
}

}  // namespace
}  // namespace meteor_output
