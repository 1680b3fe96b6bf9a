// The night chart as a browser and a tool read it: well-formed UTF-8 SVG, one element per drawn
// meteor with the classes and title the program's decision gives it, the radiants as groups at
// their projected places, the legend's counts, and outside texts that stay text.
#include "common/skychart/skychart.hpp"
#include "showerchart/night_chart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "common/output/svg_number.hpp"
#include "showerchart/night_chart_layout.hpp"
#include "tests/showerchart/test_nights.hpp"
#include "tests/showerchart/xml_document.hpp"

namespace showerchart {
namespace {

using charttest::addMeteor;
using charttest::addRadiant;
using charttest::attribute;
using charttest::hasClass;
using charttest::nameOf;
using charttest::textOf;
using charttest::XmlDocument;

// A night at Ondrejov with the Perseids and the Capricornids, one meteor of every kind.
Night sampleNight() {
  // The last two arguments are the right ascension and declination, in degrees, at the chart's
  // centre. They decide which side a radiant falls on: PER at 46 lies 71 degrees east of 335 (46 +
  // 360 - 335), CAP at 321 lies 14 degrees west.
  Night night = charttest::emptyNight("PER-95 Ondrejov, Perseid maximum", 335.0, 49.9);
  addRadiant(night, "PER", 46.0, 57.5, 20.0);
  addRadiant(night, "CAP", 321.0, -5.0, 30.0);
  // Begin point, then end point, each as right ascension and declination; the braces hold indices
  // into the night's radiants, so {0} is PER. The order of these calls fixes the meteor numbers 1
  // to 6 that the tests look for.
  addMeteor(night, 14.45, 43.77, 4.42, 34.61, ChartOutcome::Shower, {0});
  // The order of the indices matters: CAP comes first and gives the meteor its class and colour,
  // while PER adds a second back-extension and a second name in the title.
  addMeteor(night, 320.0, 10.0, 322.0, 0.0, ChartOutcome::Shower, {1, 0});
  addMeteor(night, 300.0, 60.0, 290.0, 55.0, ChartOutcome::Sporadic);
  addMeteor(night, 350.0, 30.0, 355.0, 25.0, ChartOutcome::NoRadiants);
  // This one is not drawn but keeps its number, so the next meteor is still 6, and the legend
  // counts it.
  addMeteor(night, 150.0, -10.0, 152.0, -12.0, ChartOutcome::BelowHorizon);
  addMeteor(night, 10.0, 70.0, 10.0, 70.0, ChartOutcome::Sporadic);  // stationary
  // A night without active radiants leaves the trail length unmeasured: still a trail.
  night.meteors[3].trailLength = 0.0;
  return night;
}

// Without a callback, writeNightChart leaves the whole document in the string.
std::string chartOf(const Night& night) {
  std::string svg;
  writeNightChart(night, svg);
  return svg;
}

// Splitting at white space makes a class list comparable whatever the spacing between its names,
// while their order still counts. An empty attribute gives an empty list.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Compares the two ways of calling writeNightChart: the parts handed to the callback, joined in
// order, must be byte for byte the text that the plain call produces.
TEST(NightChart, InPartsIsTheWholeChartInPiecesOfAFewTensOfKilobytes) {
  // Many meteors, so that the chart takes several parts.
  Night night = sampleNight();
  for (int i = 0; i < 400; ++i)
    addMeteor(night, 20.0 + 0.3 * i, 40.0, 25.0 + 0.3 * i, 35.0, ChartOutcome::Sporadic);
  const std::string whole = chartOf(night);
  // The buffer starts with text in it to show that old contents never reach the output; if they
  // did, the joined parts would differ from the whole.
  std::string buffer = "left over from an earlier chart";
  std::vector<std::string> parts;
  // The lambda copies each part, so the comparison does not depend on what the buffer holds after
  // a call to it.
  writeNightChart(night, buffer, [&parts](const std::string& part) { parts.push_back(part); });
  EXPECT_TRUE(buffer.empty());
  // With a single part the comparison below would prove little about where the chart is divided.
  ASSERT_GT(parts.size(), 2u);
  std::string joined;
  for (const std::string& part : parts) {
    // 64 << 10 is 65536 bytes, and every part has to stay below it, the last one included.
    EXPECT_LT(part.size(), std::size_t{64} << 10);
    joined += part;
  }
  EXPECT_EQ(joined, whole);
}

TEST(NightChart, IsWellFormedSvgInUtf8) {
  const std::string svg = chartOf(sampleNight());
  // rfind with position 0 can match only at the very start, so this is a prefix test: no byte may
  // come before the XML declaration.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  const XmlDocument document = XmlDocument::parseXml(svg);
  // An assertion that stops the test, because the next line reads through the document pointer.
  ASSERT_TRUE(document.ok());
  EXPECT_STREQ(reinterpret_cast<const char*>(document.get()->encoding), "UTF-8");
  ASSERT_EQ(document.nodes("/svg:svg").size(), 1u);
  EXPECT_EQ(document.nodes("//svg:script").size(), 0u);
  // Comparing the local name catches a plain href as well as one with a namespace prefix such as
  // xlink:href.
  EXPECT_EQ(document.nodes("//*[@*[local-name()='href']]").size(), 0u);  // nothing from outside
  EXPECT_GE(document.nodes("//*").size(), 50u);  // the query language works on this document
}

TEST(NightChart, DrawsEachMeteorAboveTheHorizonAsOneElement) {
  // One row for each drawn meteor, in drawing order. Classes and extensions are compared in order
  // too, so meteor 2 must give k1 before k0, as its radiant indices {1, 0} do.
  struct Expected {
    const char* number;
    std::vector<std::string> classes;
    std::vector<std::string> extensions;  // colour classes of the back-extensions
    const char* title;
    bool ring;                            // stationary
  } const expected[] = {
      {"1", {"meteor", "shower-PER", "k0"}, {"k0"}, "Meteor 1, 21:52:10 UT, mag. 2.0: PER", false},
      {"2", {"meteor", "shower-CAP", "k1"}, {"k1", "k0"}, "Meteor 2, 22:02:10 UT, mag. 1.5: CAP, PER",
       false},
      {"3", {"meteor", "sporadic", "kg"}, {}, "Meteor 3, 22:12:10 UT, mag. 1.0: sporadic", false},
      {"4", {"meteor", "no-radiants", "kg"}, {}, "Meteor 4, 22:22:10 UT, mag. 0.5: no active radiant",
       false},
      // meteor 5 is below the horizon: not drawn
      {"6", {"meteor", "sporadic", "kg"}, {}, "Meteor 6, 22:42:10 UT, mag. -0.5: sporadic", true},
  };
  const XmlDocument document = XmlDocument::parseXml(chartOf(sampleNight()));
  ASSERT_TRUE(document.ok());
  // Every element with the class "meteor" is a drawn meteor (the legend's samples are not).
  const std::vector<xmlNodePtr> meteors = document.nodes("//*[" + hasClass("meteor") + "]");
  // The loop indexes the table by position, so a different count has to stop the test here. Six
  // meteors less the one below the horizon make five rows.
  ASSERT_EQ(meteors.size(), std::size(expected));
  for (std::size_t i = 0; i < meteors.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.number);
    xmlNodePtr g = meteors[i];
    EXPECT_EQ(attribute(g, "data-meteor"), e.number);
    EXPECT_EQ(wordsOf(attribute(g, "class")), e.classes);
    // The title first, so that a browser shows it for the whole element.
    xmlNodePtr first = xmlFirstElementChild(g);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nameOf(first), "title");
    EXPECT_EQ(textOf(first), e.title);

