/*
 * Builds the HTML page that shows the charts with their counts. The three public functions append
 * to one string and must run in order: beginIndexPage once, addIndexNight for each night, then
 * finishIndexPage, which closes the body and the document. The counts come ready from the Night
 * and the totals; nothing is counted here.
 */
#include "showerchart/index_page.hpp"

#include "common/output/escape.hpp"
#include "common/output/index_page.hpp"
#include "common/output/palette.hpp"
#include "showerchart/chart_text.hpp"
#include "common/output/decimal_text.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

namespace {

using meteor_output::appendXmlEscaped;

void appendCount(std::string& out, std::int32_t count) { meteor_output::appendInteger(out, count); }

// An empty colour leaves out the swatch, as for outcomes that have no colour on the chart. The
// colour goes into the style attribute unescaped, so it must be a plain CSS colour; the label is
// escaped because shower codes come from the report.
void appendTableRow(std::string& out, std::string_view colour, std::string_view what,
                    std::int32_t count) {
  out += "<tr><td>";
  if (!colour.empty()) {
    out += "<span class=\"swatch\" style=\"background:";
    out += colour;
    out += "\"></span>";
  }
  appendXmlEscaped(out, what);
  out += "</td><td class=\"count\">";
  appendCount(out, count);
  out += "</td></tr>\n";
}

// The shower rows can add up to more than the night's shower meteors: one meteor accepted for two
// showers counts in both rows.
void appendMeteorTable(std::string& out, const Night& night) {
  out += "<table>\n<thead><tr><th>Outcome</th><th>Meteors</th></tr></thead>\n<tbody>\n";
  for (const showerid::ChartedRadiant& radiant : night.radiants)
    appendTableRow(out, radiant.colour, radiant.code, radiant.meteorCount);
  appendTableRow(out, meteor_output::noShowerColour, "sporadic", night.sporadicMeteors);
  // The row appears when it has something to count, and also at zero in a night whose radiant list
  // is empty, where it explains why no shower is listed.
  if (night.noRadiantMeteors > 0 || night.radiants.empty())
    appendTableRow(out, meteor_output::noShowerColour, "no active radiant",
                   night.noRadiantMeteors);
  appendTableRow(out, "", "below the horizon (not drawn)", night.belowHorizonMeteors);
  appendTableRow(out, "", "faulty lines", night.faultyLines);
  out += "</tbody>\n</table>\n";
}

}  // namespace

void beginIndexPage(std::string& out) {
  meteor_output::appendIndexPageStart(
      out, "Meteor charts", 1240,
      "td.count{text-align:right}\n"
      ".swatch{display:inline-block;width:12px;height:12px;margin-right:6px;"
      "vertical-align:-1px;border:1px solid #555}\n");
  out +=
      "<p>Every meteor with its outcome: <a href=\"associations.csv\">associations.csv</a>.</p>\n";
}

void addIndexNight(std::string& out, const Night& night, std::string_view chartFile) {
  out += "<section id=\"night-";
  meteor_output::appendInteger(out, night.ordinal);
  out += "\">\n";
  meteor_output::appendNightHeading(out, night.ordinal, night.label, night.eveningDate,
                                    night.locality);
  // The position continues the paragraph that appendNightHeading leaves open, so the closing tag
  // follows here and nothing may come between that would end it.
  appendStationPosition(out, night);
  out += "</p>\n";
  // An empty file name stands for a night without a chart. Its section is still written, so the
  // ordinals on the page have no gaps, but image and table are left out.
  if (chartFile.empty()) {
    out += "<p>The block has no meteor list, so there is no chart.</p>\n";
  } else {
    out += "<img class=\"chart\" src=\"";
    appendXmlEscaped(out, chartFile);
    out += "\" alt=\"Sky chart of night ";
    meteor_output::appendInteger(out, night.ordinal);
    out += "\">\n";
    appendMeteorTable(out, night);
  }
  out += "</section>\n";
}

// The four outcome counts add up to the checked meteors, since each meteor has exactly one
// outcome; faulty lines stand outside that sum.
void finishIndexPage(std::string& out, const ChartTotals& totals) {
  out += "<section>\n<h2>The whole report</h2>\n<p>";
  meteor_output::appendInteger(out, totals.nights);
  out += totals.nights == 1 ? " night, " : " nights, ";
  meteor_output::appendInteger(out, totals.meteors);
  out += " checked meteors: ";
  meteor_output::appendInteger(out, totals.showerMeteors);
  out += " of a shower, ";
  meteor_output::appendInteger(out, totals.sporadicMeteors);
  out += " sporadic, ";
  meteor_output::appendInteger(out, totals.belowHorizonMeteors);
  out += " below the horizon, ";
  meteor_output::appendInteger(out, totals.noRadiantMeteors);
  out += " in nights without active radiants; ";
  meteor_output::appendInteger(out, totals.faultyLines);
  out += " faulty meteor lines.</p>\n</section>\n"
         "<p class=\"site\">";
  out += skychart::skyDataCredit;
  out += "</p>\n</body>\n</html>\n";
}

}  // namespace showerchart
