// The estimate of each shower: r and its error from the counts, the meteors left out, and the
// reasons for no estimate.  Reference values from reference_values.py.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "popindex/shower_estimate.hpp"

namespace popindex {
namespace {

// Both ends are included, so magnitudesFrom(-3, 6) gives ten values. A case's counts pair with
// these by position and must be just as many; a first above last gives an empty list.
std::vector<int> magnitudesFrom(int first, int last) {
  std::vector<int> magnitudes;
  for (int k = first; k <= last; ++k) magnitudes.push_back(k);
  return magnitudes;
}

TEST(EstimateShower, FittedShowers) {
  struct Case {
    const char* what;
    std::vector<int> magnitudes;
    std::vector<double> counts;
    double L;
    double meteors, leftOut, r, error;
  };
  // The cutoff is half a magnitude past L: with L = 5.2 it lies at 5.7, so of the 25 meteors in
  // the third case the 2 + 1 at magnitudes 6 and 7 are left out and 22 remain. The last case holds
  // the lower bound: a total of exactly ten still gets an estimate.
  const Case cases[] = {
      {"demo AAA PER", magnitudesFrom(-3, 6), {1, 1, 2.5, 4, 2.5, 7.5, 8.5, 6, 4, 1}, 6.2,
       38.0, 0.0, 1.9937418660483333, 0.15863390025476182},
      {"demo AAA SPO", magnitudesFrom(-3, 6), {0, 0, 0, 0, 0, 3.5, 5, 3.5, 1, 1}, 6.2,
       14.0, 0.0, 2.7801703034264005, 0.4517465444596094},
      {"6 and 7 fainter than L + 0.5", magnitudesFrom(0, 7), {1, 2, 3.5, 5, 6.5, 4, 2, 1}, 5.2,
       22.0, 3.0, 4.0121924414434, 0.628018845937099},
      {"exactly ten meteors", magnitudesFrom(0, 5), {0, 0, 2, 3, 5, 0}, 6.0,
       10.0, 0.0, 2.9220302064346173, 0.5733130477205808},
  };
  for (const Case& c : cases) {
    const ShowerEstimate e = estimateShower(c.magnitudes, c.counts, c.L);
    // An assertion rather than an expectation, since r and its error mean nothing to compare when
    // a reason is set; it ends the whole test, so later cases do not run.
    ASSERT_EQ(e.reason, NoEstimate::None) << c.what;
    // Exact comparison works here because the counts are multiples of 0.5, whose sums a double
    // holds without rounding. The fitted values below need a tolerance.
    EXPECT_EQ(e.meteors, c.meteors) << c.what;
    EXPECT_EQ(e.leftOut, c.leftOut) << c.what;
    EXPECT_NEAR(e.populationIndex, c.r, 1e-6) << c.what;
    EXPECT_NEAR(e.error, c.error, 1e-6) << c.what;
  }
}

TEST(EstimateShower, ReasonsForNoEstimate) {
  struct Case {
    const char* what;
    std::vector<int> magnitudes;
    std::vector<double> counts;
    std::optional<double> L;
    NoEstimate reason;
    const char* text;
    double meteors, leftOut;
  };
  // The minimum of ten is applied after the faint meteors are dropped: with L = 5.4 the two at
  // magnitude 6 lie past 5.9, which leaves 8 of 10. Without a limit nothing can be left out, so
  // all 21 count. The last three cases have enough meteors but put r outside 1.05 to 10, by
  // crowding them far above the limit or close to it.
  const Case cases[] = {
      {"no limiting magnitude", magnitudesFrom(0, 5), {1, 2, 3, 4, 5, 6}, std::nullopt,
       NoEstimate::NoLimitingMagnitude, "no limiting magnitude", 21.0, 0.0},
      {"nine and a half meteors", magnitudesFrom(0, 5), {0, 1, 2, 3, 3.5, 0}, 6.2,
       NoEstimate::TooFewMeteors, "too few meteors", 9.5, 0.0},
      {"a row of zeros", magnitudesFrom(0, 5), {0, 0, 0, 0, 0, 0}, 6.2,
       NoEstimate::TooFewMeteors, "too few meteors", 0.0, 0.0},
      {"ten meteors, but two fainter than L + 0.5", magnitudesFrom(0, 6), {0, 2, 2, 2, 2, 0, 2},
       5.4, NoEstimate::TooFewMeteors, "too few meteors", 8.0, 2.0},
      {"bright meteors under a telescopic limit", magnitudesFrom(-9, 5),
       {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12.0, NoEstimate::BelowRange,
       "r below 1.05", 10.0, 0.0},
      {"every meteor at the faintest magnitude", magnitudesFrom(0, 6), {0, 0, 0, 0, 0, 0, 12},
       6.2, NoEstimate::AboveRange, "r above 10", 12.0, 0.0},
      {"nearly every meteor near the limit", magnitudesFrom(0, 6), {0, 0, 0, 0, 0, 2, 20}, 6.4,
       NoEstimate::AboveRange, "r above 10", 22.0, 0.0},
  };
  for (const Case& c : cases) {
    const ShowerEstimate e = estimateShower(c.magnitudes, c.counts, c.L);
    EXPECT_EQ(e.reason, c.reason) << c.what;
    EXPECT_EQ(noEstimateReason(e.reason), c.text) << c.what;
    // The totals are expected to be filled in even when there is no estimate.
    EXPECT_EQ(e.meteors, c.meteors) << c.what;
    EXPECT_EQ(e.leftOut, c.leftOut) << c.what;
  }
  EXPECT_EQ(noEstimateReason(NoEstimate::None), "");
}

TEST(EstimateShower, MagnitudesMoreThanFiftyAboveTheLimitAreLeftOut) {
  // Magnitude -6 is 45 - (-6) = 51 above the limit, so its 3 meteors go; magnitude 44 is only 1
  // above and keeps its 12.
  const ShowerEstimate e = estimateShower({-6, 44}, {3, 12}, 45.0);
  EXPECT_EQ(e.leftOut, 3.0);
  EXPECT_EQ(e.meteors, 12.0);
}

// The one shower has 21 meteors at magnitudes 0 to 5, enough for an estimate under each limit used
// below, so only a missing limit can prevent one.
TablesSection sectionTitled(std::string title, int ordinal) {
  TablesSection section;
  section.ordinal = ordinal;
  section.title = std::move(title);
  section.magnitudes = magnitudesFrom(0, 5);
  section.showers.push_back({"AAA", "PER", {1, 2, 3, 4, 5, 6}});
  return section;
}

TEST(EstimateSections, TitlesAndTheirLimitingMagnitudes) {
  const std::vector<TablesSection> sections = {
      sectionTitled("  2023 08 12/13  LM 6.4  Teff 3.10 h                ", 1),
      sectionTitled("Pozorovatel Nov\xe1k, \x8a" "umava, LM=5.9   ", 2),  // Windows-1250
      sectionTitled("Pozorovatel Nov\xc3\xa1k, bez hranice", 3),       // UTF-8
      sectionTitled("", 4),
  };
  struct Expected {
    std::string title;
    // The limit passed by the caller is only a fallback: given 6.0, a title with LM 6.4 keeps 6.4,
    // and a title naming none gets 6.0.
    std::optional<double> withoutGiven, withGiven;
  };
  // Titles come out trimmed and in UTF-8: the single byte E1 becomes C3 A1, while the third title,
  // already UTF-8, must not be converted again.
  const Expected expected[] = {
      {"2023 08 12/13  LM 6.4  Teff 3.10 h", 6.4, 6.4},
      {"Pozorovatel Nov\xc3\xa1k, \xc5\xa0umava, LM=5.9", 5.9, 5.9},
      {"Pozorovatel Nov\xc3\xa1k, bez hranice", std::nullopt, 6.0},
      {"", std::nullopt, 6.0},
  };
  const std::vector<SectionEstimates> without = estimateSections(sections, std::nullopt);
  const std::vector<SectionEstimates> with = estimateSections(sections, 6.0);
  ASSERT_EQ(without.size(), 4u);
  ASSERT_EQ(with.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // Each result points at the caller's own section, not a copy, so the sections must outlive the
    // estimates.
    EXPECT_EQ(without[i].section, &sections[i]);
    EXPECT_EQ(without[i].title, expected[i].title) << i;
    EXPECT_EQ(without[i].limitingMagnitude, expected[i].withoutGiven) << i;
    EXPECT_EQ(with[i].limitingMagnitude, expected[i].withGiven) << i;
    ASSERT_EQ(with[i].showers.size(), 1u);
    EXPECT_EQ(with[i].showers[0].reason, NoEstimate::None) << i;
    // A section without a limit still lists its shower, with the reason set.
    EXPECT_EQ(without[i].showers[0].reason, expected[i].withoutGiven ? NoEstimate::None
                                                                     : NoEstimate::NoLimitingMagnitude)
        << i;
  }
}

}  // namespace
}  // namespace popindex
