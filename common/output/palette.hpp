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

// The font and the inks of every chart: its text, the text of lesser weight, and the grid lines
// of the plotted charts.
inline constexpr std::string_view chartFontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";
inline constexpr std::string_view inkColour = "#222222";
inline constexpr std::string_view softInkColour = "#555555";
inline constexpr std::string_view gridColour = "#d9d9d9";

// The colour of the shower at `index` (from 0) in a list; the palette repeats after eight.
constexpr std::string_view showerColour(std::size_t index) {
  return showerPalette[index % showerPalette.size()];
}

}  // namespace meteor_output
