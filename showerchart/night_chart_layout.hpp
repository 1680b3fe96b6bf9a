// The place of every part of a night's chart: the sky disc, the title above it, the legend
// beside it.  The browser test and the page use it too, to know where the chart puts things.
#pragma once

#include <string>

#include "common/skychart/skychart.hpp"
#include "showerchart/night.hpp"

namespace showerchart {

using NightChartLayout = skychart::ChartSheet;

// The layout, with the legend drawn into `legend` (its SVG elements at their place).
NightChartLayout nightChartLayout(const Night& night, std::string& legend);

// The layout alone.
NightChartLayout nightChartLayout(const Night& night);

}  // namespace showerchart
