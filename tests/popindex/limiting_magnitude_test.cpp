// The limiting magnitude in a section's title line.
#include <gtest/gtest.h>

#include <optional>

#include "popindex/limiting_magnitude.hpp"

namespace popindex {
namespace {

TEST(TitleLimitingMagnitude, TheFormsObserversWrite) {
  struct Case {
    const char* title;
    std::optional<double> limit;
  };
  const Case cases[] = {
      {"2023 08 11/12  Ondrejov  LM 6.2  Teff 2.40 h", 6.2},
      {"lm=5.8", 5.8},
      {"LM: 6", 6.0},
      {"Lm:6.45 at the end", 6.45},
      {"lM=   5.9", 5.9},
      {"LM\t6.3", 6.3},
      {"LM 6,2 with a decimal comma", 6.2},
      {"(LM 6.5)", 6.5},
      {"LM 6. and nothing after the point", 6.0},
      {"LM 6.2h", 6.2},
      {"after a word LM 5.5", 5.5},
      {"LM unknown, later LM 6.1", 6.1},  // the first LM that a number follows
      {"LM 6.1 and LM 5.0", 6.1},
      {"", std::nullopt},
      {"no limit named", std::nullopt},
      {"LM", std::nullopt},
      {"LM ", std::nullopt},
      {"LM6.2", std::nullopt},     // not the word LM
      {"LM = 6.2", std::nullopt},  // "=" must follow LM at once
      {"ELM 6.2", std::nullopt},
      {"LMT 6.2", std::nullopt},
      {"2LM 6.2", std::nullopt},
      {"LM -1", std::nullopt},
      {"LM .5", std::nullopt},
      {"\xc8LM 6.0", std::nullopt},  // a letter of Windows-1250 before it: part of a word
      {"\xc3\x89LM 6.0", std::nullopt},  // and of UTF-8
  };
  for (const Case& c : cases) {
    const std::optional<double> got = titleLimitingMagnitude(c.title);
    ASSERT_EQ(got.has_value(), c.limit.has_value()) << '"' << c.title << '"';
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.limit) << '"' << c.title << '"';
    }
  }
}

}  // namespace
}  // namespace popindex
