/*
 * Sizes a night's chart sheet from its centre, a fixed legend width and a legend height computed
 * from the night.
 */
#include "showerchart/night_chart_layout.hpp"

#include "showerchart/chart_legend.hpp"

namespace showerchart {

namespace {

constexpr double legendWidth = 290.0;

}  // namespace

NightChartLayout nightChartLayout(const Night& night) {
  return skychart::chartSheet(night.centreRa, night.centreDec, legendWidth, legendHeight(night));
}

}  // namespace showerchart
