/*
 * Draws one radiant map as an SVG sheet. The legend is built first, into a string of its own,
 * because its height sets the size of the sheet that has to be opened before anything else is
 * written. The document then goes out in paint order: style rules, sky disc, coloured cells, sky
 * lines, catalogue circles, peaks, title and last the stored legend. Cells and legend boxes take
 * their colours from the same classes, numbered by z step, and one projection frame places
 * everything on the sky. What cannot be projected is left off the chart.
 */
#include "radiantmap/output/radiant_chart.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/output/decimal_text.hpp"
#include "common/output/escape.hpp"
#include "common/output/text_encoding.hpp"
#include "common/skychart/skychart.hpp"
#include "radiantmap/output/number_text.hpp"
#include "radiantmap/statistics/z_scale.hpp"

namespace radiantmap {

namespace {

using meteor_output::appendFixed;
using meteor_output::appendInteger;
using meteor_output::appendXmlEscaped;
using meteor_output::appendNumberAttribute;
using skychart::appendTextElement;
using skychart::PixelPoint;

constexpr double legendWidth = 300.0;
constexpr double lineHeight = 18.0;
constexpr std::size_t peaksShown = 24;   // in the legend; radiants.csv lists them all
constexpr std::string_view degreeSign = "\xC2\xB0";
constexpr std::string_view minusSign = "\xE2\x88\x92";

// The rules of the map's own elements, between the sky's and the texts'.
constexpr std::string_view mapRules =
    ".radiant circle{fill:none;stroke:#D55E00;stroke-width:2}"
    ".radiant text{font-size:12px;font-weight:bold;fill:#D55E00}"
    ".peak circle{fill:none;stroke:#000;stroke-width:2.2}"
    ".peak text{font-size:14px;font-weight:bold;fill:#000}"
    ".halo{stroke:#fffdf7;stroke-width:3px;stroke-linejoin:round;paint-order:stroke}";

// `text` escaped, at most `maxCharacters` characters (never cut inside a UTF-8 sequence).
void appendShortened(std::string& out, std::string_view text, std::size_t maxCharacters) {
  std::size_t at = 0, characters = 0;
  while (at < text.size() && characters < maxCharacters) {
    // A length of 0 still advances one byte and counts as one character, so each turn of the loop
    // moves forward.
    const std::size_t length = std::max<std::size_t>(1, meteor_output::utf8SequenceLength(text, at));
    at += length;
    characters += 1;
  }
  // The ellipsis comes on top of the limit: with 3 characters allowed, ABCDE becomes ABC and the
  // ellipsis, while ABC stays as it is. Cutting before escaping keeps an entity such as &amp;
  // whole.
  appendXmlEscaped(out, text.substr(0, std::min(at, text.size())));
  if (at < text.size()) out += "\xE2\x80\xA6";
}

void appendSigned(std::string& out, double value, int decimals) {
  std::string digits;
  appendFixed(digits, std::fabs(value), decimals);
  // The sign is chosen from the rounded digits, so -0.04 at one decimal is written 0.0 with no
  // minus, and -0.06 gets one as 0.1.
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  out += zero ? "" : (value < 0.0 ? minusSign : "+");
  out += digits;
}

// Writes the rule for class z0, z1 and so on, the names appendCells and appendLegend put on their
// elements. The thin stroke in the fill's own colour covers the hairlines between neighbouring
// cells.
void appendStepRule(std::string& out, std::size_t step) {
  out += ".z";
  appendInteger(out, static_cast<std::int32_t>(step));
  out += "{fill:";
  out += zStepColours[step];
  out += ";stroke:";
  out += zStepColours[step];
  out += ";stroke-width:.6}";
}

// The zenith the map of all nights is centred on: the mean of its meteors' zeniths.
sphere::Vector3 meanZenith(const RadiantMap& map, const MappedReport& report) {
  // The sum is returned undivided, since only its direction is used. With no meteors it is the
  // zero vector, which radiantChartLayout has to test for before taking angles. The meteor range
  // is half-open, and unmapped meteors in it count too.
  sphere::Vector3 sum{0.0, 0.0, 0.0};
  for (std::int32_t i = map.firstMeteor; i < map.endMeteor; ++i)
    for (int k = 0; k < 3; ++k)
      sum[k] += report.meteors[static_cast<std::size_t>(i)].trail.ends.zenith[k];
  return sum;
}

// Cells of each colour step as one path: four corners a cell, projected.
void appendCells(std::string& out, const RadiantMap& map, const SkyGrid& grid,
                 const skychart::SkyChartFrame& frame) {
  // Cells are kept up to 2 degrees beyond the sky's edge, judged by their centres, so that a cell
  // whose centre lies just outside still fills its part of the rim. A smaller cosine means a
  // larger angle, hence the comparison below.
  const double shownCosine =
      std::cos((skychart::skyRadiusDegrees + 2.0) * sphere::radiansPerDegree);
  std::vector<std::vector<std::int32_t>> byStep(zStepFloors.size());
  for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell) {
    const int step = zStep(map.largestZ[static_cast<std::size_t>(cell)]);
    // A negative step means that z is too low for a colour, and the cell adds nothing to the file.
    if (step < 0) continue;
    if (sphere::dot(grid.centre(cell), frame.projection.centre) < shownCosine) continue;
    byStep[static_cast<std::size_t>(step)].push_back(cell);
  }
  std::vector<sphere::Vector3> corners;
  for (std::size_t step = 0; step < byStep.size(); ++step) {
    if (byStep[step].empty()) continue;
    out += "<path class=\"z";
    appendInteger(out, static_cast<std::int32_t>(step));
    out += "\" d=\"";
    skychart::PathData path(out);
    for (const std::int32_t cell : byStep[step]) {
      corners.clear();
      grid.appendCorners(cell, corners);
      std::vector<PixelPoint> pixels;
      for (const sphere::Vector3& corner : corners)
        if (const auto pixel = skychart::toPixels(frame, corner)) pixels.push_back(*pixel);
      // One corner that does not project drops the whole cell, as joining the remaining corners
      // would draw a wrong shape.
      if (pixels.size() != corners.size() || pixels.empty()) continue;
      path.moveTo(pixels[0].x, pixels[0].y);
      for (std::size_t k = 1; k < pixels.size(); ++k) path.lineTo(pixels[k].x, pixels[k].y);
      path.lineTo(pixels[0].x, pixels[0].y);
    }
    out += "\"/>\n";
  }
}

void appendCircleAt(std::string& out, PixelPoint at, double radius) {
  out += "<circle";
  meteor_output::appendNumberAttribute(out, "cx", at.x);
  meteor_output::appendNumberAttribute(out, "cy", at.y);
  meteor_output::appendNumberAttribute(out, "r", radius);
  out += "/>";
}

// The catalogue radiants of the map's nights: a circle for each night's position, the code
// once, at its first night.
void appendCatalogueRadiants(std::string& out, const RadiantMap& map, const MappedReport& report,
                             const skychart::SkyChartFrame& frame) {
  // Shared by all the nights of the map, so a shower active on five nights gets five circles but
  // one code.
  std::set<std::string> labelled;
  for (const std::int32_t n : map.nights)
    for (const showerid::ChartedRadiant& radiant : report.nights[static_cast<std::size_t>(n)].radiants) {
      const auto pixel = skychart::toPixels(frame, radiant.direction);
      // Skipped before the code is entered in the set, so the label goes to the first night whose
      // circle is really drawn.
      if (!pixel) continue;
      out += "<g class=\"radiant\" data-shower=\"";
      appendXmlEscaped(out, radiant.code);
      out += "\">";
      appendCircleAt(out, *pixel, 6.0);
      if (labelled.insert(radiant.code).second) {
        std::string code;
        // The label is cut to 3 characters, while data-shower above carries the full code.
        appendShortened(code, radiant.code, 3);
        appendTextElement(out, "halo", {pixel->x + 8.0, pixel->y - 8.0}, code);
      }
      out += "</g>\n";
    }
}

void appendPeaks(std::string& out, const RadiantMap& map, const skychart::SkyChartFrame& frame) {
  for (const MapPeak& peak : map.peaks) {
    const auto pixel = skychart::toPixels(frame, peak.direction);
    // A peak outside the chart gets no mark here but still has its lines in the legend, so the
    // numbers on the sky may have gaps.
    if (!pixel) continue;
    out += "<g class=\"peak\" data-peak=\"";
    appendInteger(out, peak.number);
    out += "\">";
    appendCircleAt(out, *pixel, 11.0);
    std::string label;
    appendInteger(label, peak.number);
    if (!peak.shower.empty()) {
      label += ' ';
      appendShortened(label, peak.shower, 3);
    }
    // Below and to the right of the mark, whereas catalogue codes stand above and to the right, so
    // both can be read when a peak falls on its shower's radiant.
    appendTextElement(out, "halo", {pixel->x + 14.0, pixel->y + 17.0}, label);
    out += "</g>\n";
  }
}

// The night's label comes back already escaped by appendShortened, and writeRadiantChart puts the
// result into the title element as it is. A map that is not of all nights must hold at least one
// night, since its first is read unchecked.
std::string mapTitle(const RadiantMap& map, const MappedReport& report) {
  std::string title;
  if (map.allNights) {
    title = "All ";
    appendInteger(title, static_cast<std::int32_t>(map.nights.size()));
    title += " nights";
    return title;
  }
  const MappedNight& night = report.nights[static_cast<std::size_t>(map.nights.front())];
  title = "Night ";
  appendInteger(title, night.ordinal);
  if (!night.label.empty()) {
    title += ": ";
    appendShortened(title, night.label, 60);
  }
  return title;
}

void appendTitle(std::string& out, const RadiantMap& map, const MappedReport& report,
                 const MapSettings& settings, PixelPoint at) {
  appendTextElement(out, "title", at, "Radiant map \xE2\x80\x93 " + mapTitle(map, report));
  out += '\n';
  std::string line;
  if (!map.allNights) {
    const MappedNight& night = report.nights[static_cast<std::size_t>(map.nights.front())];
    line += night.eveningDate.empty() ? std::string("no valid date") : "evening of " + night.eveningDate;
    line += " \xC2\xB7 ";
  }
  appendInteger(line, map.usedMeteors);
  line += map.usedMeteors == 1 ? " meteor traced back, " : " meteors traced back, ";
  appendInteger(line, map.unmappedMeteors);
  line += " unmapped \xC2\xB7 ";
  // The longitude is not finite when there is none to give, and the phrase is then left out
  // together with its separator.
  if (std::isfinite(map.referenceLongitude)) {
    line += "solar longitude ";
    appendFixed(line, map.referenceLongitude, 3);
    line += degreeSign;
    line += " \xC2\xB7 ";
  }
  appendInteger(line, settings.nullMaps);
  line += " null maps, seed ";
  line += std::to_string(settings.seed);
  appendTextElement(out, "subtitle", {at.x, at.y + 22.0}, line);
  out += '\n';
}

// Appends the legend with its top left corner at `at`; returns the height it took, pixels.
double appendLegend(std::string& out, const RadiantMap& map, const MapSettings& settings,
                    PixelPoint at) {
  // y is the baseline of the next row, and the returned height is taken from it. A row added
  // without advancing y would overlap the next one and leave the sheet too short.
  double y = at.y + 14.0;
  appendTextElement(out, "lh", {at.x, y}, "Score z, the largest over");
  y += lineHeight;
  appendTextElement(out, "lh", {at.x, y}, "the velocities");
  y += lineHeight;
  for (std::size_t step = 0; step < zStepFloors.size(); ++step) {
    out += "<rect class=\"z";
    appendInteger(out, static_cast<std::int32_t>(step));
    out += '"';
    meteor_output::appendNumberAttribute(out, "x", at.x);
    // The box is 14 pixels high and starts 11 above the baseline, so it reaches 3 below it and
    // sits level with the text.
    meteor_output::appendNumberAttribute(out, "y", y - 11.0);
    out += " width=\"26\" height=\"14\"/>";
    std::string label;
    // Floors are shown as whole numbers; a fractional one would lose its decimals here. The last
    // step has no upper bound.
    appendInteger(label, static_cast<std::int32_t>(zStepFloors[step]));
    if (step + 1 < zStepFloors.size()) {
      label += " to ";
      appendInteger(label, static_cast<std::int32_t>(zStepFloors[step + 1]));
    } else {
      label += " and more";
    }
    appendTextElement(out, "", {at.x + 34.0, y}, label);
    out += '\n';
    y += lineHeight;
  }
  // The 2 is fixed text and has to be changed along with the lowest of zStepFloors.
  appendTextElement(out, "note", {at.x, y}, "below 2: not coloured");
  y += lineHeight * 1.5;

  out += "<g class=\"peak\">";
  appendCircleAt(out, {at.x + 11.0, y - 4.0}, 9.0);
  out += "</g>";
  std::string heading = "Peaks with p \xE2\x89\xA4 ";
  appendFixed(heading, settings.alpha, 3);
  appendTextElement(out, "lh", {at.x + 28.0, y}, heading);
  y += lineHeight + 4.0;
  if (map.peaks.empty()) {
    appendTextElement(out, "", {at.x, y}, map.usedMeteors == 0 ? "none: no meteor traced back"
                                                               : "none");
    y += lineHeight;
  }
  // Each peak takes two rows, 16 and 20 pixels, so the full 24 add 864 pixels to the sheet.
  for (std::size_t k = 0; k < map.peaks.size() && k < peaksShown; ++k) {
    const MapPeak& peak = map.peaks[k];
    std::string line;
    appendInteger(line, peak.number);
    line += "  ";
    if (!peak.shower.empty()) {
      appendShortened(line, peak.shower, 3);
      line += "  ";
    }
    line += "RA ";
    appendRightAscension(line, peak.ra);
    line += degreeSign;
    line += " Dec ";
    appendSigned(line, peak.dec, 1);
    line += degreeSign;
    appendTextElement(out, "", {at.x, y}, line);
    y += lineHeight - 2.0;
    line = "    z ";
    appendFixed(line, peak.z, 2);
    line += ", p ";
    appendFixed(line, peak.pValue, 3);
    line += ", ";
    appendVelocity(line, peak.velocity);
    line += " km/s";
    appendTextElement(out, "note", {at.x, y}, line);
    out += '\n';
    y += lineHeight + 2.0;
  }
  // With 30 peaks this reads "and 6 more in radiants.csv".
  if (map.peaks.size() > peaksShown) {
    std::string more = "and ";
    appendInteger(more, static_cast<std::int32_t>(map.peaks.size() - peaksShown));
    more += " more in radiants.csv";
    appendTextElement(out, "note", {at.x, y}, more);
    y += lineHeight;
  }
  y += lineHeight * 0.5;
  out += "<g class=\"radiant\">";
  appendCircleAt(out, {at.x + 11.0, y - 4.0}, 6.0);
  out += "</g>";
  appendTextElement(out, "", {at.x + 28.0, y},
                    map.allNights ? "catalogue radiant, each night" : "catalogue radiant of the night");
  out += '\n';
  y += lineHeight * 2.5;  // the last line and the space under it
  return y - at.y;
}


}  // namespace

