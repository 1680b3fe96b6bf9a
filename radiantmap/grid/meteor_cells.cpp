#include "radiantmap/grid/meteor_cells.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "radiantmap/grid/cell_kernels.hpp"
#include "radiantmap/grid/elementary_functions.hpp"
#include "radiantmap/grid/trail_frame.hpp"
#include "showerid/association.hpp"

namespace radiantmap {

namespace {

constexpr double f = sphere::radiansPerDegree;
constexpr double lowestZenithCosine = -0.5;  // the association's altitude check
constexpr double lowestRadiantZenith = 120.0;  // degrees, where that check leaves a radiant
constexpr double escapeVelocity = 11.2;        // km/s
constexpr double escapeVelocitySquared = 125.44;
constexpr double directionWidths = 3.0;  // psi beyond 3 direction errors weighs 0
constexpr double binWidth = 360.0 / positionAngleBins;  // degrees

// The largest zenith attraction at velocity v of a radiant the association still considers:
// a cell farther than 90 degrees plus this from the midpoint cannot come within 90 of it.
double largestAttraction(double velocity) {
  const double z = lowestRadiantZenith * f;
  return showerid::zenithCorrection(z, velocity) / f + 0.5;
}

int binOf(double positionAngleDegrees) {
  const int bin = static_cast<int>(positionAngleDegrees / binWidth);
  return bin >= positionAngleBins ? positionAngleBins - 1 : (bin < 0 ? 0 : bin);
}

}  // namespace

void MeteorCells::clear() {
  places.clear();
  positionAngles.clear();
  logSpeedWeights.clear();
  limited.clear();
}

namespace {

// A declination moved by ddec, brought back within +-90 degrees; true when it passed a pole, so
// that the radiant comes down on the other side of it (180 degrees on in right ascension).
bool moveDeclination(double dec, double ddec, double& moved) {
  moved = std::remainder(dec + ddec, 360.0);
  if (moved > 90.0) {
    moved = 180.0 - moved;
    return true;
  }
  if (moved < -90.0) {
    moved = -180.0 - moved;
    return true;
  }
  return false;
}

}  // namespace

sphere::Vector3 movedRadiant(double ra, double dec, double dra, double ddec) {
  double movedRa = ra + dra;
  double movedDec = 0.0;
  if (moveDeclination(dec, ddec, movedDec)) movedRa += 180.0;
  return sphere::unitVector(movedRa * f, movedDec * f);
}

// The components as sphere::unitVector makes them: (cos dec sin ra, cos dec cos ra, sin dec).
void movedRadiants(const SkyGrid& grid, double dra, double ddec, MovedCoordinates& room,
                   double* x, double* y, double* z) {
  const std::span<const double> decs = grid.distinctDec();
  room.decSines.resize(decs.size());
  room.decCosines.resize(decs.size());
  room.overPole.resize(decs.size());
  bool anyOverPole = false;
  for (std::size_t k = 0; k < decs.size(); ++k) {
    double moved = 0.0;
    const bool over = moveDeclination(decs[k], ddec, moved);
    room.overPole[k] = over ? 1 : 0;
    anyOverPole = anyOverPole || over;
    room.decSines[k] = std::sin(moved * f);
    room.decCosines[k] = std::cos(moved * f);
  }
  const std::span<const double> ras = grid.distinctRa();
  room.raSines.resize(ras.size());
  room.raCosines.resize(ras.size());
  room.raSinesOver.resize(anyOverPole ? ras.size() : 0);
  room.raCosinesOver.resize(anyOverPole ? ras.size() : 0);
  for (std::size_t k = 0; k < ras.size(); ++k) {
    const double moved = ras[k] + dra;
    room.raSines[k] = std::sin(moved * f);
    room.raCosines[k] = std::cos(moved * f);
    if (!anyOverPole) continue;
    room.raSinesOver[k] = std::sin((moved + 180.0) * f);
    room.raCosinesOver[k] = std::cos((moved + 180.0) * f);
  }
  const std::int32_t* raPlaces = grid.raPlaces();
  const std::int32_t* decPlaces = grid.decPlaces();
  const auto cellCount = static_cast<std::size_t>(grid.cellCount());
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    const auto d = static_cast<std::size_t>(decPlaces[cell]);
    const auto r = static_cast<std::size_t>(raPlaces[cell]);
    const bool over = room.overPole[d] != 0;
    const double cosLatitude = room.decCosines[d];
    x[cell] = cosLatitude * (over ? room.raSinesOver[r] : room.raSines[r]);
    y[cell] = cosLatitude * (over ? room.raCosinesOver[r] : room.raCosines[r]);
    z[cell] = room.decSines[d];
  }
}

