// The chart of one section as SVG: for every shower with an estimate, the meteors counted per
// whole magnitude as bars and the numbers the fitted distribution expects as points joined by
// a line, on a logarithmic count axis, with r and its error in the legend.
#pragma once

#include <string>

#include "popindex/shower_estimate.hpp"

namespace popindex {

// The file name of the section's chart: "section-AAA.svg" by its tag.  Only a section with
// tables has a tag in the file, and a chart.
std::string chartFileName(const SectionEstimates& section);

std::string sectionChart(const SectionEstimates& section);

}  // namespace popindex
