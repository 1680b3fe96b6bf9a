/*
 * Works out the exponential's table on the first call and shares it with later ones.
 */
#include "radiantmap/grid/direction_weight.hpp"

#include <cmath>

namespace radiantmap {

const GaussianTable& gaussianTable() {
  static const GaussianTable table = [] {
    GaussianTable values{};
    // k ends at 1153, one past 4.5 * 256 = 1152, for x rounded just above 4.5.
    for (std::size_t k = 0; k < values.size(); ++k)
      values[k] = std::exp(-static_cast<double>(k) / gaussianSteps);
    return values;
  }();
  return table;
}

}  // namespace radiantmap
