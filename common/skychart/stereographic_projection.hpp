// The stereographic projection of the chart: the sky seen from below, centred on the zenith.
#pragma once

#include <optional>

#include "common/sphere/sphere.hpp"

namespace skychart {

// A point of the chart's plane in horizon radii: the centre at (0, 0), the circle 90 degrees
// from the centre (the horizon) of radius 1; x grows to the right (west), y upwards (north).
struct PlanePoint {
  double x = 0.0, y = 0.0;
};

// Points farther than this from the centre are not projected: at 180 degrees the projection
// goes to infinity, and long before that its scale makes lines senseless.  The chart shows less
// (sky_chart_frame.hpp); polylines break where a point is refused.
inline constexpr double projectionLimitDegrees = 120.0;

// The projection centred on one direction: the centre and the local east and north directions
// there (unit vectors, the three at right angles).
struct StereographicProjection {
  sphere::Vector3 centre{};
  sphere::Vector3 east{};
  sphere::Vector3 north{};
  double limitCosine = 0.0;  // cosine of projectionLimitDegrees
};

StereographicProjection projectionCentredOn(double centreRa, double centreDec);

// The chart point of `direction`, or none beyond projectionLimitDegrees from the centre.
std::optional<PlanePoint> project(const StereographicProjection& projection,
                                  const sphere::Vector3& direction);

}  // namespace skychart
