// The sky background as directions, worked out once for all charts: every night's chart only
// projects them.  A report of thousands of nights draws the same stars, figures and grid lines
// thousands of times, so their trigonometry is done once, on first use; the tables never
// change after that.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "common/sphere/sphere.hpp"

namespace skychart {

// Stars are drawn in half-magnitude steps, each step one dot size: -2.0, -1.5, ... 5.0.
inline constexpr int brightestStarStep = -4, faintestStarStep = 10;
inline constexpr std::size_t starStepCount = faintestStarStep - brightestStarStep + 1;

// Polylines of directions, one after the other: line i is points[starts[i] .. starts[i + 1]).
struct SkyPolylines {
  std::vector<sphere::Vector3> points;
  std::vector<std::size_t> starts;  // with the end of the last line at the back

  std::size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
  std::span<const sphere::Vector3> line(std::size_t i) const {
    return std::span<const sphere::Vector3>(points).subspan(starts[i], starts[i + 1] - starts[i]);
  }
};

struct SkyGeometry {
  // The stars' directions by magnitude step: stars[0] the brightest step.
  std::array<std::vector<sphere::Vector3>, starStepCount> stars;
  // The constellation figures, their segments sampled along great circles.
  SkyPolylines figures;
  // Parallels every 30 degrees and meridians every 2 hours.
  SkyPolylines grid;
};

const SkyGeometry& skyGeometry();

// The magnitude step of a star (its index in SkyGeometry::stars is step - brightestStarStep).
int starStep(double magnitude);

}  // namespace skychart
