// The direction weight of a cell, exp(-psi^2 / (2 sigma^2)), for psi up to 3 sigma (beyond that
// a cell does not weigh): the argument of the exponential lies between -4.5 and 0, so it is
// taken from a table of exp(-k / 256) and the series of exp(-r) for the remainder r below
// 1/256, which five terms give to a part in 10^17 (a few units of the last place in all).
#pragma once

#include <array>
#include <cstdint>

namespace radiantmap {

inline constexpr int gaussianSteps = 256;              // table entries per unit of x
inline constexpr double largestGaussianArgument = 4.5;  // (3 sigma)^2 / (2 sigma^2)

using GaussianTable =
    std::array<double, static_cast<std::size_t>(largestGaussianArgument * gaussianSteps) + 2>;

// exp(-k / 256) for k = 0, 1, ..., made once.
const GaussianTable& gaussianTable();

// exp(-x) for x from 0 to 4.5 (slightly beyond by rounding).
inline double gaussianOfSquare(const GaussianTable& table, double x) {
  const double scaled = x * gaussianSteps;  // exact: a power of two
  const auto k = static_cast<std::int32_t>(scaled);
  const double r = (scaled - k) * (1.0 / gaussianSteps);  // exact
  const double series =
      1.0 + r * (-1.0 + r * (0.5 + r * (-1.0 / 6.0 + r * (1.0 / 24.0 + r * (-1.0 / 120.0)))));
  return table[static_cast<std::size_t>(k)] * series;
}

}  // namespace radiantmap
