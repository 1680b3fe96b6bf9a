// The night's radiants on the chart: for each, in its shower's colour, the circle of its
// association radius, a marker and the shower code, as one group <g class="radiant"
// data-shower="CODE">.
#pragma once

#include <string>

#include "showerchart/night.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

// Radius of the radiant marker, pixels.
inline constexpr double radiantMarkerRadius = 5.0;

void appendRadiants(std::string& out, const skychart::SkyChartFrame& frame, const Night& night);

}  // namespace showerchart
