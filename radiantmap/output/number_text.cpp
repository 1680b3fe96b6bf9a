/*
 * Formats velocities and right ascensions, with the whole-number and wrap-around cases settled
 * before the text is appended.
 */
#include "radiantmap/output/number_text.hpp"

#include <cmath>

#include "common/output/decimal_text.hpp"

namespace radiantmap {

void appendVelocity(std::string& out, double velocity) {
  if (velocity == std::floor(velocity) && std::fabs(velocity) < 1e9) {
    meteor_output::appendInteger(out, static_cast<std::int32_t>(velocity));
    return;
  }
  meteor_output::appendFixed(out, velocity, 1);
}

void appendRightAscension(std::string& out, double ra) {
  std::string digits;
  meteor_output::appendFixed(digits, ra, 1);
  // Tested after rounding, so 359.97, whose digits read 360.0, becomes 0.0.
  out += digits == "360.0" ? "0.0" : digits;
}

}  // namespace radiantmap
