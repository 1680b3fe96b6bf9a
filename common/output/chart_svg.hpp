// The SVG pieces of the plain charts (popindex's section charts, zhr's activity profiles): the
// opening of the document with its white background, a text and a line.  Numbers go through
// appendSvgNumber, texts through appendXmlEscaped.
#pragma once

#include <string>
#include <string_view>

namespace meteor_output {

// <svg xmlns=... width height viewBox font-family="(the charts' font)"[ fill="FILL"]> and a
// white rectangle under the whole chart; `fill` (the ink of texts without one of their own)
// is left out when empty.
void appendChartOpening(std::string& out, double width, double height, std::string_view fill = {});

// <text x y[ ATTRIBUTES]>TEXT</text> and a line end; with `keepBlanks` the blanks of `text` are
// kept as written (xml:space="preserve").
void appendChartText(std::string& out, double x, double y, std::string_view attributes,
                     std::string_view text, bool keepBlanks = false);

// <line x1 y1 x2 y2 stroke="COLOUR"[ EXTRA]/> and a line end.
void appendChartLine(std::string& out, double x1, double y1, double x2, double y2,
                     std::string_view colour, std::string_view extra = {});

}  // namespace meteor_output
