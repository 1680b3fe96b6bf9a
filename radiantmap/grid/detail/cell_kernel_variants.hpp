// Each build of the cells' loops by name, for the choice in cell_kernels.cpp and for the test
// that both give the same bits.
#pragma once

#include <cstddef>

#include "radiantmap/grid/cell_kernels.hpp"

namespace radiantmap {

#define RADIANTMAP_CELL_KERNELS                                                                \
  void placeCells(const CellFrameSettings& settings, std::size_t count, const double* rxs,    \
                  const double* rys, const double* rzs, double* upOut, double* limitOut,        \
                  double* angleOut, double* speedOut);                                        \
  void runWeights(const double* angles, const double* logSpeedWeights, std::size_t count,     \
                  double back, double widest, double inverseScale, double* weights);

namespace portable {
RADIANTMAP_CELL_KERNELS
}

#if defined(RADIANTMAP_AVX2_KERNELS)
namespace avx2 {
RADIANTMAP_CELL_KERNELS
}
// Whether this processor runs the AVX2 build.
bool hasAvx2Kernels();
#endif

#undef RADIANTMAP_CELL_KERNELS

}  // namespace radiantmap