std::string radiantChartFileName(const RadiantMap& map) { return "map-" + map.name + ".svg"; }

// The legend's coordinates belong to the returned sheet, so the two must be used together.
RadiantChartLayout radiantChartLayout(const RadiantMap& map, const MappedReport& report,
                                      const MapSettings& settings, std::string& legend) {
  RadiantChartLayout layout;
  // The celestial pole is the centre if neither a night nor a zenith gives a better one.
  double centreRa = 0.0, centreDec = 90.0;
  // A map of all nights that has just one night is centred like that night's own map. The horizon
  // needs a known position; with several nights it stays off, as no single horizon fits them.
  if (!map.allNights || map.nights.size() == 1) {
    const MappedNight& night = report.nights[static_cast<std::size_t>(map.nights.front())];
    centreRa = night.centreRa;
    centreDec = night.centreDec;
    layout.withHorizon = night.position.has_value();
  } else {
    const sphere::Vector3 zenith = meanZenith(map, report);
    // A zero vector has no direction, so the first night's centre is used instead.
    if (sphere::dot(zenith, zenith) > 0.0) {
      // Right ascension runs from the second axis towards the first: (1, 0, 0) gives 90 degrees,
      // and (-1, 0, 0) gives -90, which becomes 270.
      centreRa = std::atan2(zenith[0], zenith[1]) / sphere::radiansPerDegree;
      if (centreRa < 0.0) centreRa += 360.0;
      centreDec = std::atan2(zenith[2], std::hypot(zenith[0], zenith[1])) / sphere::radiansPerDegree;
    } else if (!report.nights.empty()) {
      centreRa = report.nights.front().centreRa;
      centreDec = report.nights.front().centreDec;
    }
  }
  // The legend stands at the same place whatever its height: drawn first, it tells how tall the
  // sheet must be.
  const PixelPoint at = skychart::chartSheet(centreRa, centreDec, legendWidth, 0.0).legend;
  legend.clear();
  const double height = appendLegend(legend, map, settings, at);
  layout.sheet = skychart::chartSheet(centreRa, centreDec, legendWidth, height);
  return layout;
}

