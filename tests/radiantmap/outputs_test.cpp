// What radiantmap writes: the rows of radiants.csv, the maps as SVG a browser reads, the page.
#include <gtest/gtest.h>

#include <cmath>

#include "radiantmap/output/index_page.hpp"
#include "radiantmap/output/radiant_chart.hpp"
#include "radiantmap/output/radiants_table.hpp"
#include "radiantmap/statistics/z_scale.hpp"
#include "tests/radiantmap/map_fixture.hpp"
#include "tests/showerchart/xml_document.hpp"

namespace radiantmap {
namespace {

using showerchart::charttest::XmlDocument;

// Both the table tests and the chart test take their peaks from here. The fixed numbers reappear
// rounded in the expected rows: background 0.96 as "1.0", distance 1.05 as "1.1", p-value 0.01 as
// "0.010". Changing one here means changing those strings as well.
MapPeak peakOf(std::int32_t number, double ra, double dec, double z, std::string shower) {
  MapPeak peak;
  peak.number = number;
  peak.velocity = 60.0;
  peak.ra = ra;
  peak.dec = dec;
  // unitVector takes radians while ra and dec stay in degrees; deriving the direction from them
  // keeps the peak's two forms of position in agreement.
  peak.direction = sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
  peak.excess = 7.25;
  peak.background = 0.96;
  peak.z = z;
  peak.pValue = 0.01;
  peak.shower = std::move(shower);
  peak.showerDistance = 1.05;
  return peak;
}

TEST(RadiantsTableTest, HeaderAndRowsInTheirColumns) {
  RadiantMap map;
  map.name = "night-002";
  map.referenceLongitude = 139.85649;
  // The second peak holds the edge cases: at one decimal 359.97 would round to 360.0 and must wrap
  // to "0.0", and -0.04 must lose its minus sign. Its empty shower leaves the distance column
  // empty too, although peakOf has set 1.05.
  map.peaks = {peakOf(1, 47.13, 56.94, 11.346, "PER"), peakOf(2, 359.97, -0.04, 4.005, "")};
  map.peaks[1].velocity = 35.5;
  map.peaks[1].pValue = 0.0449;
  std::string out;
  appendRadiantsHeader(out);
  appendRadiantRows(out, map);
  // Rounded from the binary values: the excess 7.25 lies on the half and goes to the even
  // "7.2", the z 4.005 lies below it (4.00499999...) and gives "4.00".
  EXPECT_EQ(out,
            "map,solar_longitude,velocity,peak,ra,dec,excess,background,z,p_value,shower,"
            "shower_distance\n"
            "night-002,139.856,60,1,47.1,56.9,7.2,1.0,11.35,0.010,PER,1.1\n"
            "night-002,139.856,35.5,2,0.0,0.0,7.2,1.0,4.00,0.045,,\n");
}

TEST(RadiantsTableTest, CodesWithCommasAndQuotesStayOneField) {
  RadiantMap map;
  map.name = "all";
  // A map without a solar longitude has NaN here, which must give an empty field, hence the two
  // commas after "all".
  map.referenceLongitude = std::nan("");
  // The code is the three characters A, comma and quote. The field is wrapped in quotes and its
  // inner quote doubled, so a CSV reader gets the three characters back.
  map.peaks = {peakOf(1, 10.0, 20.0, 5.0, "A,\"")};
  std::string out;
  appendRadiantRows(out, map);
  EXPECT_EQ(out, "all,,60,1,10.0,20.0,7.2,1.0,5.00,0.010,\"A,\"\"\",1.1\n");
}

// Step -1 means the value has no step, which holds for z below 2 and for NaN; exactly 2 already
// belongs to step 0.
TEST(ZScaleTest, StepsFromTwoUpward) {
  EXPECT_EQ(zStep(1.99), -1);
  EXPECT_EQ(zStep(2.0), 0);
  EXPECT_EQ(zStep(9.9), 6);  // 8 to 10
  EXPECT_EQ(zStep(40.0), 9);
  EXPECT_EQ(zStep(std::nan("")), -1);
}

// A night with a hostile label and shower code, one peak: well-formed SVG with the peak, the
// radiant and coloured cells; the page names the map and escapes the label.
TEST(RadiantChartTest, AMapIsWellFormedAndShowsPeaksRadiantsAndCells) {
  MappedReport report;
  MappedNight night;
  night.ordinal = 1;
  night.label = "<night> & \"1\"";
  night.eveningDate = "1995-08-12";
  night.locality = "Ondřejov <obs>";
  night.position = showerid::StationDegrees{49.9, 14.8};
  night.centreRa = 330.0;
  night.centreDec = 49.9;
  showerid::ChartedRadiant per;
  per.code = "P<R";
  per.ra = 46.0;
  per.dec = 58.0;
  per.direction = sphere::unitVector(46.0 * sphere::radiansPerDegree, 58.0 * sphere::radiansPerDegree);
  night.radiants.push_back(per);
  report.nights.push_back(night);

  const SkyGrid grid(32);
  MapSettings settings;
  settings.nside = 32;
  RadiantMap map;
  map.name = "night-001";
  // An index into report.nights, counted from 0, whereas the night's ordinal counts from 1.
  map.nights = {0};
  map.usedMeteors = 12;
  map.referenceLongitude = 139.5;
  // One value per cell, so the grid and settings.nside must both be 32. Zero lies below the first
  // step, which leaves only the 3 degree cap around the radiant to be coloured.
  map.largestZ.assign(static_cast<std::size_t>(grid.cellCount()), 0.0f);
  std::vector<std::int32_t> near;
  grid.appendCellsWithin(per.direction, 3.0, near);
  for (const std::int32_t cell : near) map.largestZ[static_cast<std::size_t>(cell)] = 9.0f;
  map.peaks = {peakOf(1, 47.0, 57.0, 11.3, "P<R")};

  std::string svg;
  writeRadiantChart(map, report, grid, settings, svg);
  const XmlDocument document = XmlDocument::parseXml(svg);
  ASSERT_TRUE(document.ok());
  // The parser undoes the escapes, so these queries compare with the plain "P<R"; the escaped form
  // is looked for in the raw text further down.
  EXPECT_EQ(document.nodes("//svg:g[@class='peak'][@data-peak='1']").size(), 1u);
  EXPECT_EQ(document.nodes("//svg:g[@class='radiant'][@data-shower='P<R']").size(), 1u);
  EXPECT_EQ(document.nodes("//svg:path[@class='z6']").size(), 1u);  // z 9: the step 8 to 10
  EXPECT_NE(svg.find("&lt;night&gt; &amp; &quot;1&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("<night>"), std::string::npos);
  EXPECT_EQ(radiantChartFileName(map), "map-night-001.svg");

  std::string page;
  writeIndexPage({map}, report, settings, page);
  const XmlDocument html = XmlDocument::parseHtml(page);
  ASSERT_TRUE(html.ok());
  EXPECT_EQ(html.nodes("//img[@src='map-night-001.svg']").size(), 1u);
  EXPECT_EQ(html.nodes("//section[@id='night-001']//tbody/tr").size(), 1u);
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, the "e" of "ejov" would become part of \x99. The two bytes are the UTF-8 form of the
  // letter ř.
  EXPECT_NE(page.find("Ond\xC5\x99" "ejov &lt;obs&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace radiantmap
