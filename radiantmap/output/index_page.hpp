// index.html: the maps and their peaks on one self-contained page (no script, nothing from the
// network, only the maps beside it), with a link to radiants.csv.
#pragma once

#include <string>
#include <vector>

#include "radiantmap/statistics/map_settings.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/statistics/radiant_maps.hpp"

namespace radiantmap {

void writeIndexPage(const std::vector<RadiantMap>& maps, const MappedReport& report,
                    const MapSettings& settings, std::string& out);

}  // namespace radiantmap
