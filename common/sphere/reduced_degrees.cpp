// The one reduction of an angle into a full turn.
#include <cmath>

#include "common/sphere/sphere.hpp"

namespace sphere {

// Given:
//   degrees  any angle, degrees
// Returned:
//   the same direction as an angle 0 <= x < 360.  std::fmod is exact, so only the step back
//   into the turn rounds: a remainder of -1e-20 plus 360 is 360, which is the direction 0.
double reducedDegrees(double degrees) {
  double x = std::fmod(degrees, 360.0);
  if (x < 0.0) x += 360.0;
  if (x >= 360.0) x -= 360.0;
  return x + 0.0;  // -0 + 0 is +0
}

}  // namespace sphere
