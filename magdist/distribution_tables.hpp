// The two tables written for a section when it closes.
//
// The first table counts each shower's meteors per half-magnitude class; the second spreads
// them over whole magnitudes, a half magnitude counting one half to each neighbouring whole
// magnitude.  Both tables have one row per shower in the tally's row order and one range of
// columns for all rows.
#pragma once

#include <cstdint>

#include "magdist/section_tally.hpp"

namespace magdist {

// A shower with more meteors than this in a section gets the recommendation to split it.
inline constexpr std::int32_t splitLimit = 60;

// The columns of both tables.  Classes 20 to 30 (magnitudes 0.0 to 5.0) are always shown; the
// range reaches out to the brightest and faintest class in use.  Whole-magnitude index k stands
// for magnitude k - 10.
struct ColumnRange {
  std::int32_t firstClass = 20;
  std::int32_t lastClass = 30;
  std::int32_t firstWhole = 10;
  std::int32_t lastWhole = 15;
};

ColumnRange columnRange(const SectionTally& tally);

// The second-table cell of a row at whole-magnitude index k (1 to 25):
// (count of class 2k-1 + 2 * count of class 2k + count of class 2k+1) / 2.
double wholeMagnitudeValue(const SectionTally& tally, std::int32_t row, std::int32_t k);

// Writes both tables of a section with at least one shower to the output unit.
void writeDistributionTables(const SectionTally& tally);

}  // namespace magdist
