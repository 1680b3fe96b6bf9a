// The loops of cell_kernels.hpp for processors with AVX2 (four cells at a time); built with
// -mavx2 on x86-64 Linux only, and run only where the processor has it.
#include <cmath>
#include <limits>

#include "radiantmap/grid/cell_kernels.hpp"
#include "radiantmap/grid/detail/cell_kernel_variants.hpp"
#include "radiantmap/grid/elementary_functions.hpp"

namespace radiantmap::avx2 {

namespace {
constexpr double f = sphere::radiansPerDegree;
constexpr double degreesPerRadian = 1.0 / f;
}  // namespace

#include "radiantmap/grid/detail/cell_kernel_loops.hpp"

}  // namespace radiantmap::avx2