void writeRadiantChart(const RadiantMap& map, const MappedReport& report, const SkyGrid& grid,
                       const MapSettings& settings, std::string& out) {
  std::string legend;
  // Must come before the first append, because the opening of the sheet already needs the final
  // height.
  const RadiantChartLayout layout = radiantChartLayout(map, report, settings, legend);
  const skychart::SkyChartFrame& sky = layout.sheet.sky;
  skychart::appendSheetStart(out, layout.sheet);
  out += "<title>";
  out += "Radiant map \xE2\x80\x93 " + mapTitle(map, report);
  out += "</title>\n<style>";
  skychart::appendSkyStyle(out);
  out += mapRules;
  skychart::appendChartTextStyle(out);
  for (std::size_t step = 0; step < zStepColours.size(); ++step) appendStepRule(out, step);
  out += "</style>\n";
  skychart::appendSkyGroupStart(out, layout.sheet);
  skychart::appendSkyDisc(out, sky, layout.withHorizon);
  // Painted over the disc but under the sky lines, so stars and grid stay visible on coloured
  // cells. The catalogue circles and then the peaks follow, on top.
  appendCells(out, map, grid, sky);
  skychart::appendSkyLines(out, sky, layout.withHorizon);
  appendCatalogueRadiants(out, map, report, sky);
  appendPeaks(out, map, sky);
  // Closes the group opened by appendSkyGroupStart; the horizon letters, title and legend stand
  // outside it.
  out += "</g>\n";
  if (layout.withHorizon) skychart::appendHorizonLetters(out, sky);
  appendTitle(out, map, report, settings, layout.sheet.title);
  out += "<g class=\"legend\">\n";
  out += legend;
  out += "</g>\n</svg>\n";
}

}  // namespace radiantmap
