// index.html read back by an HTML parser: self-contained (no script, nothing from outside its
// folder), each night with its chart by a relative reference, and outside texts kept as text.
#include "showerchart/index_page.hpp"

#include <gtest/gtest.h>

#include "tests/showerchart/test_nights.hpp"
#include "tests/showerchart/xml_document.hpp"

namespace showerchart {
namespace {

using charttest::attribute;
using charttest::textOf;
using charttest::XmlDocument;

// Builds a whole page the way the writer expects it: begin, then the nights in order, then finish,
// with all three calls appending to one string. The first night gets a chart file name and the
// second an empty one, so one page covers both cases.
std::string pageOf(const Night& withChart, const Night& withoutChart) {
  std::string page;
  beginIndexPage(page);
  addIndexNight(page, withChart, "night-001.svg");
  addIndexNight(page, withoutChart, "");
  ChartTotals totals;
  // Set by hand to match the two nights added above, because the totals are handed to the page
  // separately from the nights.
  totals.nights = 2;
  finishIndexPage(page, totals);
  return page;
}

TEST(IndexPage, KeepsHostileTextsAsTextAndReferencesOnlyItsFolder) {
  // Joins a tag, both kinds of quote, an ampersand and a comma, so one string covers the
  // characters that matter in element text and in attribute values.
  const std::string label = "<script>alert(\"x\")</script> & 'q', c";
  const std::string code = "<b>&\"";
  Night night = charttest::emptyNight(label, 335.0, 49.9);
  night.locality = "</p><script>1</script>";
  charttest::addRadiant(night, code, 46.0, 57.5, 20.0);
  charttest::addMeteor(night, 14.45, 43.77, 4.42, 34.61, ChartOutcome::Shower, {0});
  Night second = charttest::emptyNight("second", 0.0, 50.0);
  second.ordinal = 2;
  const std::string page = pageOf(night, second);
  // Searches the raw bytes before parsing; leaving off the closing bracket also catches a script
  // tag that carries attributes.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);

  const XmlDocument document = XmlDocument::parseHtml(page);
  ASSERT_TRUE(document.ok());
  EXPECT_EQ(document.nodes("//script").size(), 0u);
  EXPECT_EQ(document.nodes("//b").size(), 0u);
  const std::vector<xmlNodePtr> headings = document.nodes("//h2");
  // Must stop the test when it fails, since headings[0] is read next.
  ASSERT_GE(headings.size(), 2u);
  // The parser has turned entities back into characters, so equality with the raw label shows that
  // nothing was lost or escaped twice.
  EXPECT_EQ(textOf(headings[0]), "Night 1: " + label);
  EXPECT_NE(textOf(document.nodes("//section")[0]).find(night.locality), std::string::npos);
  bool codeInTable = false;
  for (xmlNodePtr cell : document.nodes("//td"))
    codeInTable = codeInTable || textOf(cell) == code;
  EXPECT_TRUE(codeInTable);

  // The chart of the first night by a relative reference; the second night has none.
  const std::vector<xmlNodePtr> images = document.nodes("//img");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(attribute(images[0], "src"), "night-001.svg");
  const std::vector<xmlNodePtr> csv = document.nodes("//a[@href='associations.csv']");
  EXPECT_EQ(csv.size(), 1u);
  for (xmlNodePtr node : document.nodes("//*[@src or @href]")) {
    // attribute() gives "(none)" for a missing attribute, which is how an element with only an
    // href falls through to the second branch.
    const std::string reference = attribute(node, "src") != "(none)" ? attribute(node, "src")
                                                                      : attribute(node, "href");
    EXPECT_EQ(reference.find(':'), std::string::npos) << reference;  // no scheme
    EXPECT_NE(reference.front(), '/') << reference;                  // nothing outside the folder
    EXPECT_EQ(reference.find(".."), std::string::npos) << reference;
  }
  EXPECT_EQ(document.nodes("//link").size(), 0u);
  EXPECT_EQ(document.nodes("//iframe | //object | //embed").size(), 0u);
}

TEST(IndexPage, DeclaresUtf8AndReplacesBytesThatAreNot) {
  // C3 A1 is a valid two-byte character and must survive; FF can never occur in UTF-8 and must
  // come back as U+FFFD, the bytes EF BF BD.
  Night night = charttest::emptyNight("Nov\xC3\xA1k \xFF", 335.0, 49.9);
  const std::string page = pageOf(night, charttest::emptyNight("b", 0.0, 0.0));
  const XmlDocument document = XmlDocument::parseHtml(page);
  ASSERT_TRUE(document.ok());
  // parseHtml() tells the parser the encoding itself, so the text check below would pass without
  // this declaration; it has to be checked on its own.
  ASSERT_EQ(document.nodes("//meta[@charset]").size(), 1u);
  EXPECT_EQ(attribute(document.nodes("//meta[@charset]")[0], "charset"), "utf-8");
  EXPECT_EQ(textOf(document.nodes("//h2")[0]), "Night 1: Nov\xC3\xA1k \xEF\xBF\xBD");
}

}  // namespace
}  // namespace showerchart
