// Circles on the sphere around a direction (the association radius around a radiant).
#pragma once

#include <vector>

#include "common/sphere/sphere.hpp"

namespace skychart {

// Appends the closed ring of points at `radiusDegrees` from `centre`, the first point repeated
// at the end, neighbours at most arcStepDegrees apart along the ring.
void appendSmallCircle(const sphere::Vector3& centre, double radiusDegrees,
                       std::vector<sphere::Vector3>& points);

}  // namespace skychart
