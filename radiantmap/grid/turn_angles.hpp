// The angles by which the null maps turn the trails: one per replicate and meteor, uniform in
// [0, 360) degrees, from one seeded sequence in a fixed order (replicate by replicate, the
// meteors of all reports in report order within each).  The n-th number of the sequence is
// computed directly from the seed (splitmix64), so no thread depends on what another drew.
#pragma once

#include <cstdint>

namespace radiantmap {

// The n-th 64-bit number of the splitmix64 sequence of `seed` (n from 0).
std::uint64_t splitmix64At(std::uint64_t seed, std::uint64_t n);

// The turn of meteor `meteor` (0 to meteorCount - 1) in replicate `replicate` (1 to K),
// degrees in [0, 360): the number at (replicate - 1) * meteorCount + meteor, its top 53 bits
// as a fraction of the turn.
double turnAngle(std::uint64_t seed, std::int32_t replicate, std::int64_t meteor,
                 std::int64_t meteorCount);

}  // namespace radiantmap
