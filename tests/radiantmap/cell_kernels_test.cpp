// The two builds of the cells' loops give the same bits (where this processor runs both), for
// cells all over the sky, trails of every length, meteors with and without a speed, and the
// direction weights of every turn.
#include "radiantmap/grid/cell_kernels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "radiantmap/grid/detail/cell_kernel_variants.hpp"
#include "radiantmap/grid/elementary_functions.hpp"

namespace radiantmap {
namespace {

#if defined(RADIANTMAP_AVX2_KERNELS)

// Three independent normal deviates have a density that depends only on the distance from the
// origin, so dividing by the length spreads the directions evenly over the sphere, without
// crowding at the poles.
sphere::Vector3 randomDirection(std::mt19937_64& random) {
  std::normal_distribution<double> normal;
  const double x = normal(random), y = normal(random), z = normal(random);
  const double length = std::sqrt(x * x + y * y + z * z);
  return {x / length, y / length, z / length};
}

sphere::Vector3 cross(const sphere::Vector3& a, const sphere::Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The bit patterns are compared, not the values, so 0.0 against -0.0 counts as a difference. A
// failed ASSERT leaves only this helper; the calling test goes on.
void expectSameBits(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    ASSERT_EQ(elementary_detail::bitsOf(a[i]), elementary_detail::bitsOf(b[i]))
        << what << " of cell " << i << ": " << a[i] << " and " << b[i];
}

TEST(CellKernels, BothBuildsGiveTheSameBits) {
  // This must come before the first call into avx2::, whose instructions a processor without AVX2
  // cannot execute.
  if (!hasAvx2Kernels()) GTEST_SKIP() << "this processor has no AVX2";
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // With four doubles to an AVX2 register, 4099 = 4 * 1024 + 3 leaves three cells over at the end.
  const std::size_t count = 4099;  // not a multiple of the vector width
  std::vector<double> x(count), y(count), z(count);
  for (int trial = 0; trial < 40; ++trial) {
    for (std::size_t i = 0; i < count; ++i) {
      const sphere::Vector3 r = randomDirection(random);
      x[i] = r[0], y[i] = r[1], z[i] = r[2];
    }
    // Every fifth trial puts the zenith at this same vector, so cell 0 then meets it exactly,
    // which random directions would hardly ever do.
    x[0] = 0.0, y[0] = 0.0, z[0] = 1.0;  // a radiant in the zenith below
    CellFrameSettings settings;
    settings.zenith = trial % 5 == 0 ? sphere::Vector3{0.0, 0.0, 1.0} : randomDirection(random);
    settings.midpoint = randomDirection(random);
    // The cross product is perpendicular to the midpoint but only as long as the sine of the angle
    // between its factors, hence the division below. The forward vector needs none, being the
    // product of two perpendicular unit vectors.
    sphere::Vector3 pole = cross(settings.midpoint, randomDirection(random));
    const double length = std::sqrt(sphere::dot(pole, pole));
    for (double& component : pole) component /= length;
    settings.pole = pole;
    settings.forward = cross(pole, settings.midpoint);
    // The range 12 to 72 stays above 11.2, whose square is 125.44, so the root below is of a
    // positive number.
    const double velocity = 12.0 + 60.0 * uniform(random);
    settings.kScale = 11.2 / velocity;
    // Equal to 1 - sqrt(1 - kScale^2), written without subtracting two nearly equal numbers at
    // high velocities. For velocity 20 the root is 16.57 and both forms give 0.171.
    settings.qScale = 125.44 / (velocity * (velocity + std::sqrt(velocity * velocity - 125.44)));
    settings.halfLengthRatio = std::tan(uniform(random) * 0.5);
    settings.logSpeedRatio = trial % 3 == 0 ? 0.0 : 4.0 * uniform(random) - 1.0;
    settings.speedScale = 2.0 * std::pow(0.05 + uniform(random), 2.0);

    // First index the build, second the output. Both builds start from the same -1.0, so a cell
    // that only one of them fills shows up as a difference.
    std::vector<double> outputs[2][4];
    for (auto& build : outputs)
      for (auto& values : build) values.assign(count, -1.0);
    portable::placeCells(settings, count, x.data(), y.data(), z.data(), outputs[0][0].data(),
                         outputs[0][1].data(), outputs[0][2].data(), outputs[0][3].data());
    avx2::placeCells(settings, count, x.data(), y.data(), z.data(), outputs[1][0].data(),
                     outputs[1][1].data(), outputs[1][2].data(), outputs[1][3].data());
    const char* names[4] = {"P'.M", "rho", "position angle", "ln speed weight"};
    for (int k = 0; k < 4; ++k) expectSameBits(outputs[0][k], outputs[1][k], names[k]);

    // The direction weights of the cells just placed, the trail turned all around.
    const double error = 1.0 + 20.0 * uniform(random);
    for (int turn = 0; turn < 8; ++turn) {
      // Both builds take the portable build's angles and logarithms as input, so a difference here
      // comes from runWeights alone.
      std::vector<double> weights[2] = {std::vector<double>(count), std::vector<double>(count)};
      // Runs from 180 to 496 degrees, so from turn 4 on the angle lies past a full circle.
      const double back = 45.0 * turn + 180.0 + uniform(random);
      portable::runWeights(outputs[0][2].data(), outputs[0][3].data(), count, back, 3.0 * error,
                           1.0 / (2.0 * error * error), weights[0].data());
      avx2::runWeights(outputs[0][2].data(), outputs[0][3].data(), count, back, 3.0 * error,
                       1.0 / (2.0 * error * error), weights[1].data());
      expectSameBits(weights[0], weights[1], "weight");
    }
  }
}

#else

// The test keeps its name where the second build is not compiled, so it is reported as skipped and
// does not vanish from the list.
TEST(CellKernels, BothBuildsGiveTheSameBits) { GTEST_SKIP() << "one build of the loops here"; }

#endif

}  // namespace
}  // namespace radiantmap