    std::vector<std::string> extensions;
    int trails = 0, rings = 0, numbers = 0;
    for (xmlNodePtr child = xmlFirstElementChild(g); child; child = xmlNextElementSibling(child)) {
      const std::string name = nameOf(child);
      // A back-extension is a path whose class is "x " followed by its colour class: "x k0" gives
      // "k0". Any other path in the group counts as the trail.
      if (name == "path" && attribute(child, "class").rfind("x ", 0) == 0) {
        extensions.push_back(attribute(child, "class").substr(2));
        EXPECT_NE(attribute(child, "d"), "");
      } else if (name == "path") {
        ++trails;
        EXPECT_NE(attribute(child, "d"), "");
      } else if (name == "circle") {
        ++rings;
      } else if (name == "text") {
        ++numbers;
        EXPECT_EQ(textOf(child), e.number);
      }
    }
    EXPECT_EQ(extensions, e.extensions);
    // Ring and trail exclude each other: meteor 6 begins and ends at the same point, so it has a
    // circle and no trail path.
    EXPECT_EQ(trails, e.ring ? 0 : 1);
    EXPECT_EQ(rings, e.ring ? 1 : 0);
    EXPECT_EQ(numbers, 1);
  }
}

// The trail's path starts at the begin point's place on the chart.
TEST(NightChart, StartsEachTrailAtItsProjectedBeginPoint) {
  const Night night = sampleNight();
  // The layout is computed from the same night as the chart, so toPixels gives places in the pixel
  // frame the chart is drawn in.
  const skychart::SkyChartFrame frame = nightChartLayout(night).sky;
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  // Numbers 5 and 6 are left out: the first is not drawn and the second has a ring in place of a
  // trail.
  for (const char* number : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(number);
    // Back-extensions carry a class and the trail has none, so not(@class) leaves exactly the
    // trail.
    const std::vector<xmlNodePtr> trail =
        document.nodes(std::string("//svg:g[@data-meteor='") + number + "']/svg:path[not(@class)]");
    ASSERT_EQ(trail.size(), 1u);
    const std::string d = attribute(trail[0], "d");
    double x = 0.0, y = 0.0;
    // A path that opens with a lower-case m still starts at an absolute point, as SVG defines it,
    // so the two numbers can be compared with chart coordinates directly.
    ASSERT_EQ(std::sscanf(d.c_str(), "m%lf %lf", &x, &y), 2) << d;
    // Meteor numbers count from 1 and the vector from 0: "3" is meteors[2].
    const ChartMeteor& meteor = night.meteors[static_cast<std::size_t>(std::stoi(number) - 1)];
    const std::optional<skychart::PixelPoint> begin = skychart::toPixels(frame, meteor.begin);
    ASSERT_TRUE(begin);
    // The tolerance leaves room for a coordinate rounded to one decimal, which is off by at most
    // 0.05.
    EXPECT_NEAR(x, begin->x, 0.051);
    EXPECT_NEAR(y, begin->y, 0.051);
  }
}

