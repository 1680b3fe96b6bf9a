// The colours of the charts: the eight colours of Okabe and Ito (2008), which readers with any
// common form of colour blindness can tell apart, in the order in which showers take them (the
// yellow, weak on a light background, comes late).  Grey marks what belongs to no shower.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace meteor_output {

inline constexpr std::array<std::string_view, 8> showerPalette{
    "#D55E00",  // vermillion
    "#0072B2",  // blue
    "#009E73",  // bluish green
    "#CC79A7",  // reddish purple
    "#E69F00",  // orange
    "#56B4E9",  // sky blue
    "#F0E442",  // yellow
    "#000000",  // black
};

inline constexpr std::string_view noShowerColour = "#8C8C8C";

// The colour of the shower at `index` (from 0) in a list; the palette repeats after eight.
constexpr std::string_view showerColour(std::size_t index) {
  return showerPalette[index % showerPalette.size()];
}

}  // namespace meteor_output
