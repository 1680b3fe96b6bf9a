// The colour scale of the maps: z in ten steps, coloured from the viridis scale (van der Walt
// and Smith, 2015), which keeps its order in lightness for readers with any common colour
// blindness and in grey print.  Weak scores are light, strong ones dark, on the light chart.
#pragma once

#include <array>
#include <string_view>

namespace radiantmap {

// The lowest z of each step; below the first, a cell is not coloured.
inline constexpr std::array<double, 10> zStepFloors{2.0, 3.0, 4.0, 5.0, 6.0,
                                                    7.0, 8.0, 10.0, 12.0, 15.0};

// Viridis at ten even places from its light end (1) to its dark end (0).
inline constexpr std::array<std::string_view, 10> zStepColours{
    "#FDE725", "#B4DE2C", "#6DCD59", "#35B779", "#1F9E89",
    "#26828E", "#31688E", "#3E4A89", "#482878", "#440154"};

// The step of a z: -1 below the first floor.
int zStep(double z);

}  // namespace radiantmap
