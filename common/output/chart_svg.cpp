/*
 * Appends SVG pieces to a string the caller owns. The opening comes first and leaves the svg
 * element open, so the caller adds texts and lines and then the closing tag.
 */
#include "common/output/chart_svg.hpp"

#include "common/output/escape.hpp"
#include "common/output/palette.hpp"
#include "common/output/svg_number.hpp"

namespace meteor_output {

void appendChartOpening(std::string& out, double width, double height, std::string_view fill) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  appendNumberAttribute(out, "width", width);
  appendNumberAttribute(out, "height", height);
  out += " viewBox=\"0 0 ";
  appendSvgNumber(out, width);
  out += ' ';
  appendSvgNumber(out, height);
  out += "\" font-family=\"";
  out += chartFontFamily;
  // The font-family value is still unquoted at its end here; either the fill branch or the tag's
  // end closes it.
  if (!fill.empty()) {
    out += "\" fill=\"";
    out += fill;
  }
  out += "\">\n";
  // Elements paint in document order, so the background must come before everything else.
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

void appendChartText(std::string& out, double x, double y, std::string_view attributes,
                     std::string_view text, bool keepBlanks) {
  // Without xml:space, runs of blanks would collapse into one.
  out += keepBlanks ? "<text xml:space=\"preserve\"" : "<text";
  appendNumberAttribute(out, "x", x);
  appendNumberAttribute(out, "y", y);
  // Attributes go in as they stand, ready-made markup; only `text` is escaped.
  if (!attributes.empty()) {
    out += ' ';
    out += attributes;
  }
  out += '>';
  appendXmlEscaped(out, text);
  out += "</text>\n";
}

void appendChartLine(std::string& out, double x1, double y1, double x2, double y2,
                     std::string_view colour, std::string_view extra) {
  out += "<line";
  appendNumberAttribute(out, "x1", x1);
  appendNumberAttribute(out, "y1", y1);
  appendNumberAttribute(out, "x2", x2);
  appendNumberAttribute(out, "y2", y2);
  out += " stroke=\"";
  out += colour;
  out += '"';
  if (!extra.empty()) {
    out += ' ';
    out += extra;
  }
  out += "/>\n";
}

}  // namespace meteor_output
