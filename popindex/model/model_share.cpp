// modelShare: the fraction of a shower's meteors seen that the distribution puts at one
// whole magnitude.
//
// Given:
//   r   population index (dimensionless, > 0)
//   L   limiting magnitude (magnitudes)
//   k   whole magnitude
// Returned:
//   w_k / sum_j w_j with w_j = r^j p(L - j) over the model's magnitudes (-0.5 < L - j <= 50);
//   0 for a k outside them.  N times this is the number of meteors the fitted model expects
//   at k when N meteors were counted.
//
// Reference: the visual geometric magnitude distribution of Koschack & Rendtel (1990, WGN 18,
// 119-140).  Weights relative to the faintest model magnitude, as in modelMoments.
#include <cmath>

#include "popindex/model/magnitude_model.hpp"

namespace popindex {

double modelShare(double populationIndex, double limitingMagnitude, int magnitude) {
  if (!isModelMagnitude(limitingMagnitude, magnitude)) return 0.0;
  const ModelMagnitudes span = modelMagnitudes(limitingMagnitude);
  double total = 0.0;
  for (int k = span.brightest; k <= span.faintest; ++k) {
    total += std::pow(populationIndex, k - span.faintest) *
             perceptionProbability(limitingMagnitude - k);
  }
  const double w = std::pow(populationIndex, magnitude - span.faintest) *
                   perceptionProbability(limitingMagnitude - magnitude);
  return w / total;
}

}  // namespace popindex
