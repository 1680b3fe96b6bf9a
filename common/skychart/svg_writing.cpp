/*
 * Each writer appends to the caller's string and clears nothing, so the order of the calls is the
 * order of the markup.
 */
#include "common/skychart/svg_writing.hpp"

#include "common/output/decimal_text.hpp"

namespace skychart {

void appendPosition(std::string& out, PixelPoint at) {
  meteor_output::appendNumberAttribute(out, "x", at.x);
  meteor_output::appendNumberAttribute(out, "y", at.y);
}

void appendTextElement(std::string& out, std::string_view className, PixelPoint at,
                       std::string_view content) {
  out += "<text";
  if (!className.empty()) {
    out += " class=\"";
    out += className;
    out += '"';
  }
  appendPosition(out, at);
  out += '>';
  out += content;
  out += "</text>";
}

// Every negative index gives the grey class, not just noShowerColourIndex: -1 and -5 both give
// "kg", while 2 gives "k2".
void appendColourClass(std::string& out, int radiantIndex) {
  out += 'k';
  if (radiantIndex < 0) {
    out += 'g';
    return;
  }
  meteor_output::appendInteger(out, radiantIndex);
}

}  // namespace skychart
