// Numbers in SVG attributes (coordinates, lengths): at most two decimals, trailing zeros and a
// trailing point dropped, never "-0", independent of the C locale.  A hundredth of a pixel is
// below what any screen or printer shows, and short numbers keep the files small and readable.
#pragma once

#include <string>
#include <string_view>

namespace meteor_output {

// Appends 12.5 as "12.5", 3.14159 as "3.14", -0.001 as "0", 40.0 as "40".
void appendSvgNumber(std::string& out, double value);

// ` name="12.5"`: an attribute with its leading blank, the number as appendSvgNumber writes it.
void appendNumberAttribute(std::string& out, std::string_view name, double value);

}  // namespace meteor_output
