// The two start columns that the user types at the console: where the three-letter shower code
// and the four-column magnitude field of a data line begin.
#pragma once

#include <cstdint>

namespace magdist {

inline constexpr std::int32_t lastShowerColumn = 78;     // the code ends in column 80 at most
inline constexpr std::int32_t lastMagnitudeColumn = 77;  // the field ends in column 80 at most

struct ColumnSettings {
  std::int32_t showerColumn = 0;
  std::int32_t magnitudeColumn = 0;
};

constexpr bool columnsAreValid(const ColumnSettings& columns) {
  return columns.showerColumn >= 1 && columns.showerColumn <= lastShowerColumn &&
         columns.magnitudeColumn >= 1 && columns.magnitudeColumn <= lastMagnitudeColumn;
}

// Asks at the console until both columns are within their ranges.  An answer that is not two
// numbers, or the end of the console input, ends the run in the record layer.
ColumnSettings askColumnSettings();

}  // namespace magdist
