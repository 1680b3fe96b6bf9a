#include "showerchart/night_chart_layout.hpp"

#include <algorithm>
#include <cmath>

#include "showerchart/chart_legend.hpp"

namespace showerchart {

namespace {

constexpr double margin = 20.0;
constexpr double titleHeight = 72.0;
// With the horizon at 300 pixels the sky disc is 857 pixels across: a chart that fits a screen
// and prints on A4 with the meteor numbers still readable.
constexpr double horizonRadius = 300.0;
constexpr double legendGap = 36.0;
constexpr double legendWidth = 290.0;

}  // namespace

NightChartLayout nightChartLayout(const Night& night) {
  NightChartLayout layout;
  const double skyRadius =
      horizonRadius * std::tan(skyRadiusDegrees / 2.0 * sphere::radiansPerDegree);
  const PixelPoint centre{std::round(margin + skyRadius), std::round(titleHeight + skyRadius)};
  layout.sky = skyChartFrame(night.centreRa, night.centreDec, centre, horizonRadius);
  layout.title = {margin, 34.0};
  layout.legend = {std::round(centre.x + skyRadius + legendGap), titleHeight + 8.0};
  layout.width = std::round(layout.legend.x + legendWidth + margin);
  layout.height = std::round(std::max(centre.y + skyRadius + margin,
                                      layout.legend.y + legendHeight(night) + margin));
  return layout;
}

}  // namespace showerchart
