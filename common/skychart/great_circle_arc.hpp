// Arcs of great circles as polylines of directions, for drawing them point by point.
#pragma once

#include <vector>

#include "common/sphere/sphere.hpp"

namespace skychart {

// Neighbouring points of a sampled arc are at most this far apart: on the chart, the straight
// pieces between them then follow the curve closer than a tenth of a pixel.
inline constexpr double arcStepDegrees = 1.0;

// Appends the shorter arc of the great circle from `from` to `to`: `from` itself, the points in
// between, `to` itself (so two points for a zero-length arc), at most `stepDegrees` apart.
void appendGreatCircleArc(const sphere::Vector3& from, const sphere::Vector3& to,
                          std::vector<sphere::Vector3>& points,
                          double stepDegrees = arcStepDegrees);

}  // namespace skychart
