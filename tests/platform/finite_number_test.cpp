// A whole text as one finite number: what the command lines and the CSV readers take.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "common/platform/decimal_conversion.hpp"

namespace platform {
namespace {

TEST(FiniteNumber, TableOfTexts) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  } const cases[] = {
      {"5.5", 5.5},
      {"-0.25", -0.25},
      {"20", 20.0},
      {"1e3", 1000.0},
      {".5", 0.5},
      {"", std::nullopt},
      {"+5", std::nullopt},    // a sign of plus is the caller's to allow
      {" 5", std::nullopt},    // blanks too
      {"5 ", std::nullopt},
      {"5.5x", std::nullopt},
      {"x", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},  // out of range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(finiteNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace platform
