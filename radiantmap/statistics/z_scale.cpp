/*
 * Finds the step by scanning upwards, the last floor reached winning: 9.9 gives 6.
 */
#include "radiantmap/statistics/z_scale.hpp"

namespace radiantmap {

int zStep(double z) {
  int step = -1;
  for (std::size_t i = 0; i < zStepFloors.size(); ++i)
    if (z >= zStepFloors[i]) step = static_cast<int>(i);
  return step;
}

}  // namespace radiantmap
