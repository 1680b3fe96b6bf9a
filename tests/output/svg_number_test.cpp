// Numbers in SVG attributes (common/output/svg_number.hpp).
#include <gtest/gtest.h>

#include <string>

#include "common/output/svg_number.hpp"

namespace meteor_output {
namespace {

// Checks how numbers are written into SVG attributes: rounded to two decimals, without trailing
// zeros or a minus sign on zero, and added after whatever the string already holds.
TEST(AppendSvgNumber, AtMostTwoDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},        {-0.0, "0"},         {-0.001, "0"},     {0.004, "0"},
      {12.5, "12.5"},    {3.14159, "3.14"},   {40.0, "40"},      {100.0, "100"},
      {-12.345, "-12.35"}, {0.1, "0.1"},      {396.0, "396"},    {1e6, "1000000"},
      {2.999, "3"},      {-7.5, "-7.5"},
  };
  for (const Case& c : cases) {
    std::string out = "x=";
    appendSvgNumber(out, c.value);
    EXPECT_EQ(out, std::string("x=") + c.text) << c.value;
  }
}

TEST(AppendNumberAttribute, NameQuotesAndTheShortNumber) {
  std::string out = "<circle";
  appendNumberAttribute(out, "cx", 412.0);
  appendNumberAttribute(out, "cy", -0.001);
  // The double nearest to 1.255 lies just below it, at about 1.25499999999999989, so rounding to
  // two decimals gives 1.25, not 1.26.
  appendNumberAttribute(out, "stroke-width", 1.255);
  EXPECT_EQ(out, "<circle cx=\"412\" cy=\"0\" stroke-width=\"1.25\"");
}

}  // namespace
}  // namespace meteor_output
