#include "showerid/report/detail/station_position.hpp"

#include <cassert>

#include "showerid/report/detail/sexagesimal.hpp"

namespace showerid {

namespace {

constexpr int lastPatternColumn = 64;

// Whether the pattern may start at the 0-based index i: the blanks, the hemisphere letters and
// the two degree digits of each coordinate.
bool patternStartsAt(std::string_view line, std::size_t i) {
  if (line[i] != ' ') return false;
  if (line[i + 1] != 'N' && line[i + 1] != 'S') return false;
  if (!allDigits(line.substr(i + 2), 2)) return false;
  if (line[i + 8] != ' ') return false;
  if (line[i + 9] != 'E' && line[i + 9] != 'W') return false;
  return allDigits(line.substr(i + 10), 2);
}

}  // namespace

std::optional<StationPosition> findStationPosition(std::string_view line) {
  assert(line.size() >= lastPatternColumn + 15);
  for (std::size_t i = 0; i < lastPatternColumn; ++i) {
    if (!patternStartsAt(line, i)) continue;

    const std::int32_t latitude = parseSexagesimal(line.substr(i + 2, 6));
    const std::int32_t longitude = parseSexagesimal(line.substr(i + 10, 6));
    if (latitude < 0 || longitude < 0) return std::nullopt;

    StationPosition position;
    position.latitudeSeconds = line[i + 1] == 'S' ? -latitude : latitude;
    position.longitudeSeconds = line[i + 9] == 'W' ? -longitude : longitude;
    return position;
  }
  return std::nullopt;
}

}  // namespace showerid
