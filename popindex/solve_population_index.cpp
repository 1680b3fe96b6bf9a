// solvePopulationIndex: the maximum-likelihood population index of a shower's counts.
//
// Given:
//   mean  observed mean magnitude, sum n_k k / N over the counts n_k the model can hold
//         (magnitudes)
//   L     limiting magnitude (magnitudes)
// Returned:
//   the r with E_r[k] = mean, when it lies in [1.05, 10]; otherwise whether it lies below
//   or above that range.
//
// The log-likelihood of counts n_k under the distribution w_k / sum w_j, w_k = r^k p(L - k),
// is sum n_k (k ln r + ln p(L - k)) - N ln sum_j w_j; its derivative by ln r is
// N (mean - E_r[k]), zero where the model's mean meets the observed one.  E_r[k] grows
// strictly with r (its derivative by ln r is the variance), so the root is unique and
// bisection on [1.05, 10] finds it; the interval is halved until it is shorter than 1e-7,
// far below the 0.001 to which r is written.
//
// Reference: Koschack & Rendtel (1990, WGN 18, 119-140) for the model; the estimate is the
// maximum of its likelihood for a one-parameter exponential family.
#include "popindex/magnitude_model.hpp"

namespace popindex {
namespace {

constexpr double bracketWidth = 1e-7;

}  // namespace

PopulationIndexSolution solvePopulationIndex(double meanMagnitude, double limitingMagnitude) {
  double low = lowestPopulationIndex;
  double high = highestPopulationIndex;
  if (meanMagnitude < modelMoments(low, limitingMagnitude).mean)
    return {SolutionPlace::BelowRange, 0.0};
  if (meanMagnitude > modelMoments(high, limitingMagnitude).mean)
    return {SolutionPlace::AboveRange, 0.0};
  while (high - low > bracketWidth) {
    const double middle = 0.5 * (low + high);
    if (modelMoments(middle, limitingMagnitude).mean < meanMagnitude) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return {SolutionPlace::Inside, 0.5 * (low + high)};
}

}  // namespace popindex
