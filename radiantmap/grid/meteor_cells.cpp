#include "radiantmap/grid/meteor_cells.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "radiantmap/grid/direction_weight.hpp"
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
  cells.clear();
  positionAngles.clear();
  speedWeights.clear();
  directionLimits.clear();
}

sphere::Vector3 movedRadiant(double ra, double dec, double dra, double ddec) {
  double movedRa = ra + dra;
  double movedDec = dec + ddec;
  // Past a pole the radiant comes down on the other side of it.
  movedDec = std::remainder(movedDec, 360.0);
  if (movedDec > 90.0) {
    movedDec = 180.0 - movedDec;
    movedRa += 180.0;
  } else if (movedDec < -90.0) {
    movedDec = -180.0 - movedDec;
    movedRa += 180.0;
  }
  return sphere::unitVector(movedRa * f, movedDec * f);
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
  const double rightAngleCosine = std::cos(90.0 * f);  // z' or D at 90 degrees
  const double widest = directionWidths * settings.directionError;
  const double windowCosine = std::cos(std::fmin(widest, 180.0) * f);
  const double speedScale = 2.0 * settings.speedError * settings.speedError;
  const double zenithAlong = sphere::dot(zenith, forward);
  const double zenithAcross = sphere::dot(zenith, pole);
  const double zenithUp = sphere::dot(zenith, midpoint);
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
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
      const auto c = static_cast<std::int32_t>(cell);
      const sphere::Vector3 r = movedRadiant(grid.ra(c), grid.dec(c), shiftRa, shiftDec);
      for (int k = 0; k < 3; ++k) scratch.moved[k][cell] = r[k];
    }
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
  std::size_t reachedCount = 0;
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    const double up = (x[cell] * midpoint[0] + y[cell] * midpoint[1]) + z[cell] * midpoint[2];
    const double cz = (x[cell] * zenith[0] + y[cell] * zenith[1]) + z[cell] * zenith[2];
    reached[reachedCount] = static_cast<std::int32_t>(cell);
    rxs[reachedCount] = x[cell];
    rys[reachedCount] = y[cell];
    rzs[reachedCount] = z[cell];
    reachedCount += static_cast<std::size_t>((up >= reachCosine) & (cz >= lowestCosine));
  }

  // P' in the trail's frame; limitCosine above 1 for a cell that cannot weigh.
  scratch.along.resize(reachedCount);
  scratch.across.resize(reachedCount);
  scratch.up.resize(reachedCount);
  scratch.limitCosine.resize(reachedCount);
  double* __restrict alongOut = scratch.along.data();
  double* __restrict acrossOut = scratch.across.data();
  double* __restrict upOut = scratch.up.data();
  double* __restrict limitOut = scratch.limitCosine.data();
  for (std::size_t i = 0; i < reachedCount; ++i) {
    const double rx = rxs[i], ry = rys[i], rz = rzs[i];
    const double cz = (rx * zenith[0] + ry * zenith[1]) + rz * zenith[2];
    const double c0 = zenith[1] * rz - zenith[2] * ry;
    const double c1 = zenith[2] * rx - zenith[0] * rz;
    const double c2 = zenith[0] * ry - zenith[1] * rx;
    const double sz = std::sqrt((c1 * c1 + c2 * c2) + c0 * c0);
    const bool inZenith = !(sz > 0.0);  // no vertical circle and no correction
    const double sine = inZenith ? 1.0 : sz;
    const double t = sine / (1.0 + cz);
    const double k = t * kScale;
    const double q = qScale * t / (std::sqrt(k * k + 1.0) + 1.0);
    const double qq = q * q;
    const double inverse = 1.0 / (1.0 + qq);
    const double cosCorrection = (1.0 - qq) * inverse;
    const double sinCorrection = 2.0 * q * inverse;
    // Every value is worked out for every cell and the ones that apply are chosen after, so
    // that the compiler may take several cells at a time.
    const double attracted = cz * cosCorrection + sine * sinCorrection;
    const double cosCorrected = inZenith ? cz : attracted;
    const double sinCorrected = sine * cosCorrection - cz * sinCorrection;
    const double ratio = sinCorrected / sine;
    const double a = inZenith ? 1.0 : ratio;
    const double b = inZenith ? 0.0 : attracted - cz * ratio;
    const double radiantUp = (rx * midpoint[0] + ry * midpoint[1]) + rz * midpoint[2];
    const double radiantAlong = (rx * forward[0] + ry * forward[1]) + rz * forward[2];
    const double radiantAcross = (rx * pole[0] + ry * pole[1]) + rz * pole[2];
    const double up = a * radiantUp + b * zenithUp;
    const double along = a * radiantAlong + b * zenithAlong;
    const double across = a * radiantAcross + b * zenithAcross;
    const double rho = std::sqrt(along * along + across * across);
    const double limitCosine = up * halfLengthRatio / (rho > 0.0 ? rho : 1.0);
    const bool weighs = (cosCorrected > rightAngleCosine) & (up >= rightAngleCosine) & (rho > 0.0);
    alongOut[i] = along;
    acrossOut[i] = across;
    upOut[i] = up;
    limitOut[i] = weighs ? limitCosine : 2.0;
  }

  MeteorCells& found = scratch.unsorted;
  found.clear();
  scratch.bins.clear();
  for (std::size_t i = 0; i < reachedCount; ++i) {
    const double limitCosine = scratch.limitCosine[i];
    if (!(limitCosine < 1.0)) continue;
    const double limit = limitCosine < windowCosine ? std::numeric_limits<double>::infinity()
                                                    : std::acos(limitCosine) / f;
    const double up = scratch.up[i];
    double speedWeight = 1.0;
    if (meteor.speed > 0.0) {
      const double sinD = std::sqrt(std::fmax(0.0, 1.0 - up * up));
      const double expected = sinD * (1.0 / slantRange) * velocity / f;
      const double logRatio = std::log(meteor.speed / expected);
      speedWeight = std::exp(-(logRatio * logRatio) / speedScale);
      if (!(speedWeight > 0.0)) continue;
    }
    double angle = std::atan2(scratch.across[i], scratch.along[i]) / f;
    if (angle < 0.0) angle += 360.0;

    found.cells.push_back(reached[i]);
    found.positionAngles.push_back(angle);
    found.speedWeights.push_back(speedWeight);
    found.directionLimits.push_back(limit);
    scratch.bins.push_back(binOf(angle));
  }

  // The cells in the order of their bins, in cell order within a bin.
  std::vector<std::int32_t>& starts = out.binStarts;
  std::fill(starts.begin(), starts.end(), 0);
  for (const std::int32_t bin : scratch.bins) starts[static_cast<std::size_t>(bin) + 1] += 1;
  for (int k = 0; k < positionAngleBins; ++k) starts[k + 1] += starts[k];
  const std::size_t count = found.cells.size();
  out.cells.resize(count);
  out.positionAngles.resize(count);
  out.speedWeights.resize(count);
  out.directionLimits.resize(count);
  std::vector<std::int32_t> placed(starts.begin(), starts.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const auto place =
        static_cast<std::size_t>(placed[static_cast<std::size_t>(scratch.bins[i])]++);
    out.cells[place] = found.cells[i];
    out.positionAngles[place] = found.positionAngles[i];
    out.speedWeights[place] = found.speedWeights[i];
    out.directionLimits[place] = found.directionLimits[i];
  }
}

