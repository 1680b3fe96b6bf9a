// The sheet a sky chart is drawn on: the sky disc around the zenith with the title above it and
// the legend to its right, and the SVG that opens such a chart.  Night charts and radiant maps
// share it, so that one observer's charts of a night look alike.
#pragma once

#include <string>

#include "common/skychart/sky_chart_frame.hpp"

namespace skychart {

struct ChartSheet {
  double width = 0.0, height = 0.0;  // of the whole chart, pixels
  SkyChartFrame sky;
  PixelPoint title;                  // left end of the title's base line
  PixelPoint legend;                 // top left corner of the legend
};

// The sheet of a chart centred on (centreRa, centreDec), degrees, with a legend of
// `legendWidth` by `legendHeight` pixels; whole pixels for the sheet and the disc's centre.
ChartSheet chartSheet(double centreRa, double centreDec, double legendWidth, double legendHeight);

// The XML declaration and the opening <svg> tag of the sheet, up to its line end.
void appendSheetStart(std::string& out, const ChartSheet& sheet);

// The clip path of the sky disc, the paper under the whole sheet, and the opening of the group
// that the disc clips (closed by the caller's "</g>").
void appendSkyGroupStart(std::string& out, const ChartSheet& sheet);

}  // namespace skychart
