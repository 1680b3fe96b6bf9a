// index.html: one self-contained page (no script, nothing from the network, nothing outside its
// folder) with, for every night, its label, date and site, its chart and a table of its meteors
// per outcome and shower, and a link to associations.csv.  It is written night by night while
// the report is read, so that memory holds one night, never the report.
#pragma once

#include <string>
#include <string_view>

#include "showerchart/chart_walk.hpp"
#include "showerchart/night.hpp"

namespace showerchart {

// The head of the page and its heading.
void beginIndexPage(std::string& out);

// The section of one night; `chartFile` names its chart beside the page, empty when the night's
// meteor list never opened (the night then has no chart).
void addIndexNight(std::string& out, const Night& night, std::string_view chartFile);

// The totals of the report and the end of the page.
void finishIndexPage(std::string& out, const ChartTotals& totals);

}  // namespace showerchart
