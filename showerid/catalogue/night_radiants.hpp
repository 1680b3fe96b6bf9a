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

// Whether a shower is active in the night of day number `nightDayNumber` (the evening date,
// 1 January = 1, compared with the catalogue's days as it stands), and the day of its own frame
// at which its radiant is taken: the night's number, or that number plus 365 when the night
// lies in the new year of a period that runs over the year's end.
struct Activity {
  bool active = false;
  std::int32_t evaluationDay = 0;
};
Activity activityOn(const ShowerEntry& shower, std::int32_t nightDayNumber);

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
