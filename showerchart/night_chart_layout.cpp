#include "showerchart/night_chart_layout.hpp"

#include "showerchart/chart_legend.hpp"

namespace showerchart {

namespace {

constexpr double legendWidth = 290.0;

}  // namespace

NightChartLayout nightChartLayout(const Night& night, std::string& legend) {
  // The legend stands at the same place whatever its height: drawn first, it tells how tall the
  // sheet must be.
  const skychart::PixelPoint at =
      skychart::chartSheet(night.centreRa, night.centreDec, legendWidth, 0.0).legend;
  legend.clear();
  const double height = appendLegend(legend, night, at);
  return skychart::chartSheet(night.centreRa, night.centreDec, legendWidth, height);
}

NightChartLayout nightChartLayout(const Night& night) {
  std::string legend;
  return nightChartLayout(night, legend);
}

}  // namespace showerchart
