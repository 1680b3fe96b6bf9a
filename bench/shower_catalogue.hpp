// The showers of a "roje.tab" file as the input generator needs them: activity period,
// velocity and dated radiant positions.  The file is taken to be valid (it is the example
// catalogue); a line that cannot be read makes loading fail as a whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct DatedPosition {
  std::int32_t day = 0;  // catalogue day number (1 January = 0) in the shower's own frame
  double ra = 0.0;       // degrees
  double dec = 0.0;      // degrees
};

struct CatalogueShower {
  std::string code;
  std::int32_t activityStart = 0;  // catalogue day numbers; the end plus 365 over the year's end
  std::int32_t activityEnd = 0;
  std::int32_t velocity = 0;       // km/s
  std::vector<DatedPosition> positions;
};

// Days from 1 January in a 365-day year, 1 January = 0.
std::int32_t catalogueDay(std::int32_t month, std::int32_t day);

// Reads the showers and their positions; false when the file cannot be read.
bool loadShowerCatalogue(const std::string& path, std::vector<CatalogueShower>& showers);

// True when the shower is active on the night with the given day number (1 January = 1,
// compared with catalogue day numbers as they stand); `evaluationDay` receives the day in the
// shower's frame at which its radiant stands for that night.
bool isActiveOnNight(const CatalogueShower& shower, std::int32_t night, std::int32_t& evaluationDay);

// The radiant on a day of the shower's frame: linear between the bracketing positions, linear
// beyond the first or last one.
void radiantOnDay(const CatalogueShower& shower, std::int32_t day, double& ra, double& dec);

}  // namespace bench
