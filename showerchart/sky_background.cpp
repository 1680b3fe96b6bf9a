#include "showerchart/sky_background.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/output/svg_number.hpp"
#include "showerchart/decimal_text.hpp"
#include "showerchart/great_circle_arc.hpp"
#include "showerchart/path_data.hpp"
#include "showerchart/sky_catalogue.hpp"
#include "showerchart/svg_writing.hpp"

namespace showerchart {

namespace {

using meteor_output::appendSvgNumber;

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
  appendNumberAttribute(out, "cx", centre.x);
  appendNumberAttribute(out, "cy", centre.y);
  appendNumberAttribute(out, "r", radius);
  out += "/>\n";
}

double distanceFromCentre(const SkyChartFrame& frame, const sphere::Vector3& direction) {
  return sphere::angleBetween(frame.projection.centre, direction);
}

// Parallels every 30 degrees, meridians every 2 hours, each sampled every degree.
void appendGrid(std::string& out, const SkyChartFrame& frame) {
  std::vector<sphere::Vector3> points;
  out += "<path class=\"grid\" d=\"";
  PathData path(out);
  for (int dec = -60; dec <= 60; dec += 30) {
    points.clear();
    for (int ra = 0; ra <= 360; ++ra) points.push_back(directionOf(ra, dec));
    appendSkyPolyline(path, frame, points);
  }
  for (int ra = 0; ra < 360; ra += 30) {
    points.clear();
    for (int dec = -90; dec <= 90; ++dec) points.push_back(directionOf(ra, dec));
    appendSkyPolyline(path, frame, points);
  }
  out += "\"/>\n";
}

// The places of the letters N, E, S, W, just outside the horizon circle.
constexpr double compassLetterDistance = 16.0;  // pixels beyond the horizon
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
    const sphere::Vector3 direction = directionOf(hours * 15.0, 0.0);
    if (distanceFromCentre(frame, direction) > gridLabelLimitDegrees) continue;
    const std::optional<PixelPoint> pixel = toPixels(frame, direction);
    if (!pixel) continue;
    const PixelPoint at{pixel->x + 3.0, pixel->y + 11.0};
    if (nearCompassLetter(frame, at)) continue;
    text.clear();
    appendInteger(text, hours);
    text += 'h';
    appendTextElement(out, "gl", at, text);
    out += '\n';
  }
  for (int dec = -60; dec <= 60; dec += 30) {
    const sphere::Vector3 direction = directionOf(frame.centreRa, dec);
    const double distance = distanceFromCentre(frame, direction);
    if (distance > gridLabelLimitDegrees || distance < 4.0) continue;
    const std::optional<PixelPoint> pixel = toPixels(frame, direction);
    if (!pixel) continue;
    const PixelPoint at{pixel->x + 3.0, pixel->y - 3.0};
    if (nearCompassLetter(frame, at)) continue;
    text.clear();
    text += dec > 0 ? "+" : dec < 0 ? minusSign : "";
    appendInteger(text, std::abs(dec));
    text += degreeSign;
    appendTextElement(out, "gl", at, text);
    out += '\n';
  }
}

void appendConstellations(std::string& out, const SkyChartFrame& frame) {
  std::vector<sphere::Vector3> points;
  out += "<path class=\"figure\" d=\"";
  PathData path(out);
  for (const ConstellationLine& line : constellationLines()) {
    points.clear();
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      appendGreatCircleArc(directionOf(line.points[i - 1].ra, line.points[i - 1].dec),
                           directionOf(line.points[i].ra, line.points[i].dec), points);
      points.pop_back();  // the joint comes again as the next arc's first point
    }
    points.push_back(directionOf(line.points.back().ra, line.points.back().dec));
    appendSkyPolyline(path, frame, points);
  }
  out += "\"/>\n";
}

// Radius of a star's dot, pixels: the faintest (5.0) a small speck, a first-magnitude star
// clearly a disc, as on printed star charts.
double starRadius(double magnitude) {
  return std::clamp(0.55 + 0.42 * (5.0 - magnitude), 0.55, 3.3);
}

// Stars as round dots, one path for each half magnitude, which sets the size of its dots.
constexpr int brightestStep = -4, faintestStep = 10;  // magnitudes -2.0 and 5.0

int magnitudeStep(double magnitude) {
  return std::clamp(static_cast<int>(std::lround(magnitude * 2.0)), brightestStep, faintestStep);
}

void appendStars(std::string& out, const SkyChartFrame& frame) {
  const double skyLimit = skyRadiusDegrees + 1.0;
  std::string dots;
  for (int step = brightestStep; step <= faintestStep; ++step) {
    dots.clear();
    PathData path(dots);
    for (const CatalogueStar& star : catalogueStars()) {
      if (magnitudeStep(star.magnitude) != step) continue;
      const sphere::Vector3 direction = directionOf(star.ra, star.dec);
      if (distanceFromCentre(frame, direction) > skyLimit) continue;
      if (const std::optional<PixelPoint> pixel = toPixels(frame, direction))
        path.dot(pixel->x, pixel->y);
    }
    if (path.empty()) continue;
    out += "<path class=\"star\" stroke-width=\"";
    appendSvgNumber(out, 2.0 * starRadius(step * 0.5));
    out += "\" d=\"";
    out += dots;
    out += "\"/>\n";
  }
}

}  // namespace

void appendSkyBackground(std::string& out, const SkyChartFrame& frame) {
  appendCircle(out, "below", frame.centre, frame.skyRadius);
  appendCircle(out, "above", frame.centre, frame.horizonRadius);
  appendGrid(out, frame);
  appendConstellations(out, frame);
  appendStars(out, frame);
  appendGridLabels(out, frame);
  appendCircle(out, "horizon", frame.centre, frame.horizonRadius);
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

}  // namespace showerchart
