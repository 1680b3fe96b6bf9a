// perceptionProbability: the probability that a visual observer perceives a meteor.
//
// Given:
//   x   magnitudes by which the meteor is brighter than the limiting magnitude of the field,
//       x = L - m (magnitudes; negative for a meteor fainter than the limit)
// Returned:
//   p(x), the probability of perceiving it (0 <= p < 1):
//       p(x) = 1 - exp(-z(x + 0.5))  for x > -0.5,   p(x) = 0 otherwise,
//       z(u) = 0.0037 u + 0.0019 u^2 + 0.00271 u^3 + 0.0009 u^4
//
// Reference: Koschack, R. and Rendtel, J., 1990, "Determination of spatial number density and
// mass index from visual meteor observations (I)", WGN 18, 119-140: the fitted form of their
// perception probabilities.  A meteor half a magnitude fainter than the limit is not seen at
// all, one of the limiting magnitude is seen a quarter of a percent of the time.
#include <cmath>

#include "popindex/model/magnitude_model.hpp"

namespace popindex {

double perceptionProbability(double magnitudesBelowLimit) {
  const double u = magnitudesBelowLimit + 0.5;
  if (!(u > 0.0)) return 0.0;
  const double z = u * (0.0037 + u * (0.0019 + u * (0.00271 + u * 0.0009)));
  // 1 - exp(-z) loses its digits for small z; -expm1(-z) keeps them.
  return -std::expm1(-z);
}

}  // namespace popindex
