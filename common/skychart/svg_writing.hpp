// Small pieces of SVG markup that every part of the chart writes.
#pragma once

#include <string>
#include <string_view>

#include "common/output/svg_number.hpp"
#include "common/skychart/sky_chart_frame.hpp"

namespace skychart {


// ` x="..." y="..."`
void appendPosition(std::string& out, PixelPoint at);

// `<text class="..." x="..." y="...">` + `content` (markup, already escaped) + `</text>`; no
// class attribute for an empty `className`.
void appendTextElement(std::string& out, std::string_view className, PixelPoint at,
                       std::string_view content);

// The class that gives a shower's colour to its elements: "k0" for the night's first radiant,
// "k1" for the second ...; "kg" (grey) for what belongs to no shower.
void appendColourClass(std::string& out, int radiantIndex);
inline constexpr int noShowerColourIndex = -1;

}  // namespace skychart
