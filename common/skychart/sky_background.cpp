/*
 * Writes the sky behind the meteors as SVG text, appended in painting order: later elements cover
 * earlier ones, so the filled discs come first and the edge circle last. Stars, figures and grid
 * come as unit vectors from one geometry shared by all charts, and the frame turns them into
 * pixels. Polylines and star dots go out as compact path data, one path for each class or dot
 * size, while labels are separate text elements, left out where they would stand badly.
 */
#include "common/skychart/sky_background.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/output/svg_number.hpp"
#include "common/output/decimal_text.hpp"
#include "common/skychart/path_data.hpp"
#include "common/skychart/detail/sky_geometry.hpp"
#include "common/skychart/svg_writing.hpp"

namespace skychart {

namespace {

using meteor_output::appendSvgNumber;

// Spelled out as UTF-8 bytes, the encoding that the sheet's XML declaration names.
constexpr std::string_view degreeSign = "\xC2\xB0";
constexpr std::string_view minusSign = "\xE2\x88\x92";

// Grid labels stand only where the sky is open enough around them.
constexpr double gridLabelLimitDegrees = 104.0;

sphere::Vector3 directionOf(double ra, double dec) {
  return sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
}

void appendCircle(std::string& out, std::string_view className, PixelPoint centre,
                  double radius) {
  out += "<circle class=\"";
  out += className;
  out += '"';
  meteor_output::appendNumberAttribute(out, "cx", centre.x);
  meteor_output::appendNumberAttribute(out, "cy", centre.y);
  meteor_output::appendNumberAttribute(out, "r", radius);
  out += "/>\n";
}

double distanceFromCentre(const SkyChartFrame& frame, const sphere::Vector3& direction) {
  return sphere::angleBetween(frame.projection.centre, direction);
}

void appendPolylines(std::string& out, std::string_view className, const SkyChartFrame& frame,
                     const SkyPolylines& lines) {
  out += "<path class=\"";
  out += className;
  out += "\" d=\"";
  // Writes straight into the open d attribute, so nothing else may be appended to the text until
  // the closing quote below.
  PathData path(out);
  for (std::size_t i = 0; i < lines.size(); ++i) appendSkyPolyline(path, frame, lines.line(i));
  out += "\"/>\n";
}

// The places of the letters N, E, S, W, just outside the horizon circle.
constexpr double compassLetterDistance = 16.0;  // pixels beyond the horizon
// The order is N, E, S, W, since appendHorizonLetters pairs places and letters by index. Pixel y
// grows downwards, so north takes the smaller y.
std::array<PixelPoint, 4> compassPlaces(const SkyChartFrame& frame) {
  const double r = frame.horizonRadius + compassLetterDistance;
  const PixelPoint c = frame.centre;
  return {{{c.x, c.y - r}, {c.x - r, c.y}, {c.x, c.y + r}, {c.x + r, c.y}}};
}

// A grid label there would run into a compass letter.
bool nearCompassLetter(const SkyChartFrame& frame, PixelPoint label) {
  for (const PixelPoint letter : compassPlaces(frame))
    if (std::hypot(label.x - letter.x, label.y - letter.y) < 24.0) return true;
  return false;
}

// Hours along the celestial equator; declinations along the meridian of the chart's centre.
void appendGridLabels(std::string& out, const SkyChartFrame& frame) {
  std::string text;
  for (int hours = 0; hours < 24; hours += 2) {
    // An hour of right ascension is 15 degrees: 6h stands at 90.
    const sphere::Vector3 direction = directionOf(hours * 15.0, 0.0);
    if (distanceFromCentre(frame, direction) > gridLabelLimitDegrees) continue;
    const std::optional<PixelPoint> pixel = toPixels(frame, direction);
    if (!pixel) continue;
    const PixelPoint at{pixel->x + 3.0, pixel->y + 11.0};
    if (nearCompassLetter(frame, at)) continue;
    text.clear();
    meteor_output::appendInteger(text, hours);
    text += 'h';
    appendTextElement(out, "gl", at, text);
    out += '\n';
  }
  for (int dec = -60; dec <= 60; dec += 30) {
    const sphere::Vector3 direction = directionOf(frame.centreRa, dec);
    const double distance = distanceFromCentre(frame, direction);
    // Near the centre a label would sit on the middle of the chart: with the centre at declination
    // 58, the +60 label is 2 degrees away and is dropped.
    if (distance > gridLabelLimitDegrees || distance < 4.0) continue;
    const std::optional<PixelPoint> pixel = toPixels(frame, direction);
    if (!pixel) continue;
    const PixelPoint at{pixel->x + 3.0, pixel->y - 3.0};
    if (nearCompassLetter(frame, at)) continue;
    text.clear();
    // The sign is written here and the number without it, so -30 gets the typographic minus
    // instead of a hyphen; 0 gets no sign.
    text += dec > 0 ? "+" : dec < 0 ? minusSign : "";
    meteor_output::appendInteger(text, std::abs(dec));
    text += degreeSign;
    appendTextElement(out, "gl", at, text);
    out += '\n';
  }
}

// Radius of a star's dot, pixels: the faintest (5.0) a small speck, a first-magnitude star
// clearly a disc, as on printed star charts.
double starRadius(double magnitude) {
  // Magnitude 1.0 gives 0.55 + 0.42 * 4 = 2.23. The upper limit acts only on the brightest step,
  // -2.0, which would reach 3.49.
  return std::clamp(0.55 + 0.42 * (5.0 - magnitude), 0.55, 3.3);
}

// Stars as round dots, one path for each half magnitude, which sets the size of its dots.
void appendStars(std::string& out, const SkyChartFrame& frame) {
  // Cosines fall as angles grow, so a dot product below this limit means too far out, with no arc
  // cosine for each star. The extra degree, about 8 pixels at a horizon radius of 300, keeps stars
  // whose centre is past the edge but whose dot still reaches into the disc.
  const double skyLimitCosine = std::cos((skyRadiusDegrees + 1.0) * sphere::radiansPerDegree);
  const SkyGeometry& sky = skyGeometry();
  std::string dots;
  for (std::size_t i = 0; i < sky.stars.size(); ++i) {
    dots.clear();
    // A new PathData for each step makes the first move absolute again; one carried over would
    // start the cleared text with a move relative to the previous step's last star.
    PathData path(dots);
    for (const sphere::Vector3& direction : sky.stars[i]) {
      if (sphere::dot(direction, frame.projection.centre) < skyLimitCosine) continue;
      if (const std::optional<PixelPoint> pixel = toPixels(frame, direction))
        path.dot(pixel->x, pixel->y);
    }
    // The dots are gathered apart from the output so that a step with no visible star leaves no
    // empty path element.
    if (path.empty()) continue;
    out += "<path class=\"star\" stroke-width=\"";
    const int step = static_cast<int>(i) + brightestStarStep;
    // Index 0 is step -4, magnitude -2.0, and index 14 is step 10, magnitude 5.0. A dot is a
    // zero-length line with round caps, so its stroke width is the diameter, twice the radius.
    appendSvgNumber(out, 2.0 * starRadius(step * 0.5));
    out += "\" d=\"";
    out += dots;
    out += "\"/>\n";
  }
}

}  // namespace

void appendSkyBackground(std::string& out, const SkyChartFrame& frame, bool withHorizon) {
  appendSkyDisc(out, frame, withHorizon);
  appendSkyLines(out, frame, withHorizon);
}

void appendSkyDisc(std::string& out, const SkyChartFrame& frame, bool withHorizon) {
  if (withHorizon) {
    appendCircle(out, "below", frame.centre, frame.skyRadius);
    // Painted over the larger disc, this leaves only the ring between horizon and edge in the
    // "below" style.
    appendCircle(out, "above", frame.centre, frame.horizonRadius);
  } else {
    appendCircle(out, "above", frame.centre, frame.skyRadius);
  }
}

void appendSkyLines(std::string& out, const SkyChartFrame& frame, bool withHorizon) {
  const SkyGeometry& sky = skyGeometry();
  appendPolylines(out, "grid", frame, sky.grid);
  appendPolylines(out, "figure", frame, sky.figures);
  appendStars(out, frame);
  appendGridLabels(out, frame);
  if (withHorizon) appendCircle(out, "horizon", frame.centre, frame.horizonRadius);
  appendCircle(out, "edge", frame.centre, frame.skyRadius);
}

void appendHorizonLetters(std::string& out, const SkyChartFrame& frame) {
  // North up, east to the left: the sky seen from below.
  const std::array<PixelPoint, 4> places = compassPlaces(frame);
  const std::array<std::string_view, 4> letters{"N", "E", "S", "W"};
  for (std::size_t i = 0; i < places.size(); ++i)
    appendTextElement(out, "compass", places[i], letters[i]);
  out += '\n';
}

}  // namespace skychart
