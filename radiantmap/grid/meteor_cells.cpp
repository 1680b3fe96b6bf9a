#include "radiantmap/grid/meteor_cells.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The cell's radiant R moved toward the zenith Z by the attraction at velocity v, as the
// association moves it (zenithAttraction, zenithCorrection, the corrected direction), written
// without the angles: with cz = R.Z, sz = |Z x R| and t = tan(z/2) = sz / (1 + cz), the
// correction's tangent of the half angle is
//   q = tan(dz/2) = ((sqrt(k^2 + 1) - 1) v) / ((v + vg) t) = 125.44 t / (v (sqrt(k^2 + 1) + 1) (v + vg)),
// k = 11.2 t / v; cos dz = (1 - q^2) / (1 + q^2), sin dz = 2q / (1 + q^2), and
//   R' = H sin z' + Z cos z',  H = (R - Z cz) / sz,
// so R' = a R + b Z with a = sin z' / sz, b = cos z' - cz a.  False when the corrected zenith
// distance z' is 90 degrees or more (the radiant is set).
struct Attraction {
  double a = 1.0, b = 0.0;
};

bool attract(double cz, double sz, double velocity, double vg, double setCosine,
             Attraction& out) {
  if (sz == 0.0) {  // in the zenith: no vertical circle and no correction
    out = {};
    return cz > setCosine;
  }
  const double t = sz / (1.0 + cz);
  const double k = escapeVelocity * t / velocity;
  const double root = std::sqrt(k * k + 1.0);
  const double q = escapeVelocitySquared * t / (velocity * (root + 1.0) * (velocity + vg));
  const double qq = q * q;
  const double cosCorrection = (1.0 - qq) / (1.0 + qq);
  const double sinCorrection = 2.0 * q / (1.0 + qq);
  const double cosCorrected = cz * cosCorrection + sz * sinCorrection;
  if (cosCorrected <= setCosine) return false;
  const double sinCorrected = sz * cosCorrection - cz * sinCorrection;
  out.a = sinCorrected / sz;
  out.b = cosCorrected - cz * out.a;
  return true;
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
// With P' = rho (T cos(pa) + N sin(pa)) + M cos D, the trail turned by an angle a and psi the
// distance of pa from a + 180 degrees, the foot point lies behind the begin point (b > 0)
// exactly when rho cos(psi) cos(l/2) > cos(D) sin(l/2): psi < acos(cos(D) tan(l/2) / rho).
void findMeteorCells(const SkyGrid& grid, const MappedMeteor& meteor, double velocity,
                     const WeightSettings& settings, double shiftRa, double shiftDec,
                     MeteorCells& out, CellScratch& scratch) {
  const showerid::TrailGeometry& trail = meteor.trail;
  const TrailFrame frame = trailFrameOf(trail);
  const sphere::Vector3& zenith = trail.ends.zenith;
  const double vg = std::sqrt(velocity * velocity - escapeVelocitySquared);
  const double slantRange =
      showerid::meteorRange(velocity, trail.midpointZenithDistance).slantRange;
  const double reachCosine = -std::sin(largestAttraction(velocity) * f);
  const double rightAngleCosine = std::cos(90.0 * f);  // z' or D at 90 degrees
  const double widest = directionWidths * settings.directionError;
  const double windowCosine = std::cos(std::fmin(widest, 180.0) * f);
  const bool moved = shiftRa != 0.0 || shiftDec != 0.0;
  const double speedScale = 2.0 * settings.speedError * settings.speedError;
  const double zenithAlong = sphere::dot(zenith, frame.forward);
  const double zenithAcross = sphere::dot(zenith, frame.pole);
  const double zenithUp = sphere::dot(zenith, frame.midpoint);
  const double halfLengthRatio = frame.halfLengthSine / frame.halfLengthCosine;

  MeteorCells& found = scratch.unsorted;
  found.clear();
  scratch.bins.clear();
  for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell) {
    const sphere::Vector3 radiant =
        moved ? movedRadiant(grid.ra(cell), grid.dec(cell), shiftRa, shiftDec)
              : grid.centre(cell);
    // A radiant farther than the largest attraction below the horizon stays below it, and one
    // farther than that beyond 90 degrees from M stays beyond 90: neither can weigh.
    const double radiantUp = sphere::dot(radiant, frame.midpoint);
    if (radiantUp < reachCosine) continue;
    const double cz = sphere::dot(radiant, zenith);
    if (cz < reachCosine || cz < lowestZenithCosine) continue;
    const double c0 = zenith[1] * radiant[2] - zenith[2] * radiant[1];
    const double c1 = zenith[2] * radiant[0] - zenith[0] * radiant[2];
    const double c2 = zenith[0] * radiant[1] - zenith[1] * radiant[0];
    const double sz = std::sqrt((c1 * c1 + c2 * c2) + c0 * c0);
    Attraction attraction;
    if (!attract(cz, sz, velocity, vg, rightAngleCosine, attraction)) continue;
    const double up = attraction.a * radiantUp + attraction.b * zenithUp;
    if (up < rightAngleCosine) continue;  // D > 90
    const double along =
        attraction.a * sphere::dot(radiant, frame.forward) + attraction.b * zenithAlong;
    const double across =
        attraction.a * sphere::dot(radiant, frame.pole) + attraction.b * zenithAcross;

    const double rho = std::sqrt(along * along + across * across);
    if (!(rho > 0.0)) continue;  // P' at M: never behind the begin point
    const double limitCosine = up * halfLengthRatio / rho;
    double limit = std::numeric_limits<double>::infinity();
    if (!(limitCosine < windowCosine)) {
      if (!(limitCosine < 1.0)) continue;
      limit = std::acos(limitCosine) / f;
    }

    double speedWeight = 1.0;
    if (meteor.speed > 0.0) {
      const double sinD = std::sqrt(std::fmax(0.0, 1.0 - up * up));
      const double expected = sinD * (1.0 / slantRange) * velocity / f;
      const double logRatio = std::log(meteor.speed / expected);
      speedWeight = std::exp(-(logRatio * logRatio) / speedScale);
      if (!(speedWeight > 0.0)) continue;
    }
    double angle = std::atan2(across, along) / f;
    if (angle < 0.0) angle += 360.0;

    found.cells.push_back(cell);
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
  std::vector<std::int32_t>& next = scratch.bins;  // reused: each cell's place
  std::vector<std::int32_t> placed(starts.begin(), starts.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const auto place = static_cast<std::size_t>(placed[static_cast<std::size_t>(next[i])]++);
    out.cells[place] = found.cells[i];
    out.positionAngles[place] = found.positionAngles[i];
    out.speedWeights[place] = found.speedWeights[i];
    out.directionLimits[place] = found.directionLimits[i];
  }
}

// Given:
//   cells        the meteor's cells at one velocity
//   turnDegrees  the angle by which the trail is turned about its midpoint (0: as plotted)
// Returned:
//   w(P) = exp(-psi^2 / (2 directionError^2)) times the speed weight, for the cells with b > 0,
//   D <= 90 and psi <= 3 directionError; the sum of the weights
double appendCellWeights(const MeteorCells& cells, double turnDegrees,
                         const WeightSettings& settings, std::vector<CellWeight>& out) {
  const double widest = directionWidths * settings.directionError;
  const double directionScale = 2.0 * settings.directionError * settings.directionError;
  // psi of the turned trail is the position angle's distance from the way back: the turn moves
  // every position angle by the same amount (trail_frame.hpp).
  const double back = turnDegrees + 180.0;

  // The runs of cells whose bins meet back +- widest (with a bin to spare on each side).
  std::int32_t runs[2][2] = {{0, static_cast<std::int32_t>(cells.cells.size())}, {0, 0}};
  if (widest + binWidth < 180.0) {
    const int first = static_cast<int>(std::floor((back - widest) / binWidth)) - 1;
    const int last = static_cast<int>(std::floor((back + widest) / binWidth)) + 1;
    const int from = ((first % positionAngleBins) + positionAngleBins) % positionAngleBins;
    const int to = from + (last - first);  // inclusive, below 2 * positionAngleBins
    const auto start = [&](int bin) { return cells.binStarts[static_cast<std::size_t>(bin)]; };
    if (to < positionAngleBins) {
      runs[0][0] = start(from);
      runs[0][1] = start(to + 1);
    } else {
      runs[0][0] = start(from);
      runs[0][1] = start(positionAngleBins);
      runs[1][0] = start(0);
      runs[1][1] = start(to - positionAngleBins + 1);
    }
  }

  double sum = 0.0;
  for (const auto& run : runs) {
    for (std::int32_t i = run[0]; i < run[1]; ++i) {
      const auto k = static_cast<std::size_t>(i);
      double offset = cells.positionAngles[k] - back;  // within (-540, 180)
      if (offset < -180.0) offset += 360.0;
      if (offset < -180.0) offset += 360.0;
      const double psi = std::fabs(offset);
      if (psi > widest || !(psi < cells.directionLimits[k])) continue;
      const double weight = std::exp(-(psi * psi) / directionScale) * cells.speedWeights[k];
      if (!(weight > 0.0)) continue;
      out.push_back({cells.cells[k], weight});
      sum += weight;
    }
  }
  return sum;
}

}  // namespace radiantmap