// Given:
//   meteor    its trail geometry and speed
//   velocity  v, km/s, the catalogue's velocity of the candidate radiants
// Returned:
//   for every cell P whose P' (the association's altitude check and zenith attraction at the
//   meteor's zenith) lies within 90 degrees of M and can weigh: the position angle of P' about
//   M, the speed weight exp(-(ln(speed / w))^2 / (2 speedError^2)) with w = sin(D)/d v the
//   expected angular speed (1 for a meteor without speed), and the largest psi with b > 0.
//
// The attraction moves the cell's radiant R toward the zenith Z as the association moves it
// (zenithAttraction, zenithCorrection, the corrected direction), written here without the
// angles: with cz = R.Z, sz = |Z x R| and t = tan(z/2) = sz / (1 + cz), the correction's
// tangent of the half angle is
//   q = tan(dz/2) = ((sqrt(k^2 + 1) - 1) v) / ((v + vg) t)
//     = 125.44 t / (v (sqrt(k^2 + 1) + 1) (v + vg)),   k = 11.2 t / v,
// so cos dz = (1 - q^2) / (1 + q^2), sin dz = 2q / (1 + q^2), and
//   R' = H sin z' + Z cos z',  H = (R - Z cz) / sz,   that is  R' = a R + b Z,
// a = sin z' / sz, b = cos z' - cz a; the radiant is set when z' is 90 degrees or more.
//
// With P' = rho (T cos(pa) + N sin(pa)) + M cos D, the trail turned by an angle a and psi the
// distance of pa from a + 180 degrees, the foot point lies behind the begin point (b > 0)
// exactly when rho cos(psi) cos(l/2) > cos(D) sin(l/2): psi < acos(cos(D) tan(l/2) / rho).
void findMeteorCells(const SkyGrid& grid, const MappedMeteor& meteor, double velocity,
                     const WeightSettings& settings, double shiftRa, double shiftDec,
                     MeteorCells& out, CellScratch& scratch) {
  const showerid::TrailGeometry& trail = meteor.trail;
  const TrailFrame frame = trailFrameOf(trail);
  const sphere::Vector3& zenith = trail.ends.zenith;
  const sphere::Vector3& midpoint = frame.midpoint;
  const sphere::Vector3& forward = frame.forward;
  const sphere::Vector3& pole = frame.pole;
  const double vg = std::sqrt(velocity * velocity - escapeVelocitySquared);
  const double slantRange =
      showerid::meteorRange(velocity, trail.midpointZenithDistance).slantRange;
  const double reachCosine = -std::sin(largestAttraction(velocity) * f);
  const double lowestCosine = std::fmax(reachCosine, lowestZenithCosine);
  const double widest = directionWidths * settings.directionError;
  const double windowCosine = std::cos(std::fmin(widest, 180.0) * f);
  const double speedScale = 2.0 * settings.speedError * settings.speedError;
  const double halfLengthRatio = frame.halfLengthSine / frame.halfLengthCosine;
  const double kScale = escapeVelocity / velocity;
  const double qScale = escapeVelocitySquared / (velocity * (velocity + vg));
  const auto cellCount = static_cast<std::size_t>(grid.cellCount());

  // The radiants of the cells, component by component.
  const double* x = grid.axis(0);
  const double* y = grid.axis(1);
  const double* z = grid.axis(2);
  if (shiftRa != 0.0 || shiftDec != 0.0) {
    for (auto& component : scratch.moved) component.resize(cellCount);
    movedRadiants(grid, shiftRa, shiftDec, scratch.movedCoordinates, scratch.moved[0].data(),
                  scratch.moved[1].data(), scratch.moved[2].data());
    x = scratch.moved[0].data();
    y = scratch.moved[1].data();
    z = scratch.moved[2].data();
  }

  // A radiant farther than the largest attraction below the horizon stays below it (or fails
  // the altitude check), and one farther than that beyond 90 degrees from M stays beyond 90:
  // neither can weigh.
  std::vector<std::int32_t>& reached = scratch.reached;
  reached.resize(cellCount);
  for (auto& component : scratch.reachedRadiants) component.resize(cellCount);
  double* __restrict rxs = scratch.reachedRadiants[0].data();
  double* __restrict rys = scratch.reachedRadiants[1].data();
  double* __restrict rzs = scratch.reachedRadiants[2].data();
  // First which cells are reached, several at a time; then those cells, which lie in a few
  // stretches of the rings, so that the branch is mostly foreseen.
  std::vector<double>& reachable = scratch.reachable;  // 1 or 0, so that the loop is vector code
  reachable.resize(cellCount);
  {
    const double mx = midpoint[0], my = midpoint[1], mz = midpoint[2];
    const double zx = zenith[0], zy = zenith[1], zz = zenith[2];
    double* __restrict flags = reachable.data();
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
      const double up = (x[cell] * mx + y[cell] * my) + z[cell] * mz;
      const double cz = (x[cell] * zx + y[cell] * zy) + z[cell] * zz;
      flags[cell] = up >= reachCosine ? (cz >= lowestCosine ? 1.0 : 0.0) : 0.0;
    }
  }
  std::size_t reachedCount = 0;
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    if (reachable[cell] == 0.0) continue;
    reached[reachedCount] = static_cast<std::int32_t>(cell);
    rxs[reachedCount] = x[cell];
    rys[reachedCount] = y[cell];
    rzs[reachedCount] = z[cell];
    ++reachedCount;
  }

  // P' in the trail's frame, its position angle and its speed weight; limitCosine above 1 for a
  // cell that cannot weigh.  Every value is worked out for every cell and the ones that apply
  // are chosen after, without a call, so that the compiler may take several cells at a time.
  scratch.up.resize(reachedCount);
  scratch.limitCosine.resize(reachedCount);
  scratch.angles.resize(reachedCount);
  scratch.logSpeedWeights.resize(reachedCount);
  double* __restrict upOut = scratch.up.data();
  double* __restrict limitOut = scratch.limitCosine.data();
  double* __restrict angleOut = scratch.angles.data();
  double* __restrict speedOut = scratch.logSpeedWeights.data();
  const bool withSpeed = meteor.speed > 0.0;
  CellFrameSettings frameSettings;
  frameSettings.zenith = zenith;
  frameSettings.midpoint = midpoint;
  frameSettings.forward = forward;
  frameSettings.pole = pole;
  frameSettings.kScale = kScale;
  frameSettings.qScale = qScale;
  frameSettings.halfLengthRatio = halfLengthRatio;
  frameSettings.logSpeedRatio =
      withSpeed ? logOfPositive(meteor.speed * slantRange * f / velocity) : 0.0;
  frameSettings.speedScale = speedScale;
  placeCells(frameSettings, reachedCount, rxs, rys, rzs, upOut, limitOut, angleOut, speedOut);

  // The bin of each cell that weighs (positionAngleBins for one that does not), and how many
  // cells each bin holds.  Through plain pointers, so that the compiler need not fear that a
  // store into the lists moves the lists themselves.
  scratch.bins.resize(reachedCount);
  std::int32_t* __restrict bins = scratch.bins.data();
  std::vector<std::int32_t>& starts = out.binStarts;
  std::fill(starts.begin(), starts.end(), 0);
  std::int32_t* __restrict counts = starts.data() + 1;  // counts[k]: cells in bin k
  std::size_t count = 0;
  for (std::size_t i = 0; i < reachedCount; ++i) {
    // A speed weight below the smallest normal number counts as none (the exponential's range).
    const double logSpeedWeight = withSpeed ? speedOut[i] : 0.0;
    const bool weighs = limitOut[i] < 1.0 && logSpeedWeight >= lowestExponent;
    if (!weighs) {
      bins[i] = positionAngleBins;
      continue;
    }
    bins[i] = binOf(angleOut[i]);
    counts[bins[i]] += 1;
    ++count;
  }
  for (int k = 0; k < positionAngleBins; ++k) starts[k + 1] += starts[k];

  // The cells in the order of their bins, in cell order within a bin; with the largest psi
  // where b > 0 for the few near the midpoint that have one within the window.
  out.places.resize(count);
  out.positionAngles.resize(count);
  out.logSpeedWeights.resize(count);
  out.limited.clear();
  std::vector<std::int32_t>& placed = scratch.placed;
  placed.assign(starts.begin(), starts.end() - 1);
  std::int32_t* __restrict next = placed.data();
  std::int32_t* __restrict placesOut = out.places.data();
  double* __restrict anglesOut = out.positionAngles.data();
  double* __restrict weightsOut = out.logSpeedWeights.data();
  const std::int32_t* __restrict reachedCells = reached.data();
  const std::int32_t* __restrict sumPlaces = grid.sumPlaces();
  constexpr std::size_t storeAhead = 16;  // cells: their places in the lists asked for early
  for (std::size_t i = 0; i < reachedCount; ++i) {
    if (i + storeAhead < reachedCount && bins[i + storeAhead] != positionAngleBins) {
      const auto ahead = static_cast<std::size_t>(next[bins[i + storeAhead]]);
      __builtin_prefetch(anglesOut + ahead, 1);
      __builtin_prefetch(weightsOut + ahead, 1);
      __builtin_prefetch(placesOut + ahead, 1);
    }
    const std::int32_t bin = bins[i];
    if (bin == positionAngleBins) continue;
    const std::int32_t place = next[bin]++;
    const auto at = static_cast<std::size_t>(place);
    placesOut[at] = sumPlaces[reachedCells[i]];
    anglesOut[at] = angleOut[i];
    weightsOut[at] = withSpeed ? speedOut[i] : 0.0;
    const double limitCosine = limitOut[i];
    if (!(limitCosine < windowCosine)) out.limited.push_back({place, std::acos(limitCosine) / f});
  }
  std::sort(out.limited.begin(), out.limited.end(),
            [](const MeteorCells::LimitedCell& a, const MeteorCells::LimitedCell& b) {
              return a.place < b.place;
            });
}

