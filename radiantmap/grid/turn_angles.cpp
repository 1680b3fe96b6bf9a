#include "radiantmap/grid/turn_angles.hpp"

namespace radiantmap {

// Given:
//   seed  the state before the first number
//   n     the place of the number in the sequence
// Returned:
//   z = seed + (n + 1) 0x9E3779B97F4A7C15, mixed: z ^= z >> 30, z *= 0xBF58476D1CE4E5B9,
//   z ^= z >> 27, z *= 0x94D049BB133111EB, z ^= z >> 31 (Steele, Lea and Flood 2014)
std::uint64_t splitmix64At(std::uint64_t seed, std::uint64_t n) {
  std::uint64_t z = seed + (n + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double turnAngle(std::uint64_t seed, std::int32_t replicate, std::int64_t meteor,
                 std::int64_t meteorCount) {
  const std::uint64_t n = static_cast<std::uint64_t>(replicate - 1) *
                              static_cast<std::uint64_t>(meteorCount) +
                          static_cast<std::uint64_t>(meteor);
  const double fraction = static_cast<double>(splitmix64At(seed, n) >> 11) * 0x1.0p-53;
  return fraction * 360.0;
}

}  // namespace radiantmap
