/*
 * Lays out a chart from its sky disc outwards and writes the SVG that opens it. The layout fixes
 * the disc's centre first and places the legend and the sheet's edges from there; the two writers
 * only read the finished sheet. The sheet start must be appended before the sky group, which goes
 * inside the svg element it leaves open.
 */
#include "common/skychart/chart_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/output/decimal_text.hpp"
#include "common/output/palette.hpp"
#include "common/skychart/svg_writing.hpp"

namespace skychart {

namespace {

constexpr double margin = 20.0;
constexpr double titleHeight = 72.0;
// With the horizon at 300 pixels the sky disc is 857 pixels across: a chart that fits a screen
// and prints on A4 with the meteor numbers still readable.
constexpr double horizonRadius = 300.0;
constexpr double legendGap = 36.0;

}  // namespace

ChartSheet chartSheet(double centreRa, double centreDec, double legendWidth, double legendHeight) {
  ChartSheet sheet;
  // The radius grows with the tangent of half the distance, which is 1 at the horizon, so 110
  // degrees gives 300 * tan 55, about 428.4 pixels.
  const double skyRadius =
      horizonRadius * std::tan(skyRadiusDegrees / 2.0 * sphere::radiansPerDegree);
  const PixelPoint centre{std::round(margin + skyRadius), std::round(titleHeight + skyRadius)};
  sheet.sky = skyChartFrame(centreRa, centreDec, centre, horizonRadius);
  sheet.title = {margin, 34.0};
  sheet.legend = {std::round(centre.x + skyRadius + legendGap), titleHeight + 8.0};
  sheet.width = std::round(sheet.legend.x + legendWidth + margin);
  // The disc alone needs 500 + 428.4 + 20, so 948; only a legend taller than about 848 pixels
  // makes the sheet higher.
  sheet.height = std::round(std::max(centre.y + skyRadius + margin,
                                     sheet.legend.y + legendHeight + margin));
  return sheet;
}

void appendSheetStart(std::string& out, const ChartSheet& sheet) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  meteor_output::appendNumberAttribute(out, "width", sheet.width);
  meteor_output::appendNumberAttribute(out, "height", sheet.height);
  out += " viewBox=\"0 0 ";
  meteor_output::appendInteger(out, static_cast<std::int32_t>(sheet.width));
  out += ' ';
  meteor_output::appendInteger(out, static_cast<std::int32_t>(sheet.height));
  out += "\" font-family=\"";
  out += meteor_output::chartFontFamily;
  out += "\">\n";
}

void appendSkyGroupStart(std::string& out, const ChartSheet& sheet) {
  out += "<defs><clipPath id=\"sky\"><circle";
  meteor_output::appendNumberAttribute(out, "cx", sheet.sky.centre.x);
  meteor_output::appendNumberAttribute(out, "cy", sheet.sky.centre.y);
  meteor_output::appendNumberAttribute(out, "r", sheet.sky.skyRadius);
  // Written before the group opens, so the clip does not cut the paper to the disc.
  out += "/></clipPath></defs>\n<rect class=\"paper\"";
  meteor_output::appendNumberAttribute(out, "width", sheet.width);
  meteor_output::appendNumberAttribute(out, "height", sheet.height);
  out += "/>\n<g clip-path=\"url(#sky)\">\n";
}

}  // namespace skychart