TEST(NightChart, DrawsEachRadiantAsAGroupAtItsPlace) {
  const Night night = sampleNight();
  const skychart::SkyChartFrame frame = nightChartLayout(night).sky;
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  const std::vector<xmlNodePtr> radiants = document.nodes("//*[" + hasClass("radiant") + "]");
  ASSERT_EQ(radiants.size(), 2u);
  for (std::size_t i = 0; i < radiants.size(); ++i) {
    // Groups are paired with the night's radiants by position, so they must be drawn in the
    // night's order; the same index gives the colour class, k0 for PER and k1 for CAP.
    const showerid::ChartedRadiant& radiant = night.radiants[i];
    SCOPED_TRACE(radiant.code);
    EXPECT_EQ(attribute(radiants[i], "data-shower"), radiant.code);
    EXPECT_EQ(wordsOf(attribute(radiants[i], "class")),
              (std::vector<std::string>{"radiant", "k" + std::to_string(i)}));
    const std::vector<xmlNodePtr> marker =
        document.nodes("//svg:g[@data-shower='" + radiant.code + "']/svg:circle");
    ASSERT_EQ(marker.size(), 1u);
    const std::optional<skychart::PixelPoint> at = skychart::toPixels(frame, radiant.direction);
    ASSERT_TRUE(at);
    // A tighter tolerance than for trails: rounding to two decimals is off by at most 0.005.
    EXPECT_NEAR(std::stod(attribute(marker[0], "cx")), at->x, 0.006);
    EXPECT_NEAR(std::stod(attribute(marker[0], "cy")), at->y, 0.006);
    // East of the zenith is left of the centre: PER (46 deg) is east of 335 deg, CAP west.
    EXPECT_EQ(at->x < frame.centre.x, radiant.code == "PER");
    const std::vector<xmlNodePtr> code = document.nodes("//svg:g[@data-shower='" + radiant.code + "']/svg:text");
    ASSERT_EQ(code.size(), 1u);
    EXPECT_EQ(textOf(code[0]), radiant.code);
    EXPECT_EQ(document.nodes("//svg:g[@data-shower='" + radiant.code + "']/svg:path").size(), 1u);
  }
  // Each shower's colour is the one the night gives it.
  const std::vector<xmlNodePtr> style = document.nodes("//svg:style");
  ASSERT_EQ(style.size(), 1u);
  // The colour classes set stroke and fill together, so one class serves lines and filled shapes.
  // The class kg is the one worn by meteors that have no shower.
  EXPECT_NE(textOf(style[0]).find(".k0{stroke:#D55E00;fill:#D55E00}"), std::string::npos);
  EXPECT_NE(textOf(style[0]).find(".k1{stroke:#0072B2;fill:#0072B2}"), std::string::npos);
  EXPECT_NE(textOf(style[0]).find(".kg{stroke:#8C8C8C;fill:#8C8C8C}"), std::string::npos);
}

