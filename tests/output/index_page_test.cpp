// The shared pieces of the charting programs' index pages.
#include "common/output/index_page.hpp"

#include <gtest/gtest.h>

#include <string>

namespace meteor_output {
namespace {

// The expected markup stops after a separator with the paragraph still open, so the caller has to
// add the rest of the line and close it. An empty date changes the wording to "no valid date",
// while an empty locality keeps both its separators and leaves two blanks between them.
TEST(AppendNightHeading, TableOfNights) {
  struct Case {
    const char* what;
    std::int32_t ordinal;
    const char* label;
    const char* eveningDate;
    const char* locality;
    const char* markup;
  } const cases[] = {
      {"a dated night", 3, "Perseids", "1995-08-12", "Ondrejov",
       "<h2>Night 3: Perseids</h2>\n<p class=\"site\">evening of 1995-08-12 &middot; Ondrejov "
       "&middot; "},
      {"no valid date", 1, "", "", "", "<h2>Night 1: </h2>\n<p class=\"site\">no valid date "
       "&middot;  &middot; "},
      {"outside text escaped", 12, "<b>&", "2001-11-17", "\"Brno\"",
       "<h2>Night 12: &lt;b&gt;&amp;</h2>\n<p class=\"site\">evening of 2001-11-17 &middot; "
       "&quot;Brno&quot; &middot; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    // Label, date and locality are all texts, so two of them swapped would still compile; only the
    // expected markup would show it.
    appendNightHeading(out, c.ordinal, c.label, c.eveningDate, c.locality);
    EXPECT_EQ(out, c.markup);
  }
}

// The page's start, its width and its end are checked, not the style rules between, which can
// change without touching this test.
TEST(AppendIndexPageStart, TitleWidthAndTheRulesOfThePage) {
  std::string out;
  appendIndexPageStart(out, "Radiant maps", 1260, "td.n{text-align:right}\n");
  // A search backwards from position 0 can match only at the very start, so the result is 0 or
  // npos.
  EXPECT_EQ(out.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>Radiant maps</title>\n<style>\n",
                      0),
            0u)
      << out;
  EXPECT_NE(out.find("max-width:1260px;"), std::string::npos) << out;
  // The caller's rule comes last in the style element, so it wins over an earlier rule of equal
  // weight.
  const std::string end =
      "td.n{text-align:right}\n</style>\n</head>\n<body>\n<h1>Radiant maps</h1>\n";
  // Without this check a page shorter than the ending would make the unsigned subtraction below
  // wrap round, and substr would throw.
  ASSERT_GE(out.size(), end.size());
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
}

}  // namespace
}  // namespace meteor_output
