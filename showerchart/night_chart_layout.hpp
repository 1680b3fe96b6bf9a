// The place of every part of a night's chart: the sky disc, the title above it, the legend
// beside it.  The browser test and the page use it too, to know where the chart puts things.
#pragma once

#include "showerchart/night.hpp"
#include "showerchart/sky_chart_names.hpp"

namespace showerchart {

struct NightChartLayout {
  double width = 0.0, height = 0.0;  // of the whole chart, pixels
  SkyChartFrame sky;
  PixelPoint title;                  // left end of the title's base line
  PixelPoint legend;                 // top left corner of the legend
};

NightChartLayout nightChartLayout(const Night& night);

}  // namespace showerchart
