// halfMagnitudeClass: the half-magnitude class of a magnitude.
//
//   given     magnitudeTenths   magnitude in tenths (-15 is -1.5)
//   returned                    class, 1 to 50 for magnitudes -9.5 to 15.4
//
// The division truncates toward zero, so tenths from -104 to -96 all give class 0 and are
// rejected with the other invalid classes.
#include "magdist/half_magnitude_class.hpp"

namespace magdist {

std::int32_t halfMagnitudeClass(std::int32_t magnitudeTenths) {
  // Widened so that no 32-bit value overflows on the way.
  const std::int64_t shifted = std::int64_t{magnitudeTenths} + 100;
  return static_cast<std::int32_t>(shifted / 5);
}

}  // namespace magdist
