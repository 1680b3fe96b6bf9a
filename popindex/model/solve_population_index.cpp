// solvePopulationIndex: the maximum-likelihood population index of a shower's counts.
//
// Given:
//   mean  observed mean magnitude, sum n_k k / N over the counts n_k the model can hold
//         (magnitudes)
//   L     limiting magnitude (magnitudes)
// or, for counts seen under several limits, for each group g:
//   L_g, N_g and (sum n_k k)_g over the magnitudes the model holds for L_g
// Returned:
//   the r with E_r[k] = mean (or sum N_g E_r[k | L_g] = sum (sum n_k k)_g), when it lies in
//   [1.05, 10]; otherwise whether it lies below or above that range.
//
// The log-likelihood of counts n_k under the distribution w_k / sum w_j, w_k = r^k p(L - k),
// is sum n_k (k ln r + ln p(L - k)) - N ln sum_j w_j; its derivative by ln r is
// N (mean - E_r[k]), zero where the model's mean meets the observed one.  For several groups
// the log-likelihoods add, and so do their derivatives: sum_g (sum n_k k)_g - N_g E_r[k | L_g].
// Each E_r grows strictly with r (its derivative by ln r is the variance), so the root is
// unique and bisection on [1.05, 10] finds it; the interval is halved until it is shorter than
// 1e-7, far below the 0.001 to which r is written.
//
// Reference: Koschack & Rendtel (1990, WGN 18, 119-140) for the model; the estimate is the
// maximum of its likelihood for a one-parameter exponential family.
#include "popindex/model/magnitude_model.hpp"

namespace popindex {
namespace {

constexpr double bracketWidth = 1e-7;

// Bisection on the model's side of the likelihood equation: `expectedBelow(r)` tells whether
// the model expects a smaller magnitude sum at r than was observed, `expectedAbove(r)` whether
// it expects a larger one.
template <typename Below, typename Above>
PopulationIndexSolution bisect(Below expectedBelow, Above expectedAbove) {
  double low = lowestPopulationIndex;
  double high = highestPopulationIndex;
  if (expectedAbove(low)) return {SolutionPlace::BelowRange, 0.0};
  if (expectedBelow(high)) return {SolutionPlace::AboveRange, 0.0};
  while (high - low > bracketWidth) {
    const double middle = 0.5 * (low + high);
    if (expectedBelow(middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return {SolutionPlace::Inside, 0.5 * (low + high)};
}

// sum N_g E_r[k | L_g] - sum (sum n_k k)_g.
double expectedExcess(double populationIndex, std::span<const CountsUnderLimit> groups) {
  double expected = 0.0;
  double observed = 0.0;
  for (const CountsUnderLimit& group : groups) {
    expected += group.meteors * modelMoments(populationIndex, group.limitingMagnitude).mean;
    observed += group.magnitudeSum;
  }
  return expected - observed;
}

}  // namespace

PopulationIndexSolution solvePopulationIndex(double meanMagnitude, double limitingMagnitude) {
  const auto modelMean = [limitingMagnitude](double r) {
    return modelMoments(r, limitingMagnitude).mean;
  };
  return bisect([&](double r) { return modelMean(r) < meanMagnitude; },
                [&](double r) { return modelMean(r) > meanMagnitude; });
}

PopulationIndexSolution solvePopulationIndex(std::span<const CountsUnderLimit> groups) {
  return bisect([groups](double r) { return expectedExcess(r, groups) < 0.0; },
                [groups](double r) { return expectedExcess(r, groups) > 0.0; });
}

}  // namespace popindex