CellWindow cellWindow(const MeteorCells& cells, double turnDegrees,
                      const WeightSettings& settings) {
  const double widest = directionWidths * settings.directionError;
  const double back = turnDegrees + 180.0;
  CellWindow window;
  if (!(widest + binWidth < 180.0)) {
    window.runs[0][1] = static_cast<std::int32_t>(cells.cells.size());
    return window;
  }
  // The bins that meet back +- widest, with a bin to spare on each side.
  const int first = static_cast<int>(std::floor((back - widest) / binWidth)) - 1;
  const int last = static_cast<int>(std::floor((back + widest) / binWidth)) + 1;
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
  const GaussianTable& table = gaussianTable();
  // psi of the turned trail is the position angle's distance from the way back: the turn moves
  // every position angle by the same amount (trail_frame.hpp).
  const double back = turnDegrees + 180.0;
  const double* angles = cells.positionAngles.data();
  const double* limits = cells.directionLimits.data();
  const double* speedWeights = cells.speedWeights.data();
  std::size_t k = 0;
  for (const auto& run : window.runs) {
    for (std::int32_t i = run[0]; i < run[1]; ++i, ++k) {
      double offset = angles[i] - back;  // within (-540, 180)
      offset = offset < -180.0 ? offset + 360.0 : offset;
      offset = offset < -180.0 ? offset + 360.0 : offset;
      const double psi = std::fabs(offset);
      const bool weighs = (psi <= widest) & (psi < limits[i]);
      const double x = weighs ? psi * psi * inverseScale : 0.0;
      const double weight = weighs ? gaussianOfSquare(table, x) * speedWeights[i] : 0.0;
      weights[k] = weight;
    }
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
      if (weights[k] > 0.0) out.push_back({cells.cells[static_cast<std::size_t>(i)], weights[k]});
  return sum;
}

}  // namespace radiantmap
