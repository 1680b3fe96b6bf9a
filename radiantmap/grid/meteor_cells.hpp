// One meteor at one velocity against every cell of the sky grid: its weights in the maps.
//
// What does not change when the trail is turned about its midpoint is worked out once per
// meteor and velocity (findMeteorCells): for each cell P whose corrected radiant P' stands at
// most 90 degrees from the trail's midpoint, the position angle of P' about the midpoint, the
// weight of the meteor's speed, and how far the trail may turn before the foot of P' on its
// circle comes in front of the begin point.  What the turn changes (psi and the direction
// weight) is worked out per map (appendCellWeights), only for the cells whose position angle
// lies within three direction errors of the way back along the turned trail: the cells are
// kept in the order of their position angles, so those of a map are one or two runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/sphere/sphere.hpp"
#include "radiantmap/grid/sky_grid.hpp"
#include "radiantmap/input/mapped_report.hpp"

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

// Room for movedRadiants: the sines and cosines of the moved coordinates.
struct MovedCoordinates {
  std::vector<double> decSines, decCosines;  // of each distinct declination, moved
  std::vector<std::uint8_t> overPole;        // 1 where the moved declination passed a pole
  std::vector<double> raSines, raCosines;    // of each distinct right ascension, moved
  std::vector<double> raSinesOver, raCosinesOver;  // and moved on by 180 degrees
};

// movedRadiant of every cell of `grid`, component by component into x, y and z (cellCount()
// values each): the same bits, with the sines and cosines of each distinct right ascension and
// declination taken once.
void movedRadiants(const SkyGrid& grid, double dra, double ddec, MovedCoordinates& room,
                   double* x, double* y, double* z);

// The cells of one meteor at one velocity, by position angle: bin k (of positionAngleBins
// equal bins from 0 to 360 degrees) holds the cells [binStarts[k], binStarts[k + 1]).
inline constexpr int positionAngleBins = 1440;

struct MeteorCells {
  std::vector<std::int32_t> places;     // of the cells in a map of sums (SkyGrid::sumPlaces)
  std::vector<double> positionAngles;   // degrees, 0 to 360, of P' about M from T toward N
  std::vector<double> logSpeedWeights;  // ln of the speed weight: 0 for a meteor without speed
  // The cells near the midpoint for which b > 0 does not hold for every turn within the window:
  // their place in the three lists above and the direction angle psi (degrees) below which the
  // foot point of P' lies behind the begin point; by place.  (Kept apart from the lists that
  // every map reads, since they are few.)
  struct LimitedCell {
    std::int32_t place = 0;
    double limit = 0.0;
  };
  std::vector<LimitedCell> limited;
  std::vector<std::int32_t> binStarts = std::vector<std::int32_t>(positionAngleBins + 1, 0);
  void clear();
};

// Room for one thread's work on one meteor, kept from meteor to meteor.
struct CellScratch {
  std::vector<std::int32_t> bins;    // of the reached cells, their bins
  std::array<std::vector<double>, 3> moved;  // the cells' radiants moved by the drift
  MovedCoordinates movedCoordinates;
  std::vector<double> reachable;             // per cell of the grid: whether it is reached
  std::vector<std::int32_t> reached;         // the cells the attraction can bring within reach
  std::array<std::vector<double>, 3> reachedRadiants;  // and their radiants
  std::vector<double> up, limitCosine;     // of P' in the trail's frame
  std::vector<double> angles, logSpeedWeights;  // its position angle and ln speed weight
  std::vector<std::int32_t> placed;          // the next place in each bin
};

// Fills `out` for `meteor` at velocity v (km/s).  `shiftRa`, `shiftDec` are drift * (L_i - L0),
// degrees of right ascension and declination.
void findMeteorCells(const SkyGrid& grid, const MappedMeteor& meteor, double velocity,
                     const WeightSettings& settings, double shiftRa, double shiftDec,
                     MeteorCells& out, CellScratch& scratch);

// The cells of `MeteorCells` whose position angles lie near the way back along the trail
// turned by some angle: [runs[0][0], runs[0][1]) and [runs[1][0], runs[1][1]).
struct CellWindow {
  std::int32_t runs[2][2] = {{0, 0}, {0, 0}};
  std::int32_t size() const { return runs[0][1] - runs[0][0] + runs[1][1] - runs[1][0]; }
};

CellWindow cellWindow(const MeteorCells& cells, double turnDegrees,
                      const WeightSettings& settings);

// The meteor's weights for the trail turned by `turnDegrees`, not yet divided by their sum, for
// the cells of `window` in its order (0 for a cell that does not weigh): written to `weights`
// (window.size() of them); returns their sum.
double windowWeights(const MeteorCells& cells, const CellWindow& window, double turnDegrees,
                     const WeightSettings& settings, double* weights);

struct CellWeight {
  std::int32_t place = 0;  // of the cell in a map of sums (SkyGrid::sumPlaces)
  double weight = 0.0;
};

// The same for the cells that weigh, appended to `out` in the window's order.
double appendCellWeights(const MeteorCells& cells, double turnDegrees,
                         const WeightSettings& settings, std::vector<CellWeight>& out);

}  // namespace radiantmap
