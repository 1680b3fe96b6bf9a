// The console report and the CSV file, for sections of every kind: fitted showers, showers
// without an estimate, a section without a limiting magnitude, a section without meteors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popindex/console_report.hpp"
#include "popindex/csv_report.hpp"
#include "popindex/shower_estimate.hpp"

namespace popindex {
namespace {

// Passes the same three hand-made sections through estimateSections and compares the complete text
// of both reports. The console shows every section, even one without meteors, while the CSV has
// records for showers only, so the third section leaves no trace there. The second argument of
// estimateSections is the limit for a section whose title names none.
std::vector<TablesSection> sampleSections() {
  const std::vector<int> magnitudes = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
  // The blanks after this title, and those before the third, must be gone in the console report.
  TablesSection fitted{1, "2023 08 11/12  LM 6.2  Teff 2.40 h      ", magnitudes, {}};
  fitted.showers.push_back({"AAA", "PER", {1, 1, 2.5, 4, 2.5, 7.5, 8.5, 6, 4, 1, 0}});
  fitted.showers.push_back({"AAA", "KCG", {0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0}});
  // With L = 6.2 the model ends below 6.7, so the 1.5 meteors at 7 are left out and 14.0 of 15.5
  // remain.
  fitted.showers.push_back({"AAA", "SPO", {0, 0, 0, 0, 0, 3.5, 5, 3.5, 1, 1, 1.5}});
  TablesSection withoutLimit{2, "no limit named", magnitudes, {}};
  withoutLimit.showers.push_back({"BAA", "PER", {1, 1, 2.5, 4, 2.5, 7.5, 8.5, 6, 4, 1, 0}});
  TablesSection empty{3, "  clouded out, LM 5.0", {}, {}};
  return {fitted, withoutLimit, empty};
}

TEST(ConsoleReport, TitleThenOneRowPerShower) {
  const std::vector<TablesSection> sections = sampleSections();
  const std::string expected =
      "2023 08 11/12  LM 6.2  Teff 2.40 h\n"
      "  tag shower  meteors  left out      L      r  sigma_r\n"
      "  AAA PER        38.0       0.0   6.20   1.99     0.16\n"
      "  AAA KCG         3.0       0.0   6.20  too few meteors\n"
      "  AAA SPO        14.0       1.5   6.20   2.78     0.45\n"
      "\n"
      "no limit named\n"
      "  tag shower  meteors  left out      L      r  sigma_r\n"
      "  BAA PER        38.0         -      -  no limiting magnitude\n"
      "\n"
      "clouded out, LM 5.0\n"
      "  no meteors in this section\n";
  EXPECT_EQ(consoleReport(estimateSections(sections, std::nullopt)), expected);
}

TEST(CsvReport, OneRecordPerShowerUnderAHeader) {
  const std::vector<TablesSection> sections = sampleSections();
  const std::string expected =
      "section,tag,shower,meteors,limiting_magnitude,r,r_error,left_out,note\n"
      "1,AAA,PER,38.0,6.20,1.994,0.159,0.0,\n"
      "1,AAA,KCG,3.0,6.20,,,0.0,too few meteors\n"
      "1,AAA,SPO,14.0,6.20,2.780,0.452,1.5,\n"
      "2,BAA,PER,38.0,,,,,no limiting magnitude\n";
  // Fields without a value stay empty; KCG keeps its known limit though it has no r.
  EXPECT_EQ(csvReport(estimateSections(sections, std::nullopt)), expected);
}

TEST(CsvReport, TheGivenLimitServesTheSectionWithoutOne) {
  const std::vector<TablesSection> sections = sampleSections();
  const std::string csv = csvReport(estimateSections(sections, 6.2));
  // The leading line feed ties the match to a whole record. Its counts and limit equal those of
  // PER in section 1, hence the same r and error.
  EXPECT_NE(csv.find("\n2,BAA,PER,38.0,6.20,1.994,0.159,0.0,\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace popindex
