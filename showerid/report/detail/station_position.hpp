// The station position written somewhere in the locality line of a report block.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace showerid {

struct StationPosition {
  std::int32_t latitudeSeconds = 0;   // arc-seconds, north positive
  std::int32_t longitudeSeconds = 0;  // arc-seconds, east positive
};

// Looks for the 16-column group " Nddmmss Eddmmss" (any of N/S, E/W):
//   c       blank
//   c+1     "N" or "S"
//   c+2..7  latitude, a six-column angle field (degrees in two digits)
//   c+8     blank
//   c+9     "E" or "W"
//   c+10..15 longitude, a six-column angle field (degrees in two digits)
// at the first column c from 1 to 64 whose blanks, letters and first two digits of each angle
// fit.  Empty when no column fits, or when an angle of the first fitting group is not a valid
// six-column field (later columns are then not tried).
// Precondition: line holds at least 80 characters.
std::optional<StationPosition> findStationPosition(std::string_view line);

}  // namespace showerid
