/*
 * Builds the HTML page that presents the radiant maps: a head with its styles, a paragraph stating
 * the settings, one section per map and a closing credit. writeIndexPage drives the work, and each
 * section is a heading, a line of facts, a linked chart and a table of peaks. Every helper appends
 * to the same string, so the order of the calls is the order of the page, and tags opened by one
 * statement are closed by a later one. Numbers are only formatted here, not computed.
 */
#include "radiantmap/index_page.hpp"

#include <cmath>

#include "common/output/decimal_text.hpp"
#include "common/output/escape.hpp"
#include "radiantmap/number_text.hpp"
#include "radiantmap/radiant_chart.hpp"

namespace radiantmap {

namespace {

using meteor_output::appendDecimal;
using meteor_output::appendInteger;
using meteor_output::appendXmlEscaped;

// The text goes in as it stands, so a caller must escape it first, as appendPeakTable does with
// the shower code.
void appendCell(std::string& out, std::string_view text) {
  out += "<td>";
  out += text;
  out += "</td>";
}

// A value that is not finite leaves the cell empty but still writes it, which keeps the later
// columns under their headings.
void appendNumberCell(std::string& out, double value, int decimals) {
  std::string text;
  if (std::isfinite(value)) appendDecimal(text, value, decimals);
  // Drops the sign where rounding to one decimal leaves a negative zero, as it may for -0.04.
  if (text == "-0.0") text = "0.0";
  out += "<td class=\"n\">";
  out += text;
  out += "</td>";
}

void appendPeakTable(std::string& out, const RadiantMap& map) {
  // Without peaks a sentence replaces the table, and it tells a map that had no usable meteors
  // from one whose meteors gave no peak.
  if (map.peaks.empty()) {
    out += map.usedMeteors == 0 ? "<p>No meteor can be traced back: there is nothing to map.</p>\n"
                                : "<p>No peak reaches the significance asked for.</p>\n";
    return;
  }
  // The ten headings stand in the order in which the loop below appends its cells, so a column
  // added or moved must change in both.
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
    // A peak without a shower has no distance to show: NAN makes the cell blank, whatever
    // showerDistance holds.
    appendNumberCell(out, peak.shower.empty() ? NAN : peak.showerDistance, 1);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// A map of a single night must have at least one entry in map.nights, since front() is read
// without a check; a map of all nights never reads it.
void appendMapSection(std::string& out, const RadiantMap& map, const MappedReport& report) {
  out += "<section id=\"";
  out += map.name;
  out += "\">\n<h2>";
  if (map.allNights) {
    out += "All nights";
  } else {
    // The entry is an index into report.nights, while the number printed in the heading is the
    // night's own ordinal.
    const MappedNight& night = report.nights[static_cast<std::size_t>(map.nights.front())];
    out += "Night ";
    appendInteger(out, night.ordinal);
    out += ": ";
    appendXmlEscaped(out, night.label);
  }
  out += "</h2>\n<p class=\"site\">";
  if (!map.allNights) {
    const MappedNight& night = report.nights[static_cast<std::size_t>(map.nights.front())];
    out += night.eveningDate.empty() ? std::string("no valid date")
                                     : "evening of " + night.eveningDate;
    out += " &middot; ";
    appendXmlEscaped(out, night.locality);
    out += " &middot; ";
  }
  appendInteger(out, map.usedMeteors);
  out += " meteors traced back, ";
  appendInteger(out, map.unmappedMeteors);
  out += " unmapped";
  // The longitude is left out together with its label when it is not finite.
  if (std::isfinite(map.referenceLongitude)) {
    out += " &middot; solar longitude ";
    appendDecimal(out, map.referenceLongitude, 3);
    out += "&deg;";
  }
  out += "</p>\n<img class=\"chart\" src=\"";
  // The page only links the chart, so the image must be stored under the very name that
  // radiantChartFileName gives for this map.
  appendXmlEscaped(out, radiantChartFileName(map));
  out += "\" alt=\"Radiant map ";
  out += map.name;
  out += "\">\n";
  appendPeakTable(out, map);
  out += "</section>\n";
}

}  // namespace

// Appends to `out` without clearing it, so the caller passes an empty string to get a page that
// starts with its doctype.
void writeIndexPage(const std::vector<RadiantMap>& maps, const MappedReport& report,
                    const MapSettings& settings, std::string& out) {
  out +=
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Radiant maps</title>\n"
      "<style>\n"
      "body{font-family:'DejaVu Sans',Verdana,sans-serif;margin:24px auto;max-width:1260px;"
      "color:#1b1b1b;background:#fff}\n"
      "h1{font-size:1.6em}h2{font-size:1.25em;margin:0 0 4px}\n"
      "section{border-top:1px solid #bbb;padding:16px 0}\n"
      ".site{color:#444;margin:0 0 10px}\n"
      ".chart{display:block;max-width:100%;height:auto}\n"
      "table{border-collapse:collapse;margin-top:10px}\n"
      "td,th{padding:2px 12px 2px 4px;text-align:left}th{border-bottom:1px solid #999}\n"
      "td.n{text-align:right}\n"
      "</style>\n</head>\n<body>\n"
      "<h1>Radiant maps</h1>\n<p>Where the plotted meteors, traced back along their trails, meet "
      "more often than trails turned at random would. Peaks listed with p &le; ";
  // The threshold is only quoted here: the tables print every entry of map.peaks, so the peaks
  // must have been chosen with these same settings for the sentence to hold.
  appendDecimal(out, settings.alpha, 3);
  out += ", the chance that noise alone makes a peak as strong anywhere on the sky at any of the "
         "velocities ";
  for (std::size_t v = 0; v < settings.velocities.size(); ++v) {
    // The comma goes before each velocity but the first, so a single velocity stands alone.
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
  out += "). Stars and constellation figures: d3-celestial by Olaf Frohn (BSD 3-clause licence), "
         "star positions of the Hipparcos catalogue.</p>\n</body>\n</html>\n";
}

}  // namespace radiantmap
