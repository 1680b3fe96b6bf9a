// Where the sky goes on the chart: the projection and its place and scale in pixels.
#pragma once

#include <optional>
#include <span>

#include "common/sphere/sphere.hpp"
#include "common/skychart/path_data.hpp"
#include "common/skychart/stereographic_projection.hpp"

namespace skychart {

// The chart shows the sky to this distance from its centre, past the horizon, so that trails
// low in the sky at the start or the end of the night stay on it.
inline constexpr double skyRadiusDegrees = 110.0;

struct PixelPoint {
  double x = 0.0, y = 0.0;  // SVG user units: x to the right, y downwards
};

struct SkyChartFrame {
  double centreRa = 0.0, centreDec = 0.0;  // degrees
  StereographicProjection projection;
  PixelPoint centre;             // the zenith
  double horizonRadius = 0.0;    // pixels
  double skyRadius = 0.0;        // pixels to skyRadiusDegrees
};

SkyChartFrame skyChartFrame(double centreRa, double centreDec, PixelPoint centre,
                            double horizonRadius);

// The pixel of a chart plane point.
PixelPoint toPixels(const SkyChartFrame& frame, PlanePoint point);

// The pixel of a direction, or none where the projection refuses it.
std::optional<PixelPoint> toPixels(const SkyChartFrame& frame, const sphere::Vector3& direction);

// Adds the polyline through `points` to `path`, broken where a point cannot be projected.
void appendSkyPolyline(PathData& path, const SkyChartFrame& frame,
                       std::span<const sphere::Vector3> points);

}  // namespace skychart
