// modelMoments: the mean and the variance of the magnitude under the magnitude distribution.
//
// Given:
//   r   population index (dimensionless, > 0)
//   L   limiting magnitude (magnitudes)
// Returned:
//   mean      E_r[k] = sum k w_k / sum w_k               (magnitudes)
//   variance  Var_r[k] = sum (k - E_r[k])^2 w_k / sum w_k (magnitudes^2)
//   with w_k = r^k p(L - k) over the model's whole magnitudes k (-0.5 < L - k <= 50).
//
// The weights are taken relative to the faintest model magnitude, r^(k - k_faintest), so that
// none overflows for r up to 10 over fifty magnitudes; the variance is summed about the mean
// in a second pass so that it keeps its digits when it is small against the mean squared.
//
// Reference: the visual geometric magnitude distribution of Koschack & Rendtel (1990, WGN 18,
// 119-140); d E_r[k] / d ln r = Var_r[k] > 0, so the mean grows with r.
#include <cmath>

#include "popindex/model/magnitude_model.hpp"

namespace popindex {

ModelMoments modelMoments(double populationIndex, double limitingMagnitude) {
  const ModelMagnitudes span = modelMagnitudes(limitingMagnitude);
  double total = 0.0;
  double firstMoment = 0.0;
  for (int k = span.brightest; k <= span.faintest; ++k) {
    const int fromFaintest = k - span.faintest;
    const double w = std::pow(populationIndex, fromFaintest) *
                     perceptionProbability(limitingMagnitude - k);
    total += w;
    firstMoment += w * fromFaintest;
  }
  const double meanFromFaintest = firstMoment / total;

  double secondMoment = 0.0;
  for (int k = span.brightest; k <= span.faintest; ++k) {
    const int fromFaintest = k - span.faintest;
    const double w = std::pow(populationIndex, fromFaintest) *
                     perceptionProbability(limitingMagnitude - k);
    const double d = fromFaintest - meanFromFaintest;
    secondMoment += w * d * d;
  }
  return ModelMoments{span.faintest + meanFromFaintest, secondMoment / total};
}

}  // namespace popindex
