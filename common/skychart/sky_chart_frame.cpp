/*
 * Turns directions in the sky into pixels of the chart. A frame is filled in once by
 * skyChartFrame; each direction is then projected onto a plane whose unit is the horizon's radius,
 * and scaled and shifted from there to its pixel.
 */
#include "common/skychart/sky_chart_frame.hpp"

#include <cmath>

namespace skychart {

SkyChartFrame skyChartFrame(double centreRa, double centreDec, PixelPoint centre,
                            double horizonRadius) {
  SkyChartFrame frame;
  frame.centreRa = centreRa;
  frame.centreDec = centreDec;
  frame.projection = projectionCentredOn(centreRa, centreDec);
  frame.centre = centre;
  frame.horizonRadius = horizonRadius;
  // The stereographic radius grows as tan(c / 2); the horizon, at c = 90 degrees, is tan 45 = 1.
  frame.skyRadius = horizonRadius * std::tan(skyRadiusDegrees / 2.0 * sphere::radiansPerDegree);
  return frame;
}

// The plane's y grows upwards and the pixel's downwards, hence the minus: (0, 1) lands one horizon
// radius above the centre.
PixelPoint toPixels(const SkyChartFrame& frame, PlanePoint point) {
  return {frame.centre.x + point.x * frame.horizonRadius,
          frame.centre.y - point.y * frame.horizonRadius};
}

std::optional<PixelPoint> toPixels(const SkyChartFrame& frame, const sphere::Vector3& direction) {
  const std::optional<PlanePoint> point = project(frame.projection, direction);
  if (!point) return std::nullopt;
  return toPixels(frame, *point);
}

void appendSkyPolyline(PathData& path, const SkyChartFrame& frame,
                       std::span<const sphere::Vector3> points) {
  bool drawing = false;
  for (const sphere::Vector3& direction : points) {
    const std::optional<PixelPoint> pixel = toPixels(frame, direction);
    if (!pixel) {
      // The next good point must start a new piece, or a line would bridge the gap: A, B, refused,
      // C gives move, line, move.
      drawing = false;
      continue;
    }
    if (drawing) {
      path.lineTo(pixel->x, pixel->y);
    } else {
      path.moveTo(pixel->x, pixel->y);
      drawing = true;
    }
  }
}

}  // namespace skychart
