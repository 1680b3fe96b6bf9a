#include "showerchart/index_page.hpp"

#include "common/output/escape.hpp"
#include "common/output/palette.hpp"
#include "showerchart/chart_text.hpp"
#include "showerchart/sky_chart_names.hpp"

namespace showerchart {

namespace {

using meteor_output::appendXmlEscaped;

void appendCount(std::string& out, std::int32_t count) { appendInteger(out, count); }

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

void appendMeteorTable(std::string& out, const Night& night) {
  out += "<table>\n<thead><tr><th>Outcome</th><th>Meteors</th></tr></thead>\n<tbody>\n";
  for (const ChartRadiant& radiant : night.radiants)
    appendTableRow(out, radiant.colour, radiant.code, radiant.meteorCount);
  appendTableRow(out, meteor_output::noShowerColour, "sporadic", night.sporadicMeteors);
  if (night.noRadiantMeteors > 0 || night.radiants.empty())
    appendTableRow(out, meteor_output::noShowerColour, "no active radiant",
                   night.noRadiantMeteors);
  appendTableRow(out, "", "below the horizon (not drawn)", night.belowHorizonMeteors);
  appendTableRow(out, "", "faulty lines", night.faultyLines);
  out += "</tbody>\n</table>\n";
}

}  // namespace

void beginIndexPage(std::string& out) {
  out +=
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Meteor charts</title>\n"
      "<style>\n"
      "body{font-family:'DejaVu Sans',Verdana,sans-serif;margin:24px auto;max-width:1240px;"
      "color:#1b1b1b;background:#fff}\n"
      "h1{font-size:1.6em}h2{font-size:1.25em;margin:0 0 4px}\n"
      "section{border-top:1px solid #bbb;padding:16px 0}\n"
      ".site{color:#444;margin:0 0 10px}\n"
      ".chart{display:block;max-width:100%;height:auto}\n"
      "table{border-collapse:collapse;margin-top:10px}\n"
      "td,th{padding:2px 12px 2px 4px;text-align:left}th{border-bottom:1px solid #999}\n"
      "td.count{text-align:right}\n"
      ".swatch{display:inline-block;width:12px;height:12px;margin-right:6px;"
      "vertical-align:-1px;border:1px solid #555}\n"
      "</style>\n</head>\n<body>\n"
      "<h1>Meteor charts</h1>\n"
      "<p>Every meteor with its outcome: <a href=\"associations.csv\">associations.csv</a>.</p>\n";
}

void addIndexNight(std::string& out, const Night& night, std::string_view chartFile) {
  out += "<section id=\"night-";
  appendInteger(out, night.ordinal);
  out += "\">\n<h2>Night ";
  appendInteger(out, night.ordinal);
  out += ": ";
  appendXmlEscaped(out, night.label);
  out += "</h2>\n<p class=\"site\">";
  if (!night.eveningDate.empty()) {
    out += "evening of ";
    out += night.eveningDate;
  } else {
    out += "no valid date";
  }
  out += " &middot; ";
  appendXmlEscaped(out, night.locality);
  out += " &middot; ";
  appendStationPosition(out, night);
  out += "</p>\n";
  if (chartFile.empty()) {
    out += "<p>The block has no meteor list, so there is no chart.</p>\n";
  } else {
    out += "<img class=\"chart\" src=\"";
    appendXmlEscaped(out, chartFile);
    out += "\" alt=\"Sky chart of night ";
    appendInteger(out, night.ordinal);
    out += "\">\n";
    appendMeteorTable(out, night);
  }
  out += "</section>\n";
}

void finishIndexPage(std::string& out, const ChartTotals& totals) {
  out += "<section>\n<h2>The whole report</h2>\n<p>";
  appendInteger(out, totals.nights);
  out += totals.nights == 1 ? " night, " : " nights, ";
  appendInteger(out, totals.meteors);
  out += " checked meteors: ";
  appendInteger(out, totals.showerMeteors);
  out += " of a shower, ";
  appendInteger(out, totals.sporadicMeteors);
  out += " sporadic, ";
  appendInteger(out, totals.belowHorizonMeteors);
  out += " below the horizon, ";
  appendInteger(out, totals.noRadiantMeteors);
  out += " in nights without active radiants; ";
  appendInteger(out, totals.faultyLines);
  out += " faulty meteor lines.</p>\n</section>\n"
         "<p class=\"site\">Stars and constellation figures: d3-celestial by Olaf Frohn "
         "(BSD 3-clause licence), star positions of the Hipparcos catalogue.</p>\n"
         "</body>\n</html>\n";
}

}  // namespace showerchart
