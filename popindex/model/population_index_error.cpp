// populationIndexError: the standard error of the maximum-likelihood population index.
//
// Given:
//   r   the fitted population index (dimensionless)
//   L   limiting magnitude (magnitudes)
//   N   number of meteors in the fit (half meteors allowed)
// or, for counts under several limits, L_g and N_g of each group g
// Returned:
//   sigma_r = r / sqrt(N Var_r[k])   (dimensionless), or r / sqrt(sum N_g Var_r[k | L_g])
//
// The Fisher information of ln r in N meteors is N Var_r[k] (the derivative of the score
// N (mean - E_r[k]) by ln r), so ln r has the standard error 1 / sqrt(N Var_r[k]) and r
// that error times r.  The informations of groups seen under different limits add.
//
// Reference: the model of Koschack & Rendtel (1990, WGN 18, 119-140); the large-sample error
// of a maximum-likelihood estimate.
#include <cmath>

#include "popindex/model/magnitude_model.hpp"

namespace popindex {

double populationIndexError(double populationIndex, double limitingMagnitude, double meteors) {
  const double variance = modelMoments(populationIndex, limitingMagnitude).variance;
  return populationIndex / std::sqrt(meteors * variance);
}

double populationIndexError(double populationIndex, std::span<const CountsUnderLimit> groups) {
  double information = 0.0;
  for (const CountsUnderLimit& group : groups)
    information += group.meteors * modelMoments(populationIndex, group.limitingMagnitude).variance;
  return populationIndex / std::sqrt(information);
}

}  // namespace popindex
