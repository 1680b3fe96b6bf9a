// The front door of the sky chart, for every program that draws the sky: the stereographic
// projection around the zenith, the chart's centre and frame, the sky background (stars,
// constellation figures, grid, horizon), great-circle arcs and small circles as SVG paths, the
// sheet that lays a chart out, and the SVG element writers.
#pragma once

#include "common/skychart/chart_centre.hpp"
#include "common/skychart/chart_sheet.hpp"
#include "common/skychart/great_circle_arc.hpp"
#include "common/skychart/path_data.hpp"
#include "common/skychart/sky_background.hpp"
#include "common/skychart/sky_chart_frame.hpp"
#include "common/skychart/sky_style.hpp"
#include "common/skychart/small_circle.hpp"
#include "common/skychart/stereographic_projection.hpp"
#include "common/skychart/svg_writing.hpp"
