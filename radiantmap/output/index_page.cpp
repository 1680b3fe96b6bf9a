/*
 * Builds the HTML page of a run as one string: an introduction with the settings, a section for
 * each map in the order given, and the credit for the sky data. The functions only append to the
 * string they are handed, so the order of the calls is the order on the page, and the caller must
 * pass an empty string to get a page alone. A section runs from heading and counts through the
 * chart to the peak table. Charts and radiants.csv are linked by bare file name and must lie
 * beside the page.
 */
#include "radiantmap/output/index_page.hpp"

#include <cmath>

#include "common/output/decimal_text.hpp"
#include "common/output/escape.hpp"
#include "common/output/index_page.hpp"
#include "common/skychart/skychart.hpp"
#include "radiantmap/output/number_text.hpp"
#include "radiantmap/output/radiant_chart.hpp"

namespace radiantmap {

namespace {

using meteor_output::appendFixed;
using meteor_output::appendInteger;
using meteor_output::appendXmlEscaped;

// Takes the text as finished markup: the caller escapes it first, as appendPeakTable does with the
// shower.
void appendCell(std::string& out, std::string_view text) {
  out += "<td>";
  out += text;
  out += "</td>";
}

void appendNumberCell(std::string& out, double value, int decimals) {
  // A value that is not finite leaves the cell empty. With one decimal, -0.04 would read -0.0 and
  // is written 0.0.
  std::string text;
  if (std::isfinite(value)) appendFixed(text, value, decimals);
  if (text == "-0.0") text = "0.0";
  out += "<td class=\"n\">";
  out += text;
  out += "</td>";
}

void appendPeakTable(std::string& out, const RadiantMap& map) {
  if (map.peaks.empty()) {
    // Two kinds of empty result are told apart: no usable meteors, or meteors whose map has no
    // listed peak.
    out += map.usedMeteors == 0 ? "<p>No meteor can be traced back: there is nothing to map.</p>\n"
                                : "<p>No peak reaches the significance asked for.</p>\n";
    return;
  }
  out += "<table>\n<thead><tr><th>peak</th><th>shower</th><th>RA (&deg;)</th><th>Dec (&deg;)</th>"
         "<th>v (km/s)</th><th>excess</th><th>background</th><th>z</th><th>p</th>"
         "<th>distance to the shower (&deg;)</th></tr></thead>\n<tbody>\n";
  for (const MapPeak& peak : map.peaks) {
    out += "<tr>";
    std::string number;
    appendInteger(number, peak.number);
    appendCell(out, number);
    std::string code;
    appendXmlEscaped(code, peak.shower);
    appendCell(out, code);
    std::string ra;
    appendRightAscension(ra, peak.ra);
    out += "<td class=\"n\">" + ra + "</td>";
    appendNumberCell(out, peak.dec, 1);
    std::string velocity;
    appendVelocity(velocity, peak.velocity);
    out += "<td class=\"n\">" + velocity + "</td>";
    appendNumberCell(out, peak.excess, 1);
    appendNumberCell(out, peak.background, 1);
    appendNumberCell(out, peak.z, 2);
    appendNumberCell(out, peak.pValue, 3);
    // The distance belongs to the shower; NAN leaves the cell empty for a peak without one.
    appendNumberCell(out, peak.shower.empty() ? NAN : peak.showerDistance, 1);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void appendMapSection(std::string& out, const RadiantMap& map, const MappedReport& report) {
  out += "<section id=\"";
  out += map.name;
  out += "\">\n";
  if (map.allNights) {
    out += "<h2>All nights</h2>\n<p class=\"site\">";
  } else {
    const MappedNight& night = report.nights[static_cast<std::size_t>(map.nights.front())];
    meteor_output::appendNightHeading(out, night.ordinal, night.label, night.eveningDate,
                                      night.locality);
  }
  // The counts go on in a paragraph that either branch above must leave open; it is closed just
  // before the image.
  appendInteger(out, map.usedMeteors);
  out += " meteors traced back, ";
  appendInteger(out, map.unmappedMeteors);
  out += " unmapped";
  // Left out of the line when the map has no finite reference longitude.
  if (std::isfinite(map.referenceLongitude)) {
    out += " &middot; solar longitude ";
    appendFixed(out, map.referenceLongitude, 3);
    out += "&deg;";
  }
  out += "</p>\n<img class=\"chart\" src=\"";
  appendXmlEscaped(out, radiantChartFileName(map));
  out += "\" alt=\"Radiant map ";
  out += map.name;
  out += "\">\n";
  appendPeakTable(out, map);
  out += "</section>\n";
}

}  // namespace

void writeIndexPage(const std::vector<RadiantMap>& maps, const MappedReport& report,
                    const MapSettings& settings, std::string& out) {
  meteor_output::appendIndexPageStart(out, "Radiant maps", 1260, "td.n{text-align:right}\n");
  out +=
      "<p>Where the plotted meteors, traced back along their trails, meet "
      "more often than trails turned at random would. Peaks listed with p &le; ";
  appendFixed(out, settings.alpha, 3);
  out += ", the chance that noise alone makes a peak as strong anywhere on the sky at any of the "
         "velocities ";
  // The comma comes before each velocity but the first: 20, 30, 40.
  for (std::size_t v = 0; v < settings.velocities.size(); ++v) {
    if (v > 0) out += ", ";
    appendVelocity(out, settings.velocities[v]);
  }
  out += " km/s; ";
  appendInteger(out, settings.nullMaps);
  out += " null maps, seed ";
  out += std::to_string(settings.seed);
  out += ". All peaks: <a href=\"radiants.csv\">radiants.csv</a>.</p>\n";
  for (const RadiantMap& map : maps) appendMapSection(out, map, report);
  out += "<p class=\"site\">Sky cells: HEALPix (nside ";
  appendInteger(out, settings.nside);
  out += "). ";
  out += skychart::skyDataCredit;
  out += "</p>\n</body>\n</html>\n";
}

}  // namespace radiantmap
