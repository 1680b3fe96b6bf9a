// map-night-001.svg, ..., map-all.svg: a radiant map on the sky chart of showerchart (the same
// projection around the zenith, stars, constellation figures, grid and horizon): every cell
// coloured by its largest z over the velocities, the listed peaks marked and numbered with
// their shower codes, the catalogue radiants of the map's nights as circles with their codes,
// a title and a legend.  Stand-alone SVG 1.1 in UTF-8.
#pragma once

#include <string>

#include "common/skychart/skychart.hpp"
#include "radiantmap/statistics/map_settings.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/statistics/radiant_maps.hpp"
#include "radiantmap/grid/sky_grid.hpp"

namespace radiantmap {

struct RadiantChartLayout {
  skychart::ChartSheet sheet;
  bool withHorizon = false;
};

// The layout of the map's chart, with the legend drawn into `legend` (its SVG elements at their
// place): the sheet is as tall as the legend needs.
RadiantChartLayout radiantChartLayout(const RadiantMap& map, const MappedReport& report,
                                      const MapSettings& settings, std::string& legend);

// Appends the whole SVG document of `map`.
void writeRadiantChart(const RadiantMap& map, const MappedReport& report, const SkyGrid& grid,
                       const MapSettings& settings, std::string& out);

// "map-night-001.svg" for the map "night-001".
std::string radiantChartFileName(const RadiantMap& map);

}  // namespace radiantmap
