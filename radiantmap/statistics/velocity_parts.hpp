// Some of a run's velocities worked out apart: what they leave before the peaks are listed,
// written as bytes by one run and added up by another, which then lists the peaks and writes
// the files as a run of every velocity would.  The page hands the velocities of a run to
// several workers this way, each with its own memory.
//
// The bytes are the program's own: numbers as they stand in memory, read back only by the
// same program built for the same machine.  Whatever is read is checked against the run that
// reads it, so a file of another run or of another kind is refused, never half taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radiantmap/statistics/radiant_maps.hpp"

namespace radiantmap {

// What a part and the run that takes it must agree on: the numbers of things, and a
// fingerprint of the settings that shape the maps and of the meteors and maps.
struct RunShape {
  std::int32_t maps = 0;
  std::int32_t velocities = 0;
  std::int32_t cells = 0;
  std::int32_t nullMaps = 0;
  std::int64_t meteors = 0;
  std::uint64_t fingerprint = 0;
};

RunShape runShapeOf(const std::vector<RadiantMap>& maps, const MappedReport& report,
                    const MapSettings& settings);

// The part of `results` (the velocities it holds) and of the maps' largest z.
std::string velocityPartBytes(const VelocityResults& results, const std::vector<RadiantMap>& maps,
                              const RunShape& shape);

// Results holding no velocity yet, and every map's largest z 0, for parts to be added to.
VelocityResults noVelocities(std::vector<RadiantMap>& maps, const RunShape& shape);

// Adds the part `bytes` to `results` and to the maps' largest z; a fault (why the bytes are
// not a part of this run, or hold a velocity `results` holds already) leaves both as they were.
std::optional<std::string> addVelocityPart(std::string_view bytes, const RunShape& shape,
                                           VelocityResults& results,
                                           std::vector<RadiantMap>& maps);

// Whether every velocity of every map with meteors is there, once the parts are added.
bool holdsEveryVelocity(const VelocityResults& results, const std::vector<RadiantMap>& maps);

}  // namespace radiantmap
