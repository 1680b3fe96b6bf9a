// The sky behind the chart: the stars to magnitude 5.0 and the stick figures of the
// constellations.  The tables are built into the program from data/sky/ (stars.csv,
// constellation_lines.csv) when it is compiled; positions are J2000, in degrees.
#pragma once

#include <span>
#include <string_view>

namespace skychart {

struct CatalogueStar {
  double ra = 0.0, dec = 0.0;  // degrees
  double magnitude = 0.0;      // visual
};

struct SkyPoint {
  double ra = 0.0, dec = 0.0;  // degrees
};

// One polyline of a constellation figure: consecutive points are joined.
struct ConstellationLine {
  std::string_view constellation;  // the three-letter abbreviation
  std::span<const SkyPoint> points;
};

// The stars of visual magnitude 5.0 or brighter, brightest first as in data/sky/stars.csv.
std::span<const CatalogueStar> catalogueStars();

std::span<const ConstellationLine> constellationLines();

}  // namespace skychart
