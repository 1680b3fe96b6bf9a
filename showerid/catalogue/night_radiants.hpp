// The radiants of the showers active in one observing night.
#pragma once

#include <array>
#include <cstdint>

#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

using BlockLabel = record_io::Text<20>;

inline constexpr int maxNightRadiants = 40;

struct NightRadiant {
  ShowerCode code = record_io::blankText<3>();
  std::array<double, 3> direction{};  // unit vector of the radiant for the night
  double velocity = 0.0;              // km/s
  std::int16_t radiusClass = 0;
  RadiantOnDay position;              // right ascension and declination for the night
};

struct NightRadiantList {
  std::int32_t nightRadiantCount = 0;
  // More showers were active than the list holds; those beyond it are left out.
  bool manyRadiants = false;
  OneBasedTable<NightRadiant, maxNightRadiants> radiants;
};

// Rebuilds `list` from the showers active on the night: the first 40 in catalogue order, with
// their radiants for the night.
void findNightRadiants(const Catalogue& catalogue, std::int32_t nightDayNumber,
                       NightRadiantList& list);

// The night's radiant listing in the result file: an empty line, then one line per listed
// radiant (or the no-radiant line), then the overflow line when more showers were active.
void writeNightRadiantListing(const BlockLabel& blockLabel, const NightRadiantList& list);

// The block label on the console, as showerid shows it for every night.
void showBlockLabel(const BlockLabel& blockLabel);

// What showerid does when a meteor list opens: shows the block label on the console, rebuilds
// `list` (findNightRadiants) and writes the listing.
void selectNightRadiants(const Catalogue& catalogue, std::int32_t nightDayNumber,
                         const BlockLabel& blockLabel, NightRadiantList& list);

}  // namespace showerid
