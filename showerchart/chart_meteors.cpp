/*
 * Draws the meteors of a night as SVG groups, each with a title, back-extensions, a trail or a
 * ring, and a number. Positions are sampled on the sphere as great circle arcs and turned into
 * pixels by the chart's frame. Drawing the trail also yields the direction of flight on the chart,
 * which the number's place depends on, so the trail comes first. One point buffer serves all the
 * arcs of a call.
 */
#include "showerchart/chart_meteors.hpp"

#include <cmath>
#include <vector>

#include "common/output/escape.hpp"
#include "showerchart/back_extension.hpp"
#include "showerchart/chart_text.hpp"
#include "common/output/decimal_text.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

namespace {

constexpr double arrowLength = 6.0;       // pixels
constexpr double arrowHalfAngle = 0.45;   // radians, about 26 degrees
constexpr double numberDistance = 8.0;    // pixels from the begin point

// Kept across meteors so that its memory is used again. The arc functions append, so whoever fills
// it clears it first; otherwise a path would begin with the points of the previous one.
struct Scratch {
  std::vector<sphere::Vector3> points;
};

// The radiant whose colour the trail takes: the first accepted one, none for other outcomes.
int colourIndexOf(const Night& night, const ChartMeteor& meteor) {
  // The check of linkCount keeps front() from being called on an empty range.
  if (meteor.outcome != ChartOutcome::Shower || meteor.linkCount == 0) return skychart::noShowerColourIndex;
  return linksOf(night, meteor).front().radiant;
}

void appendKindClass(std::string& out, const Night& night, const ChartMeteor& meteor) {
  const int first = colourIndexOf(night, meteor);
  // Asks the same function as the colour does, so the class and the colour name the same radiant.
  if (first != skychart::noShowerColourIndex) {
    out += "shower-";
    appendClassName(out, night.radiants[static_cast<std::size_t>(first)].code);
  } else {
    out += meteor.outcome == ChartOutcome::NoRadiants ? "no-radiants" : "sporadic";
  }
}

// "12 21:42:10 UT, mag. 2.0: PER, CAP"
void appendTitle(std::string& out, const Night& night, const ChartMeteor& meteor) {
  out += "<title>Meteor ";
  meteor_output::appendInteger(out, meteor.number);
  out += ", ";
  appendUtTime(out, meteor.timeSeconds);
  out += " UT, mag. ";
  meteor_output::appendFixed(out, meteor.magnitude, 1);
  out += ": ";
  // The title lists all linked radiants, though the trail shows the colour of the first alone.
  if (colourIndexOf(night, meteor) == skychart::noShowerColourIndex) {
    out += outcomeWords(meteor.outcome);
  } else {
    bool first = true;
    for (const ChartLink& link : linksOf(night, meteor)) {
      if (!first) out += ", ";
      first = false;
      meteor_output::appendXmlEscaped(out, night.radiants[static_cast<std::size_t>(link.radiant)].code);
    }
  }
  out += "</title>";
}

// As in SVG, y grows downwards, so a negative y points up.
struct Direction {
  double x = 0.0, y = 0.0;  // unit vector on the chart, pixels
};

// The direction of flight at the end of the trail on the chart, from the last sampled points;
// none for a trail too short to show one.
std::optional<Direction> directionAtEnd(const skychart::SkyChartFrame& frame,
                                        const std::vector<sphere::Vector3>& trail) {
  const std::optional<skychart::PixelPoint> end = skychart::toPixels(frame, trail.back());
  if (!end) return std::nullopt;
  // Walks back from the end to the first point at least one pixel away, since a shorter step gives
  // an unsteady direction. If none is that far, the begin point is used, unless it falls on the
  // same pixel place as the end. A trail of one point never enters the loop and has no direction.
  for (std::size_t i = trail.size() - 1; i-- > 0;) {
    const std::optional<skychart::PixelPoint> before = skychart::toPixels(frame, trail[i]);
    if (!before) return std::nullopt;
    const double dx = end->x - before->x, dy = end->y - before->y;
    const double length = std::hypot(dx, dy);
    if (length >= 1.0 || i == 0) {
      if (!(length > 0.0)) return std::nullopt;
      return Direction{dx / length, dy / length};
    }
  }
  return std::nullopt;
}

// An open arrowhead at `tip`, pointing along `d`.
void appendArrowhead(skychart::PathData& path, skychart::PixelPoint tip, Direction d) {
  // Both strokes are the flight turned by the half angle to either side and then reversed. For a
  // flight of (1, 0) they start about 5.4 pixels behind the tip and 2.6 above and below it.
  const double c = std::cos(arrowHalfAngle), s = std::sin(arrowHalfAngle);
  const double leftX = -(d.x * c - d.y * s), leftY = -(d.y * c + d.x * s);
  const double rightX = -(d.x * c + d.y * s), rightY = -(d.y * c - d.x * s);
  // Drawn as one line from side to tip to side, which leaves the back of the head open.
  path.moveTo(tip.x + arrowLength * leftX, tip.y + arrowLength * leftY);
  path.lineTo(tip.x, tip.y);
  path.lineTo(tip.x + arrowLength * rightX, tip.y + arrowLength * rightY);
}

// The number goes to the side of the begin point, at right angles to the flight, on the upper
// side, so that it neither covers the trail nor its back-extension.
skychart::PixelPoint numberPlace(skychart::PixelPoint begin, std::optional<Direction> flight) {
  // With no flight to stand beside, the number goes up and to the right.
  if (!flight) return {begin.x + numberDistance, begin.y - numberDistance};
  Direction side{flight->y, -flight->x};
  // Of the two sides the upper one is taken: a flight of (-1, 0) gives (0, 1), which is turned to
  // (0, -1). For a vertical trail neither side is upper, and the second test puts the number on
  // the left whether the flight goes up or down.
  if (side.y > 0.0 || (side.y == 0.0 && side.x > 0.0)) side = {-side.x, -side.y};
  return {begin.x + numberDistance * side.x, begin.y + numberDistance * side.y};
}

// Sets `flight` for a trail whose direction can be told; a stationary meteor leaves it as it came,
// which is empty in appendMeteor.
void appendTrail(std::string& out, const skychart::SkyChartFrame& frame, const ChartMeteor& meteor,
                 Scratch& scratch, std::optional<Direction>& flight) {
  // Stationary: the same point plotted twice.  (The trail length is no guide: a night without
  // active radiants leaves it unmeasured.)
  const bool stationary = (meteor.beginRa == meteor.endRa && meteor.beginDec == meteor.endDec) ||
                          meteor.begin == meteor.end;
  if (stationary) {
    if (const std::optional<skychart::PixelPoint> at = skychart::toPixels(frame, meteor.begin)) {
      out += "<circle";
      meteor_output::appendNumberAttribute(out, "cx", at->x);
      meteor_output::appendNumberAttribute(out, "cy", at->y);
      meteor_output::appendNumberAttribute(out, "r", stationaryRingRadius);
      out += "/>";
    }
    return;
  }
  scratch.points.clear();
  skychart::appendGreatCircleArc(meteor.begin, meteor.end, scratch.points);
  out += "<path d=\"";
  skychart::PathData path(out);
  skychart::appendSkyPolyline(path, frame, scratch.points);
  // Taken from the sampled points and not from begin and end, because a great circle may be curved
  // on the chart and the arrowhead has to follow its last stretch.
  flight = directionAtEnd(frame, scratch.points);
  if (flight) appendArrowhead(path, *skychart::toPixels(frame, meteor.end), *flight);
  out += "\"/>";
}

void appendBackExtensions(std::string& out, const skychart::SkyChartFrame& frame, const Night& night,
                          const ChartMeteor& meteor, Scratch& scratch) {
  // One line for every accepted radiant, in that radiant's own colour, which may differ from the
  // trail's.
  for (const ChartLink& link : linksOf(night, meteor)) {
    scratch.points.clear();
    appendBackExtension(meteor.begin, meteor.end, link.footPoint, scratch.points);
    out += "<path class=\"x ";
    skychart::appendColourClass(out, link.radiant);
    out += "\" d=\"";
    skychart::PathData path(out);
    skychart::appendSkyPolyline(path, frame, scratch.points);
    out += "\"/>";
  }
}

void appendMeteor(std::string& out, const skychart::SkyChartFrame& frame, const Night& night,
                  const ChartMeteor& meteor, Scratch& scratch) {
  out += "<g class=\"meteor ";
  appendKindClass(out, night, meteor);
  out += ' ';
  skychart::appendColourClass(out, colourIndexOf(night, meteor));
  out += "\" data-meteor=\"";
  meteor_output::appendInteger(out, meteor.number);
  out += "\">";
  appendTitle(out, night, meteor);
  // SVG paints in document order, so the back-extensions go first and the trail lies on top where
  // they overlap.
  appendBackExtensions(out, frame, night, meteor, scratch);
  std::optional<Direction> flight;
  appendTrail(out, frame, meteor, scratch, flight);
  // A begin point without a place on the chart leaves the meteor without its number.
  if (const std::optional<skychart::PixelPoint> begin = skychart::toPixels(frame, meteor.begin)) {
    std::string number;
    meteor_output::appendInteger(number, meteor.number);
    skychart::appendTextElement(out, "", numberPlace(*begin, flight), number);
  }
  out += "</g>\n";
}

}  // namespace

void appendMeteors(std::string& out, const skychart::SkyChartFrame& frame, const Night& night,
                   const std::function<void(std::string&)>& meteorDone) {
  Scratch scratch;
  for (const ChartMeteor& meteor : night.meteors) {
    // These meteors are counted in the legend instead, and meteorDone is not called for them.
    if (meteor.outcome == ChartOutcome::BelowHorizon) continue;
    appendMeteor(out, frame, night, meteor, scratch);
    // At this point the meteor's group is closed, so the callback gets whole elements and may
    // change the string before the next meteor is added.
    meteorDone(out);
  }
}

}  // namespace showerchart
