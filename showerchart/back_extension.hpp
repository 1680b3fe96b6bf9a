// The back-extension of a meteor towards a radiant it was taken for: the line an observer draws
// from the begin point backwards along the trail to see whether it passes the radiant.
#pragma once

#include <vector>

#include "common/sphere/sphere.hpp"

namespace showerchart {

// Neighbouring points of a back-extension are at most this far apart.  A dotted guide line may
// be sampled more coarsely than a trail: on a great circle the chord of 3 degrees leaves the arc
// by (1.5 degrees)^2 / 2 = 0.00034 radian, under 0.2 pixel even where the chart's scale is
// largest, at 110 degrees from its centre; and a dense night of ten thousand meteors, most of
// them with back-extensions, keeps its chart within a few megabytes.
inline constexpr double backExtensionStepDegrees = 3.0;

// Appends the points from `begin` along the great circle of the trail (begin to end) to the
// place of `footPoint` on that circle, at most backExtensionStepDegrees apart.
void appendBackExtension(const sphere::Vector3& begin, const sphere::Vector3& end,
                         const sphere::Vector3& footPoint, std::vector<sphere::Vector3>& points);

}  // namespace showerchart
