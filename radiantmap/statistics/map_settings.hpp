// The choices of a run that shape every map.
#pragma once

#include <cstdint>
#include <vector>

#include "radiantmap/grid/meteor_cells.hpp"

namespace radiantmap {

struct MapSettings {
  std::vector<double> velocities{20.0, 30.0, 40.0, 50.0, 60.0, 70.0};  // km/s
  WeightSettings weights;
  double peakRadius = 4.0;       // degrees
  std::int32_t nullMaps = 99;    // K
  std::uint64_t seed = 1;
  double alpha = 0.05;
  RadiantDrift drift;
  std::int32_t nside = 64;
  unsigned threads = 1;
};

// A cell's background (the mean of A over all K + 1 maps) below this many meteors: no score.
inline constexpr double backgroundFloor = 0.03;

}  // namespace radiantmap
