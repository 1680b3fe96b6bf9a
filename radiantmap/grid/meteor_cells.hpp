// One meteor at one velocity against every cell of the sky grid: steps 2 and 3 of the map.
//
// What does not change when the trail is turned about its midpoint is worked out once per
// meteor and velocity (MeteorCells): for each cell P whose corrected radiant P' stands at most
// 90 degrees from the trail's midpoint, P' in the trail's frame and the weight of the meteor's
// speed.  What the turn changes (b > 0, psi and the direction weight) is worked out per map
// (appendCellWeights), only for the cells whose position angle about the midpoint lies near the
// way back along the turned trail.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/sphere/sphere.hpp"
#include "radiantmap/input/mapped_report.hpp"
#include "radiantmap/grid/sky_grid.hpp"
#include "radiantmap/grid/trail_frame.hpp"

namespace radiantmap {

struct WeightSettings {
  double directionError = 6.0;  // degrees
  double speedError = 0.4;      // of the natural logarithm of the speed
};

// Where the cells of a map stand for one meteor: the cell centres themselves, or with a drift
// of the radiant the centres moved by drift * (L - L0).
struct RadiantDrift {
  double ra = 0.0, dec = 0.0;  // degrees per degree of solar longitude
  bool none() const { return ra == 0.0 && dec == 0.0; }
};

// A cell's radiant P moved by (dra, ddec) degrees, over the pole when the declination passes it.
sphere::Vector3 movedRadiant(double ra, double dec, double dra, double ddec);

inline constexpr int positionAngleBins = 360;

struct FrameCell {
  std::int32_t cell = 0;
  FramePosition position;
  double positionAngle = 0.0;  // degrees, 0 to 360, of P' about M from T toward N
  double speedWeight = 1.0;
};

struct MeteorCells {
  TrailFrame frame;
  // The cells by whole degree of position angle: bin k holds cells [binStarts[k],
  // binStarts[k + 1]).
  std::vector<FrameCell> cells;
  std::array<std::int32_t, positionAngleBins + 1> binStarts{};
};

// Fills `out` for `meteor` at velocity v (km/s).  `shift` is drift * (L_i - L0), degrees of
// right ascension and declination.  `scratch` holds the cells before they are sorted by bin.
void findMeteorCells(const SkyGrid& grid, const MappedMeteor& meteor, double velocity,
                     const WeightSettings& settings, double shiftRa, double shiftDec,
                     MeteorCells& out, std::vector<FrameCell>& scratch);

struct CellWeight {
  std::int32_t cell = 0;
  double weight = 0.0;
};

// The meteor's weights for the trail turned by `turnDegrees`, not yet divided by their sum:
// appended to `out` in the order of the cells in `cells`; returns their sum.
double appendCellWeights(const MeteorCells& cells, double turnDegrees,
                         const WeightSettings& settings, std::vector<CellWeight>& out);

}  // namespace radiantmap
