/*
 * Picks, at run time, between an AVX2 and a portable version of two array kernels and hands the
 * arguments on unchanged. The portable loops are compiled here, from a header included inside
 * namespace portable; the AVX2 branch exists only when RADIANTMAP_AVX2_KERNELS is defined.
 */
#include "radiantmap/grid/cell_kernels.hpp"

#include <cmath>
#include <limits>

#include "radiantmap/grid/detail/cell_kernel_variants.hpp"
#include "radiantmap/grid/elementary_functions.hpp"

namespace radiantmap {

namespace portable {

namespace {
// Must stay ahead of the include below, whose text can then see these constants.
constexpr double f = sphere::radiansPerDegree;
constexpr double degreesPerRadian = 1.0 / f;
}  // namespace

#include "radiantmap/grid/detail/cell_kernel_loops.hpp"

}  // namespace portable

#if defined(RADIANTMAP_AVX2_KERNELS)
// A program built with the AVX2 kernels may still run on a processor without them, so the
// processor itself is asked.
bool hasAvx2Kernels() { return __builtin_cpu_supports("avx2"); }
#endif

void placeCells(const CellFrameSettings& settings, std::size_t count, const double* rxs,
                const double* rys, const double* rzs, double* upOut, double* limitOut,
                double* angleOut, double* speedOut) {
#if defined(RADIANTMAP_AVX2_KERNELS)
  if (hasAvx2Kernels())
    return avx2::placeCells(settings, count, rxs, rys, rzs, upOut, limitOut, angleOut, speedOut);
#endif
  portable::placeCells(settings, count, rxs, rys, rzs, upOut, limitOut, angleOut, speedOut);
}

void runWeights(const double* angles, const double* logSpeedWeights, std::size_t count, double back,
                double widest, double inverseScale, double* weights) {
#if defined(RADIANTMAP_AVX2_KERNELS)
  if (hasAvx2Kernels())
    return avx2::runWeights(angles, logSpeedWeights, count, back, widest, inverseScale, weights);
#endif
  portable::runWeights(angles, logSpeedWeights, count, back, widest, inverseScale, weights);
}

}  // namespace radiantmap