TEST(NightChart, TitlesTheNightAndCountsEveryOutcomeInTheLegend) {
  Night night = sampleNight();
  // A count that no other legend row has, so the last row cannot be mistaken for a neighbour.
  night.faultyLines = 3;
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  const std::vector<xmlNodePtr> title = document.nodes("//svg:text[@class='title']");
  ASSERT_EQ(title.size(), 1u);
  // The bytes C2 B7 are the middle dot in UTF-8. The heading separates with it, where the
  // document's own title uses a colon.
  EXPECT_EQ(textOf(title[0]), "Night 1 \xC2\xB7 PER-95 Ondrejov, Perseid maximum");
  const std::vector<xmlNodePtr> subtitle = document.nodes("//svg:text[@class='subtitle']");
  ASSERT_EQ(subtitle.size(), 1u);
  // The times run from the first meteor to the last. The literal is split before "22" because a
  // hex escape takes in every hex digit that follows it, and \x93 would swallow the hour.
  EXPECT_EQ(textOf(subtitle[0]),
            "evening 1995-08-12 \xC2\xB7 Ondrejov Observatory \xC2\xB7 49.9000\xC2\xB0 N, "
            "14.7811\xC2\xB0 E \xC2\xB7 21:52:10\xE2\x80\x93" "22:42:10 UT");

  // PER (2 meteors), CAP (1), sporadic (2), no active radiant (1), below the horizon (1),
  // faulty lines (3).
  std::vector<std::string> counts;
  for (xmlNodePtr node : document.nodes("//svg:g[@class='legend']//svg:text[@class='count']"))
    counts.push_back(textOf(node));
  // The rows add up to more than the meteors because meteor 2 counts for both of its showers: PER
  // has meteors 1 and 2, CAP has meteor 2. Sporadic has meteors 3 and 6.
  EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "2", "1", "1", "3"}));
}

