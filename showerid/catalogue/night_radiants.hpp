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
};

struct NightRadiantList {
  std::int32_t nightRadiantCount = 0;
  OneBasedTable<NightRadiant, maxNightRadiants> radiants;
};

// Shows the block label on the console, rebuilds `list` from the showers active on the night
// and writes the night's radiant listing to the result file.
void selectNightRadiants(const Catalogue& catalogue, std::int32_t nightDayNumber,
                         const BlockLabel& blockLabel, NightRadiantList& list);

}  // namespace showerid
