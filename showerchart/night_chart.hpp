// The chart of one night, night-NNN.svg: the sky of the night around the zenith at its middle,
// the night's radiants, every meteor above the horizon with the program's decision drawn on
// it, a title and a legend.  Stand-alone SVG 1.1 in UTF-8, which browsers show from disk.
#pragma once

#include <functional>
#include <string>

#include "showerchart/night.hpp"

namespace showerchart {

// Appends the whole SVG document of `night` to `out`; the caller writes it to its file.
void writeNightChart(const Night& night, std::string& out);

// The same document handed to `part` piece by piece, in order: whenever `buffer` holds some tens
// of kilobytes (between the chart's elements, after each meteor) and once at the end, `part`
// takes it and `buffer` is emptied, so that a night of any size needs no more than that in
// memory for its text.
void writeNightChart(const Night& night, std::string& buffer,
                     const std::function<void(const std::string&)>& part);

}  // namespace showerchart
