// The words around the night's sky: the title (label, date, site, UT span) above it, and the
// legend beside it: each radiant's colour, code and count of meteors, the sporadic meteors,
// those without an active radiant, those below the horizon (counted, not drawn), the key of the
// symbols, and where the chart's centre and its stars come from.
#pragma once

#include <string>

#include "showerchart/night.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

void appendChartTitle(std::string& out, const Night& night, skychart::PixelPoint at);

// Appends the legend with its top left corner at `topLeft`; returns the height it took, pixels.
double appendLegend(std::string& out, const Night& night, skychart::PixelPoint topLeft);

}  // namespace showerchart
