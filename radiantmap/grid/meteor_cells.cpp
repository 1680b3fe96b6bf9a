#include "radiantmap/grid/meteor_cells.hpp"

#include <cmath>

#include "showerid/association.hpp"

namespace radiantmap {

namespace {

constexpr double farthestRadiantDistance = 90.0;  // D beyond this: the meteor cannot come from P'
constexpr double lowestRadiantZenith = 120.0;     // the association's altitude check, degrees
constexpr double directionWidths = 3.0;           // psi beyond 3 direction errors weighs 0
constexpr double binMargin = 1.0;                 // degrees of position angle around the window

// The largest zenith attraction at velocity v of a radiant the association still considers:
// a cell farther than 90 degrees plus this from the midpoint cannot come within 90 of it.
double largestAttraction(double velocity) {
  const double z = lowestRadiantZenith * sphere::radiansPerDegree;
  return showerid::zenithCorrection(z, velocity) / sphere::radiansPerDegree + 0.5;
}

int binOf(double positionAngleDegrees) {
  const int bin = static_cast<int>(positionAngleDegrees);
  return bin >= positionAngleBins ? positionAngleBins - 1 : (bin < 0 ? 0 : bin);
}

}  // namespace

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
  return sphere::unitVector(movedRa * sphere::radiansPerDegree,
                            movedDec * sphere::radiansPerDegree);
}

// Given:
//   meteor    its trail geometry and speed
//   velocity  v, km/s, the catalogue's velocity of the candidate radiants
// Returned:
//   for every cell P whose P' (the association's altitude check and zenith attraction at the
//   meteor's zenith) lies within 90 degrees of M: P' in the trail's frame and the speed weight
//   exp(-(ln(speed / w))^2 / (2 speedError^2)), w = sin(D)/d v the expected angular speed
//   (1 for a meteor without speed)
void findMeteorCells(const SkyGrid& grid, const MappedMeteor& meteor, double velocity,
                     const WeightSettings& settings, double shiftRa, double shiftDec,
                     MeteorCells& out, std::vector<FrameCell>& scratch) {
  const showerid::TrailGeometry& trail = meteor.trail;
  out.frame = trailFrameOf(trail);
  const sphere::Vector3& zenith = trail.ends.zenith;
  const double slantRange =
      showerid::meteorRange(velocity, trail.midpointZenithDistance).slantRange;
  const double reachCosine = -std::sin(largestAttraction(velocity) * sphere::radiansPerDegree);
  const bool moved = shiftRa != 0.0 || shiftDec != 0.0;
  const double speedScale = 2.0 * settings.speedError * settings.speedError;

  scratch.clear();
  std::array<std::int32_t, positionAngleBins> counts{};
  for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell) {
    const sphere::Vector3 radiant =
        moved ? movedRadiant(grid.ra(cell), grid.dec(cell), shiftRa, shiftDec)
              : grid.centre(cell);
    // A radiant farther than the largest attraction below the horizon stays below it, and one
    // farther than that beyond 90 degrees from M stays beyond 90: neither can weigh.
    if (sphere::dot(radiant, trail.midpoint) < reachCosine) continue;
    if (sphere::dot(radiant, zenith) < reachCosine) continue;
    const showerid::AttractedRadiant attracted =
        showerid::attractRadiant(radiant, zenith, velocity);
    if (attracted.verdict != showerid::AttractionVerdict::Attracted) continue;
    const double distance = sphere::angleBetween(trail.midpoint, attracted.correctedDirection);
    if (distance > farthestRadiantDistance) continue;

    FrameCell frameCell;
    frameCell.cell = cell;
    frameCell.position = framePosition(out.frame, attracted.correctedDirection);
    if (meteor.speed > 0.0) {
      const double expected = showerid::expectedAngularSpeed(velocity, slantRange, distance);
      const double logRatio = std::log(meteor.speed / expected);
      frameCell.speedWeight = std::exp(-(logRatio * logRatio) / speedScale);
    }
    frameCell.positionAngle = positionAngle(frameCell.position);
    counts[static_cast<std::size_t>(binOf(frameCell.positionAngle))] += 1;
    scratch.push_back(frameCell);
  }

  out.binStarts[0] = 0;
  for (int k = 0; k < positionAngleBins; ++k) out.binStarts[k + 1] = out.binStarts[k] + counts[k];
  out.cells.resize(scratch.size());
  std::array<std::int32_t, positionAngleBins> next{};
  for (int k = 0; k < positionAngleBins; ++k) next[k] = out.binStarts[k];
  for (const FrameCell& frameCell : scratch)
    out.cells[static_cast<std::size_t>(next[binOf(frameCell.positionAngle)]++)] = frameCell;
}

// Given:
//   cells        the meteor's cells at one velocity
//   turnDegrees  the angle by which the trail is turned about its midpoint (0: as plotted)
// Returned:
//   w(P) = exp(-psi^2 / (2 directionError^2)) times the speed weight, for the cells with b > 0,
//   D <= 90 and psi <= 3 directionError; the sum of the weights
double appendCellWeights(const MeteorCells& cells, double turnDegrees,
                         const WeightSettings& settings, std::vector<CellWeight>& out) {
  const double turn = turnDegrees * sphere::radiansPerDegree;
  const double c = std::cos(turn);
  const double s = std::sin(turn);
  const double widest = directionWidths * settings.directionError;
  const double directionScale = 2.0 * settings.directionError * settings.directionError;

  // The way back along the turned trail has position angle turn + 180 in the plotted frame.
  const double halfWindow = widest + binMargin;
  int firstBin = 0, binCount = positionAngleBins;
  if (halfWindow < 180.0) {
    const double back = std::fmod(turnDegrees + 180.0, 360.0);
    firstBin = static_cast<int>(std::floor(back - halfWindow));
    binCount = static_cast<int>(std::floor(back + halfWindow)) - firstBin + 1;
  }

  // psi of the turned trail is the position angle's distance from the way back: the turn moves
  // every position angle by the same amount (trail_frame.hpp).
  const double back = turnDegrees + 180.0;
  const double ch = cells.frame.halfLengthCosine, sh = cells.frame.halfLengthSine;
  double sum = 0.0;
  for (int k = 0; k < binCount; ++k) {
    const int bin = ((firstBin + k) % positionAngleBins + positionAngleBins) % positionAngleBins;
    for (std::int32_t i = cells.binStarts[bin]; i < cells.binStarts[bin + 1]; ++i) {
      const FrameCell& cell = cells.cells[static_cast<std::size_t>(i)];
      double offset = cell.positionAngle - back;  // within (-540, 180)
      if (offset < -180.0) offset += 360.0;
      if (offset < -180.0) offset += 360.0;
      const double psi = std::fabs(offset);
      if (psi > widest) continue;
      const double along = cell.position.along * c + cell.position.across * s;
      if (!(along * ch + cell.position.up * sh < 0.0)) continue;  // b > 0
      const double weight = std::exp(-(psi * psi) / directionScale) * cell.speedWeight;
      if (!(weight > 0.0)) continue;
      out.push_back({cell.cell, weight});
      sum += weight;
    }
  }
  return sum;
}

}  // namespace radiantmap
