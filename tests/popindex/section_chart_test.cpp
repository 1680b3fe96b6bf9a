// The SVG chart of a section: its name, the escaped title, bars and model points on the
// logarithmic axis, the legend, and the notes on showers without an estimate.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "popindex/section_chart.hpp"
#include "popindex/shower_estimate.hpp"

namespace popindex {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TablesSection sampleSection() {
  TablesSection section{1, "Ond\xc5\x99" "ejov <LM 6.2> & \"Novak's\" night", {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}, {}};
  section.showers.push_back({"AAA", "SPO", {0, 0, 0, 0, 0, 3.5, 5, 3.5, 1, 1, 1.5}});
  section.showers.push_back({"AAA", "KCG", {0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0}});
  section.showers.push_back({"AAA", "PER", {1, 1, 2.5, 4, 2.5, 7.5, 8.5, 6, 4, 1, 0}});
  return section;
}

TEST(SectionChart, NamedByTheSectionsTag) {
  const std::vector<TablesSection> sections = {sampleSection()};
  EXPECT_EQ(chartFileName(estimateSections(sections, std::nullopt)[0]), "section-AAA.svg");
}

TEST(SectionChart, TheTitleLineIsEscaped) {
  const std::vector<TablesSection> sections = {sampleSection()};
  const std::string svg = sectionChart(estimateSections(sections, std::nullopt)[0]);
  EXPECT_NE(svg.find(">Ond\xc5\x99" "ejov &lt;LM 6.2&gt; &amp; &quot;Novak&#39;s&quot; night</text>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("<LM"), std::string::npos);
  EXPECT_EQ(occurrences(svg, "<text"), occurrences(svg, "</text>"));
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(SectionChart, BarsPointsAndLegendOfTheFittedShowers) {
  const std::vector<TablesSection> sections = {sampleSection()};
  const std::string svg = sectionChart(estimateSections(sections, std::nullopt)[0]);
  // The counts of the fitted showers (SPO 6 and PER 10 magnitudes), each shower's swatch in the
  // legend, the background.  KCG has no estimate and no bars.
  EXPECT_EQ(occurrences(svg, "<rect"), 6u + 10u + 2u + 1u);
  // SPO's 1.5 meteors at 7 are fainter than L + 0.5: a dashed bar, left out.
  EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"4 3\""), 1u);
  EXPECT_NE(svg.find("Dashed bars: fainter than L + 0.5"), std::string::npos);
  // Sporadic meteors in grey, the first shower in the palette's first colour.
  EXPECT_NE(svg.find("stroke=\"#8C8C8C\""), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#D55E00\""), std::string::npos);
  EXPECT_EQ(svg.find("#0072B2"), std::string::npos);
  EXPECT_NE(svg.find(">SPO   r = 2.78 \xc2\xb1 0.45   from 14.0 meteors, 1.5 left out</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">PER   r = 1.99 \xc2\xb1 0.16   from 38.0 meteors</text>"), std::string::npos);
  EXPECT_NE(svg.find(">No estimate: KCG (3.0 meteors): too few meteors</text>"), std::string::npos);
  // A model point for every model magnitude from -1 to 6 with at least 0.1 meteors expected:
  // PER from -3, SPO from -1 (0.17 expected there), and one in each legend row.
  EXPECT_EQ(occurrences(svg, "<circle"), 10u + 8u + 2u);
  EXPECT_NE(svg.find(">L 6.2</text>"), std::string::npos);
}

TEST(SectionChart, TheCountAxisIsLogarithmic) {
  const std::vector<TablesSection> sections = {sampleSection()};
  const std::string svg = sectionChart(estimateSections(sections, std::nullopt)[0]);
  // Counts from 0.1 to 10 over the 300 points from y = 396 up to y = 96: 1 is at 246, and so
  // is the top of PER's bar of one meteor at -3; 10 at 96, 0.1 at 396.
  EXPECT_NE(svg.find("<line x1=\"76\" y1=\"246\" x2=\"732\" y2=\"246\""), std::string::npos);
  EXPECT_NE(svg.find("<line x1=\"76\" y1=\"96\" x2=\"732\" y2=\"96\""), std::string::npos);
  EXPECT_NE(svg.find("<line x1=\"76\" y1=\"396\" x2=\"732\" y2=\"396\""), std::string::npos);
  EXPECT_NE(svg.find("y=\"250\" font-size=\"12\" text-anchor=\"end\">1</text>"), std::string::npos);
  EXPECT_NE(svg.find("y=\"246\" width="), std::string::npos);
  // 5 lies log10(5) of a decade above 1: 246 - 150 * 0.69897 = 141.15.
  EXPECT_NE(svg.find("y=\"141.15\" width="), std::string::npos) << "SPO's 5 meteors at 3";
  EXPECT_NE(svg.find(">\xe2\x88\x92" "3</text>"), std::string::npos) << "magnitude -3";
  EXPECT_NE(svg.find(">7</text>"), std::string::npos);
}

TEST(SectionChart, ASectionWithoutAnyEstimate) {
  TablesSection unnamed = sampleSection();
  unnamed.title = "no limit";
  const std::vector<TablesSection> withoutLimit = {unnamed};
  const std::string empty = sectionChart(estimateSections(withoutLimit, std::nullopt)[0]);
  EXPECT_NE(empty.find("No shower of this section has an estimate of r."), std::string::npos);
  EXPECT_EQ(occurrences(empty, "<rect"), 1u);
  EXPECT_EQ(occurrences(empty, "<circle"), 0u);
  // The notes wrap between whole items.
  EXPECT_NE(empty.find(">No estimate: SPO (15.5 meteors): no limiting magnitude;</text>"),
            std::string::npos)
      << empty;
  EXPECT_NE(empty.find(">KCG (3.0 meteors): no limiting magnitude; PER (38.0 meteors): no "
                       "limiting magnitude</text>"),
            std::string::npos)
      << empty;
}

}  // namespace
}  // namespace popindex
