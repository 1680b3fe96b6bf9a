// The sky chart (common/skychart) and the number writers (common/output) under the names
// showerchart's drawing code uses for them.
#pragma once

#include "common/output/decimal_text.hpp"
#include "common/skychart/chart_centre.hpp"
#include "common/skychart/great_circle_arc.hpp"
#include "common/skychart/path_data.hpp"
#include "common/skychart/sky_background.hpp"
#include "common/skychart/sky_chart_frame.hpp"
#include "common/skychart/small_circle.hpp"
#include "common/skychart/stereographic_projection.hpp"
#include "common/skychart/svg_writing.hpp"

namespace showerchart {

using meteor_output::appendDecimal;
using meteor_output::appendInteger;
using skychart::appendColourClass;
using skychart::middleSiderealTime;
using skychart::appendGreatCircleArc;
using skychart::appendHorizonLetters;
using skychart::appendNumberAttribute;
using skychart::appendPosition;
using skychart::appendSkyBackground;
using skychart::appendSkyPolyline;
using skychart::appendSmallCircle;
using skychart::appendTextElement;
using skychart::arcStepDegrees;
using skychart::noShowerColourIndex;
using skychart::PathData;
using skychart::PixelPoint;
using skychart::PlanePoint;
using skychart::project;
using skychart::projectionLimitDegrees;
using skychart::skyChartFrame;
using skychart::SkyChartFrame;
using skychart::skyRadiusDegrees;
using skychart::StereographicProjection;
using skychart::toPixels;

}  // namespace showerchart