CellWindow cellWindow(const MeteorCells& cells, double turnDegrees,
                      const WeightSettings& settings) {
  const double widest = directionWidths * settings.directionError;
  const double back = turnDegrees + 180.0;
  CellWindow window;
  if (!(widest + binWidth < 180.0)) {
    window.runs[0][1] = static_cast<std::int32_t>(cells.places.size());
    return window;
  }
  // The bins that meet back +- widest, with a little to spare on each side for the rounding
  // of the position angles and of psi.
  constexpr double spare = 1e-6;  // degrees
  const int first = static_cast<int>(std::floor((back - widest - spare) / binWidth));
  const int last = static_cast<int>(std::floor((back + widest + spare) / binWidth));
  const int from = ((first % positionAngleBins) + positionAngleBins) % positionAngleBins;
  const int to = from + (last - first);  // inclusive, below 2 * positionAngleBins
  const auto start = [&](int bin) { return cells.binStarts[static_cast<std::size_t>(bin)]; };
  window.runs[0][0] = start(from);
  if (to < positionAngleBins) {
    window.runs[0][1] = start(to + 1);
  } else {
    window.runs[0][1] = start(positionAngleBins);
    window.runs[1][1] = start(to - positionAngleBins + 1);
  }
  return window;
}

// Given:
//   cells        the meteor's cells at one velocity
//   window       the cells near the way back along the turned trail
//   turnDegrees  the angle by which the trail is turned about its midpoint (0: as plotted)
// Returned:
//   w(P) = exp(-psi^2 / (2 directionError^2)) times the speed weight, for the cells with b > 0,
//   D <= 90 and psi <= 3 directionError, else 0; the sum of the weights
double windowWeights(const MeteorCells& cells, const CellWindow& window, double turnDegrees,
                     const WeightSettings& settings, double* weights) {
  const double widest = directionWidths * settings.directionError;
  const double inverseScale = 1.0 / (2.0 * settings.directionError * settings.directionError);
  // psi of the turned trail is the position angle's distance from the way back: the turn moves
  // every position angle by the same amount (trail_frame.hpp).
  const double back = turnDegrees + 180.0;
  std::size_t k = 0;
  for (const auto& run : window.runs) {
    const auto first = static_cast<std::size_t>(run[0]);
    const auto count = static_cast<std::size_t>(run[1] - run[0]);
    runWeights(cells.positionAngles.data() + first, cells.logSpeedWeights.data() + first, count,
               back, widest, inverseScale, weights + k);
    // The cells near the midpoint whose foot point comes in front of the begin point weigh 0.
    const auto byPlace = [](const MeteorCells::LimitedCell& cell, std::int32_t place) {
      return cell.place < place;
    };
    for (auto cell = std::lower_bound(cells.limited.begin(), cells.limited.end(), run[0], byPlace);
         cell != cells.limited.end() && cell->place < run[1]; ++cell) {
      const double psi = directionAngle(cells.positionAngles[static_cast<std::size_t>(cell->place)], back);
      if (!(psi < cell->limit)) weights[k + static_cast<std::size_t>(cell->place - run[0])] = 0.0;
    }
    k += count;
  }
  // Four sums, weight k into sum k mod 4, so that each weight need not wait for the one before
  // it to be added; summed apart from the weights, so that the four stay in registers.
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::size_t j = 0;
  for (; j + 4 <= k; j += 4) {
    s0 += weights[j];
    s1 += weights[j + 1];
    s2 += weights[j + 2];
    s3 += weights[j + 3];
  }
  if (j < k) s0 += weights[j++];
  if (j < k) s1 += weights[j++];
  if (j < k) s2 += weights[j++];
  return (s0 + s1) + (s2 + s3);
}

double appendCellWeights(const MeteorCells& cells, double turnDegrees,
                         const WeightSettings& settings, std::vector<CellWeight>& out) {
  const CellWindow window = cellWindow(cells, turnDegrees, settings);
  std::vector<double> weights(static_cast<std::size_t>(window.size()));
  const double sum = windowWeights(cells, window, turnDegrees, settings, weights.data());
  std::size_t k = 0;
  for (const auto& run : window.runs)
    for (std::int32_t i = run[0]; i < run[1]; ++i, ++k)
      if (weights[k] > 0.0) out.push_back({cells.places[static_cast<std::size_t>(i)], weights[k]});
  return sum;
}

}  // namespace radiantmap