TEST(NightChart, KeepsHostileTextsAsText) {
  // Label, code and locality reach the chart by different routes, as titles, attributes, class
  // names and subtitle, so each carries markup characters of its own.
  const std::string label = "<script>alert(\"x\")</script> & 'q', c";
  const std::string code = "<&\"";
  Night night = charttest::emptyNight(label, 335.0, 49.9);
  night.locality = "</text><script>1</script>";
  addRadiant(night, code, 46.0, 57.5, 20.0);
  addMeteor(night, 14.45, 43.77, 4.42, 34.61, ChartOutcome::Shower, {0});
  const std::string svg = chartOf(night);
  // Searches the raw bytes before any parsing; the checks after it work on the parsed document.
  EXPECT_EQ(svg.find("<script"), std::string::npos);

  const XmlDocument document = XmlDocument::parseXml(svg);
  ASSERT_TRUE(document.ok());
  EXPECT_EQ(document.nodes("//svg:script").size(), 0u);
  // Comparing with the original label shows that escaping loses nothing: the parser must give back
  // the same characters, not a stripped text.
  EXPECT_EQ(textOf(document.nodes("/svg:svg/svg:title")[0]), "Night 1: " + label);
  EXPECT_EQ(textOf(document.nodes("//svg:text[@class='title']")[0]), "Night 1 \xC2\xB7 " + label);
  EXPECT_NE(textOf(document.nodes("//svg:text[@class='subtitle']")[0]).find(night.locality),
            std::string::npos);
  const std::vector<xmlNodePtr> radiant = document.nodes("//*[" + hasClass("radiant") + "]");
  ASSERT_EQ(radiant.size(), 1u);
  EXPECT_EQ(attribute(radiant[0], "data-shower"), code);
  const std::vector<xmlNodePtr> meteor = document.nodes("//svg:g[@data-meteor='1']");
  ASSERT_EQ(meteor.size(), 1u);
  // In a class name each unusual byte becomes an underscore and its two hex digits: < is 3C, & is
  // 26 and the double quote is 22, hence _3C_26_22. The data-shower attribute keeps the code as it
  // was.
  EXPECT_EQ(wordsOf(attribute(meteor[0], "class")),
            (std::vector<std::string>{"meteor", "shower-_3C_26_22", "k0"}));
  EXPECT_EQ(textOf(xmlFirstElementChild(meteor[0])), "Meteor 1, 21:52:10 UT, mag. 2.0: " + code);
  // Every class name of the chart is of safe characters.
  const std::regex safe("[A-Za-z0-9_ -]*");
  // regex_match has to cover the whole attribute, so a single character outside the set fails it.
  for (xmlNodePtr node : document.nodes("//*[@class]"))
    EXPECT_TRUE(std::regex_match(attribute(node, "class"), safe)) << attribute(node, "class");
}

TEST(NightChart, ReplacesBytesThatAreNotUtf8) {
  // E1 announces a three-byte sequence but a plain k follows, and FF never occurs in UTF-8.
  Night night = charttest::emptyNight("Nov\xE1k \xFF", 335.0, 49.9);
  // C3 needs one more byte, and the text ends there: a sequence cut short at the end.
  addRadiant(night, "P\xC3", 46.0, 57.5, 20.0);
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  ASSERT_TRUE(document.ok());
  // Each bad byte becomes one replacement character, U+FFFD (EF BF BD), and the k after E1
  // survives, so a broken sequence must not consume its valid neighbour.
  EXPECT_EQ(textOf(document.nodes("/svg:svg/svg:title")[0]),
            "Night 1: Nov\xEF\xBF\xBDk \xEF\xBF\xBD");
  EXPECT_EQ(attribute(document.nodes("//svg:g[@data-shower]")[0], "data-shower"), "P\xEF\xBF\xBD");
}

