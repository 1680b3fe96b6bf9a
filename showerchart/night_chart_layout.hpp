// The place of every part of a night's chart: the sky disc, the title above it, the legend
// beside it.  The browser test and the page use it too, to know where the chart puts things.
#pragma once

#include "common/skychart/chart_sheet.hpp"
#include "showerchart/night.hpp"
#include "showerchart/sky_chart_names.hpp"

namespace showerchart {

using NightChartLayout = skychart::ChartSheet;

NightChartLayout nightChartLayout(const Night& night);

}  // namespace showerchart
