// The loops of cell_kernels.hpp, compiled once for each kind of processor: cell_kernels.cpp and
// cell_kernels_avx2.cpp include this inside a namespace of their own.
//
// (No include guard: each of the two files includes it once, in its own namespace.)

// For the radiants (rxs, rys, rzs) of `count` cells: P'.M, the cosine limit of psi,
// (P'.M) tan(l/2) / |P' x M| (2 for a cell that cannot weigh: D or z' 90 degrees or more), the
// position angle of P' (degrees) and the natural logarithm of the speed weight.
// The constants are copied in first, so that the compiler sees that nothing the loops write
// changes them; the loops have no call and no branch, so they take several cells at a time.
// The work is three loops over a block of cells at a time (the attraction, the frame, the
// speed), each short enough that the processor works on several of its cells at once rather
// than waiting for one long chain of divisions and roots after the other.
void placeCells(const CellFrameSettings& settings, std::size_t count,
                const double* __restrict rxs, const double* __restrict rys,
                const double* __restrict rzs, double* __restrict upOut,
                double* __restrict limitOut, double* __restrict angleOut,
                double* __restrict speedOut) {
  const double zx = settings.zenith[0], zy = settings.zenith[1], zz = settings.zenith[2];
  const double mx = settings.midpoint[0], my = settings.midpoint[1], mz = settings.midpoint[2];
  const double tx = settings.forward[0], ty = settings.forward[1], tz = settings.forward[2];
  const double nx = settings.pole[0], ny = settings.pole[1], nz = settings.pole[2];
  const double kScale = settings.kScale, qScale = settings.qScale;
  const double logSpeedRatio = settings.logSpeedRatio;
  const double inverseSpeedScale = 1.0 / settings.speedScale;
  const double zenithAlong = sphere::dot(settings.zenith, settings.forward);
  const double zenithAcross = sphere::dot(settings.zenith, settings.pole);
  const double zenithUp = sphere::dot(settings.zenith, settings.midpoint);
  const double halfLengthRatio = settings.halfLengthRatio;
  const double rightAngleCosine = std::cos(90.0 * f);  // z' or D at 90 degrees
  constexpr std::size_t block = 256;
  double as[block], bs[block], corrected[block];
  for (std::size_t first = 0; first < count; first += block) {
    const std::size_t n = count - first < block ? count - first : block;
    const double* __restrict x = rxs + first;
    const double* __restrict y = rys + first;
    const double* __restrict z = rzs + first;
    double* __restrict ups = upOut + first;
    double* __restrict limits = limitOut + first;
    double* __restrict angles = angleOut + first;
    double* __restrict speeds = speedOut + first;

    // The attraction (see findMeteorCells) with w = q / sz, so that a needs no division by sz:
    // P' = a P + b Z.
    for (std::size_t i = 0; i < n; ++i) {
      const double rx = x[i], ry = y[i], rz = z[i];
      const double cz = (rx * zx + ry * zy) + rz * zz;
      const double c0 = zy * rz - zz * ry;
      const double c1 = zz * rx - zx * rz;
      const double c2 = zx * ry - zy * rx;
      const double sz = std::sqrt((c1 * c1 + c2 * c2) + c0 * c0);
      const bool inZenith = !(sz > 0.0);  // no vertical circle and no correction
      const double sine = inZenith ? 1.0 : sz;
      const double halfCosine = 1.0 + cz;
      const double t = sine / halfCosine;
      const double k = t * kScale;
      const double w = qScale / (halfCosine * (std::sqrt(k * k + 1.0) + 1.0));
      const double q = w * sine;
      const double qq = q * q;
      const double inverse = 1.0 / (1.0 + qq);
      const double cosCorrection = (1.0 - qq) * inverse;
      const double sinCorrection = 2.0 * q * inverse;
      const double attracted = cz * cosCorrection + sine * sinCorrection;
      const double ratio = cosCorrection - cz * (2.0 * w * inverse);  // sin z' / sz
      corrected[i] = inZenith ? cz : attracted;
      as[i] = inZenith ? 1.0 : ratio;
      bs[i] = inZenith ? 0.0 : attracted - cz * ratio;
    }

    // P' in the trail's frame, and its position angle.
    for (std::size_t i = 0; i < n; ++i) {
      const double rx = x[i], ry = y[i], rz = z[i];
      const double a = as[i], b = bs[i];
      const double radiantUp = (rx * mx + ry * my) + rz * mz;
      const double radiantAlong = (rx * tx + ry * ty) + rz * tz;
      const double radiantAcross = (rx * nx + ry * ny) + rz * nz;
      const double up = a * radiantUp + b * zenithUp;
      const double along = a * radiantAlong + b * zenithAlong;
      const double across = a * radiantAcross + b * zenithAcross;
      const double rho = std::sqrt(along * along + across * across);
      const bool weighs =
          (corrected[i] > rightAngleCosine) & (up >= rightAngleCosine) & (rho > 0.0);
      ups[i] = up;
      const double limitCosine = up * halfLengthRatio / (rho > 0.0 ? rho : 1.0);
      limits[i] = weighs ? limitCosine : 2.0;
      const double angle = atan2Radians(across, along) * degreesPerRadian;
      angles[i] = angle + (angle < 0.0 ? 360.0 : 0.0);
    }

    // The speed weight exp(-(ln(speed / w))^2 / (2 speedError^2)), w = sin(D) / d v, by its
    // logarithm, which the direction weight's exponent takes in (one exponential a map and cell
    // for both); -inf where sin D is 0.
    for (std::size_t i = 0; i < n; ++i) {
      const double up = ups[i];
      const double sinSquared = 1.0 - up * up;
      const bool beside = sinSquared > 0.0;
      const double logRatio = logSpeedRatio - 0.5 * logOfPositive(beside ? sinSquared : 1.0);
      const double logSpeedWeight = -(logRatio * logRatio) * inverseSpeedScale;
      speeds[i] = beside ? logSpeedWeight : -std::numeric_limits<double>::infinity();
    }
  }
}

// The weights of `count` cells in a row: no call and no branch, so that the compiler takes
// several cells at a time.
void runWeights(const double* __restrict angles, const double* __restrict logSpeedWeights,
                std::size_t count, double back, double widest, double inverseScale,
                double* __restrict weights) {
  for (std::size_t i = 0; i < count; ++i) {
    const double psi = directionAngle(angles[i], back);
    const double weight = expOfNonPositive(logSpeedWeights[i] - psi * psi * inverseScale);
    weights[i] = psi <= widest ? weight : 0.0;
  }
}
