// The meteors of a night on the chart.  Each meteor above the horizon is one group
// <g class="meteor shower-CODE|sporadic|no-radiants ..." data-meteor="N"> holding a <title>
// (number, time, magnitude, showers) that a browser shows under the pointer, the trail as a
// great-circle arc from the begin to the end point with an arrowhead at the end (a small ring
// for a stationary meteor), a dotted back-extension to the foot point of every radiant it was
// taken for, in that shower's colour, and its number beside the begin point.  The trail takes
// the colour of the first accepted shower, grey for a sporadic meteor and in a night without
// an active radiant.  Meteors below the horizon are not drawn.
#pragma once

#include <functional>
#include <string>

#include "showerchart/night.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

// Radius of the ring of a stationary meteor, pixels.
inline constexpr double stationaryRingRadius = 3.5;

// Appends the meteors' groups to `out`, calling `meteorDone(out)` after each (where the chart
// may hand out what it has so far).
void appendMeteors(std::string& out, const skychart::SkyChartFrame& frame, const Night& night,
                   const std::function<void(std::string&)>& meteorDone);

}  // namespace showerchart
