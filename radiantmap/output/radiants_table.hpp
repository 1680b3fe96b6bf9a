// radiants.csv: one row per listed peak (RFC 4180, UTF-8, a header row), by map in the order
// of the maps, then by falling z.
#pragma once

#include <string>

#include "radiantmap/statistics/radiant_maps.hpp"

namespace radiantmap {

void appendRadiantsHeader(std::string& out);

// map, solar_longitude (3 decimals; empty when no meteor has a known date), velocity, peak,
// ra, dec, excess, background (1 decimal), z (2), p_value (3), shower, shower_distance (1;
// empty without a match).
void appendRadiantRows(std::string& out, const RadiantMap& map);

}  // namespace radiantmap
