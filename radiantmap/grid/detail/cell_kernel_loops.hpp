// The loops of cell_kernels.hpp, compiled once for each kind of processor: cell_kernels.cpp and
// cell_kernels_avx2.cpp include this inside a namespace of their own.
//
// (No include guard: each of the two files includes it once, in its own namespace.)

// For the radiants (rxs, rys, rzs) of `count` cells: P'.M, rho = |P' x M| and whether P' can
// weigh (D and z' below 90 degrees), the position angle of P' (degrees) and the natural
// logarithm of the speed weight.
// The constants are copied in first, so that the compiler sees that nothing the loop writes
// changes them; the loop has no call and no branch, so it takes several cells at a time.
void placeCells(const CellFrameSettings& settings, std::size_t count,
                const double* __restrict rxs, const double* __restrict rys,
                const double* __restrict rzs, double* __restrict upOut,
                double* __restrict rhoOut, double* __restrict angleOut,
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
  const double rightAngleCosine = std::cos(90.0 * f);  // z' or D at 90 degrees
  for (std::size_t i = 0; i < count; ++i) {
    const double rx = rxs[i], ry = rys[i], rz = rzs[i];
    // The attraction (see findMeteorCells) with w = q / sz, so that a needs no division by sz.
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
    const double cosCorrected = inZenith ? cz : attracted;
    const double ratio = cosCorrection - cz * (2.0 * w * inverse);  // sin z' / sz
    const double a = inZenith ? 1.0 : ratio;
    const double b = inZenith ? 0.0 : attracted - cz * ratio;
    const double radiantUp = (rx * mx + ry * my) + rz * mz;
    const double radiantAlong = (rx * tx + ry * ty) + rz * tz;
    const double radiantAcross = (rx * nx + ry * ny) + rz * nz;
    const double up = a * radiantUp + b * zenithUp;
    const double along = a * radiantAlong + b * zenithAlong;
    const double across = a * radiantAcross + b * zenithAcross;
    const double rho = std::sqrt(along * along + across * across);
    const bool weighs = (cosCorrected > rightAngleCosine) & (up >= rightAngleCosine) & (rho > 0.0);
    upOut[i] = up;
    rhoOut[i] = weighs ? rho : 0.0;

    const double angle = atan2Radians(across, along) * degreesPerRadian;
    angleOut[i] = angle + (angle < 0.0 ? 360.0 : 0.0);

    // The speed weight exp(-(ln(speed / w))^2 / (2 speedError^2)), w = sin(D) / d v, by its
    // logarithm, which the direction weight's exponent takes in (one exponential a map and cell
    // for both); -inf where sin D is 0.
    const double sinSquared = 1.0 - up * up;
    const bool beside = sinSquared > 0.0;
    const double logRatio = logSpeedRatio - 0.5 * logOfPositive(beside ? sinSquared : 1.0);
    const double logSpeedWeight = -(logRatio * logRatio) * inverseSpeedScale;
    speedOut[i] = beside ? logSpeedWeight : -std::numeric_limits<double>::infinity();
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