TEST(NightChart, DrawsANightWithoutMeteorsRadiantsOrPosition) {
  Night night = charttest::emptyNight("", 0.0, 90.0);
  // The position is optional; without it the chart has to do without the horizon circle and the
  // compass letters.
  night.position.reset();
  night.eveningDate.clear();
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  ASSERT_TRUE(document.ok());
  EXPECT_EQ(document.nodes("//*[" + hasClass("meteor") + "]").size(), 0u);
  EXPECT_EQ(document.nodes("//*[" + hasClass("radiant") + "]").size(), 0u);
  // With no meteors there is no time range either, so the subtitle ends after the position.
  EXPECT_EQ(textOf(document.nodes("//svg:text[@class='subtitle']")[0]),
            "evening date unknown \xC2\xB7 Ondrejov Observatory \xC2\xB7 position unknown");
  // The sky is there all the same: stars, figures, grid; but no horizon without a site.
  EXPECT_GE(document.nodes("//svg:path[@class='star']").size(), 5u);
  EXPECT_EQ(document.nodes("//svg:path[@class='figure']").size(), 1u);
  EXPECT_EQ(document.nodes("//svg:path[@class='grid']").size(), 1u);
  EXPECT_EQ(document.nodes("//svg:circle[@class='horizon']").size(), 0u);
  EXPECT_EQ(document.nodes("//svg:text[@class='compass']").size(), 0u);

  // The same night with a site: only the position changes, so the horizon and compass that now
  // appear depend on it alone.
  night.position = showerid::StationDegrees{50.0, 15.0};
  const XmlDocument withSite = XmlDocument::parseXml(chartOf(night));
  EXPECT_EQ(withSite.nodes("//svg:circle[@class='horizon']").size(), 1u);
  std::vector<std::string> letters;
  for (xmlNodePtr node : withSite.nodes("//svg:text[@class='compass']")) letters.push_back(textOf(node));
  EXPECT_EQ(letters, (std::vector<std::string>{"N", "E", "S", "W"}));
  // North up, east to the left, at the horizon circle.
  const skychart::SkyChartFrame frame = nightChartLayout(night).sky;
  const std::vector<xmlNodePtr> compass = withSite.nodes("//svg:text[@class='compass']");
  ASSERT_EQ(compass.size(), 4u);
  // Offsets from the chart's centre. Pixel y grows downwards, so a negative y is above the centre.
  // The indices follow the order N, E, S, W checked above.
  const auto x = [&](int i) { return std::stod(attribute(compass[i], "x")) - frame.centre.x; };
  const auto y = [&](int i) { return std::stod(attribute(compass[i], "y")) - frame.centre.y; };
  // Each letter must lie beyond the circle on its own side. East is on the left because the chart
  // shows the sky as seen from below.
  EXPECT_LT(y(0), -frame.horizonRadius);
  EXPECT_LT(x(1), -frame.horizonRadius);
  EXPECT_GT(y(2), frame.horizonRadius);
  EXPECT_GT(x(3), frame.horizonRadius);
}

// A long label is shortened on the chart (the full text is the document's title).
TEST(NightChart, ShortensALongLabelOnItsTitleLine) {
  // The literal is split after \x8C because the following e is a hex digit and would be read as
  // part of the escape.
  std::string label;
  for (int i = 0; i < 30; ++i) label += "\xC4\x8C" "esk\xC3\xBD ";  // "Český "
  const Night night = charttest::emptyNight(label, 335.0, 49.9);
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  ASSERT_TRUE(document.ok());
  // 80 characters: 13 times "Český " (6 characters, 8 bytes) and "Če", then an ellipsis.
  EXPECT_EQ(textOf(document.nodes("//svg:text[@class='title']")[0]),
            "Night 1 \xC2\xB7 " + label.substr(0, 13 * 8 + 3) + "\xE2\x80\xA6");
  EXPECT_EQ(textOf(document.nodes("/svg:svg/svg:title")[0]), "Night 1: " + label);
}

// A night with many radiants (a long working list): the chart grows to hold the whole legend.
TEST(NightChart, GrowsToHoldALongLegend) {
  Night night = charttest::emptyNight("many showers", 335.0, 49.9);
  // Forty radiants 9 degrees apart, from 0 to 351 in right ascension, and no meteors at all.
  for (int i = 0; i < 40; ++i)
    charttest::addRadiant(night, "R" + std::to_string(i), 9.0 * i, 20.0, 20.0);
  const XmlDocument document = XmlDocument::parseXml(chartOf(night));
  ASSERT_TRUE(document.ok());
  const double height = std::stod(attribute(document.nodes("/svg:svg")[0], "height"));
  double lowest = 0.0;
  // The largest y is the lowest text, since y grows downwards. It marks the baseline, so the check
  // below asks for a few pixels more.
  for (xmlNodePtr text : document.nodes("//svg:text")) lowest = std::max(lowest, std::stod(attribute(text, "y")));
  EXPECT_GT(height, lowest + 5.0);
  // At least 20 pixels for each of the 40 showers, so more than 800 in all.
  EXPECT_GT(height, 40 * 20.0);
  // A shower keeps its legend row even when no meteor belongs to it.
  EXPECT_EQ(document.nodes("//svg:g[@class='legend']//svg:tspan[@class='code']").size(), 40u);
}

}  // namespace
}  // namespace showerchart
