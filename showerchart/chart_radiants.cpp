/*
 * Turns the radiants of one night into SVG groups appended to a string. appendRadiants walks the
 * night's list in order and passes each position on as the colour index, so the order of
 * night.radiants decides the colours. Each group takes its circle, marker and code from the same
 * direction and frame, which keeps them aligned.
 */
#include "showerchart/chart_radiants.hpp"

#include <vector>

#include "common/output/escape.hpp"
#include "common/output/svg_number.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

namespace {

// The code stands to the upper right of the marker, or to its left near the right edge of
// the sky, where it would be cut off.
void appendCode(std::string& out, const skychart::SkyChartFrame& frame, skychart::PixelPoint marker,
                std::string_view code) {
  // With the centre at x 400 and a sky radius of 350, a marker beyond x 690 gets its code on the
  // left. The offset of 8 pixels then turns negative, and the class "left" lets the style sheet
  // anchor the text at its other end.
  const bool leftOfMarker = marker.x > frame.centre.x + frame.skyRadius - 60.0;
  out += leftOfMarker ? "<text class=\"left\"" : "<text";
  const double dx = leftOfMarker ? -(radiantMarkerRadius + 3.0) : radiantMarkerRadius + 3.0;
  skychart::appendPosition(out, {marker.x + dx, marker.y - radiantMarkerRadius - 2.0});
  out += '>';
  meteor_output::appendXmlEscaped(out, code);
  out += "</text>";
}

void appendRadiant(std::string& out, const skychart::SkyChartFrame& frame, const showerid::ChartedRadiant& radiant,
                   int index, std::vector<sphere::Vector3>& ring) {
  out += "<g class=\"radiant ";
  skychart::appendColourClass(out, index);
  out += "\" data-shower=\"";
  meteor_output::appendXmlEscaped(out, radiant.code);
  out += "\"><title>";
  meteor_output::appendXmlEscaped(out, radiant.code);
  out += " radiant, association radius ";
  meteor_output::appendSvgNumber(out, radiant.radius);
  out += "\xC2\xB0</title>";

  // One vector serves all radiants of the night, so the points of the previous circle must go
  // first.
  ring.clear();
  skychart::appendSmallCircle(radiant.direction, radiant.radius, ring);
  out += "<path d=\"";
  skychart::PathData path(out);
  skychart::appendSkyPolyline(path, frame, ring);
  out += "\"/>";

  // The marker and its code depend on toPixels giving a position; without one the group still
  // holds its title and path.
  if (const std::optional<skychart::PixelPoint> marker = skychart::toPixels(frame, radiant.direction)) {
    out += "<circle";
    meteor_output::appendNumberAttribute(out, "cx", marker->x);
    meteor_output::appendNumberAttribute(out, "cy", marker->y);
    meteor_output::appendNumberAttribute(out, "r", radiantMarkerRadius);
    out += "/>";
    appendCode(out, frame, *marker, radiant.code);
  }
  out += "</g>\n";
}

}  // namespace

void appendRadiants(std::string& out, const skychart::SkyChartFrame& frame, const Night& night) {
  std::vector<sphere::Vector3> ring;
  for (std::size_t i = 0; i < night.radiants.size(); ++i)
    appendRadiant(out, frame, night.radiants[i], static_cast<int>(i), ring);
}

}  // namespace showerchart
