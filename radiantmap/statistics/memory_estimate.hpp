// The memory a run of the maps takes at its largest, estimated before it starts, so that a run
// that cannot fit is refused at once (9999 null maps of nside 128 take tens of gigabytes).
//
// The estimate follows the map engine as it stands (radiant_maps.cpp, meteor_votes.cpp,
// map_scores.cpp); whoever changes how the engine holds its maps changes this with it.  It
// counts, in bytes:
//   - the sums of one velocity: (K + 1) maps of 12 nside^2 cells as doubles, per set of sums
//     held at once (two when the map of all nights is summed from the nights' sums: no drift;
//     one otherwise), and one more set for the scoring's copy of them cell by cell;
//   - scoring them: four maps' worth of doubles, the replicates' maxima of every chunk of 512
//     cells, and two rows of K + 1 doubles per thread;
//   - the cells within the peak radius of every cell (32-bit cell numbers, twice while built);
//   - what every map keeps until it is finished: its largest z (floats) per cell, and the
//     whole-sky maxima of its K null maps per velocity;
//   - the meteors' cells of the three batches held at once: for each meteor at most the cells
//     that the attraction of the slowest velocity can bring within 90 degrees of its trail;
//   - a fixed allowance for the program, the reports and the threads (each thread's room for
//     one meteor's cells, a few megabytes at nside 64, is part of it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "radiantmap/statistics/map_settings.hpp"
#include "radiantmap/statistics/radiant_maps.hpp"

namespace radiantmap {

// Bytes that computing `maps` (as planned, with their meteors counted) over `meteorCount`
// meteors takes at its largest under `settings` (nside, K, velocities, peak radius, drift,
// threads).
std::uint64_t estimatedMapMemory(const std::vector<RadiantMap>& maps, std::size_t meteorCount,
                                 const MapSettings& settings);

}  // namespace radiantmap
