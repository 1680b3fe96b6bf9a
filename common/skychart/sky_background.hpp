// The sky behind the night's meteors: the disc of the sky to the chart's edge, the equatorial
// grid with its labels, the constellation figures, the stars, and the horizon with N, E, S, W.
#pragma once

#include <string>
#include <string_view>

#include "common/skychart/sky_chart_frame.hpp"

namespace skychart {

// Appends the background's SVG elements (class names as styled by the night chart).  Drawn
// inside the chart's clip to the sky disc, but for the horizon letters: appendHorizonLetters.
// Without a horizon (a night without a valid station position has none) the sky beyond 90
// degrees is not shaded as below it.
void appendSkyBackground(std::string& out, const SkyChartFrame& frame, bool withHorizon);

// The background in two layers, for a chart that paints the sky itself between them: the disc
// (the sky above and below the horizon), then the grid, figures, stars, labels, horizon and
// edge.  The two in this order are appendSkyBackground.
void appendSkyDisc(std::string& out, const SkyChartFrame& frame, bool withHorizon);
void appendSkyLines(std::string& out, const SkyChartFrame& frame, bool withHorizon);

// The letters N, E, S, W just outside the horizon circle.
void appendHorizonLetters(std::string& out, const SkyChartFrame& frame);

// Where the stars and the figures come from, for the page that shows the charts.
inline constexpr std::string_view skyDataCredit =
    "Stars and constellation figures: d3-celestial by Olaf Frohn (BSD 3-clause licence), star "
    "positions of the Hipparcos catalogue.";

}  // namespace skychart
