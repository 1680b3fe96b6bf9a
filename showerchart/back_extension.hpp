// The back-extension of a meteor towards a radiant it was taken for: the line an observer draws
// from the begin point backwards along the trail to see whether it passes the radiant.
#pragma once

#include <vector>

#include "common/sphere/sphere.hpp"

namespace showerchart {

// Appends the points from `begin` along the great circle of the trail (begin to end) to the
// place of `footPoint` on that circle, at most arcStepDegrees apart.
void appendBackExtension(const sphere::Vector3& begin, const sphere::Vector3& end,
                         const sphere::Vector3& footPoint, std::vector<sphere::Vector3>& points);

}  // namespace showerchart
