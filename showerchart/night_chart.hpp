// The chart of one night, night-NNN.svg: the sky of the night around the zenith at its middle,
// the night's radiants, every meteor above the horizon with the program's decision drawn on
// it, a title and a legend.  Stand-alone SVG 1.1 in UTF-8, which browsers show from disk.
#pragma once

#include <string>

#include "showerchart/night.hpp"

namespace showerchart {

// Appends the whole SVG document of `night` to `out`; the caller writes it to its file.
void writeNightChart(const Night& night, std::string& out);

}  // namespace showerchart
