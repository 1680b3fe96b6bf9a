// isModelMagnitude, modelMagnitudes: the whole magnitudes the magnitude distribution covers.
//
// Given:
//   L   limiting magnitude (magnitudes)
//   k   a whole magnitude
// Returned:
//   whether -0.5 < L - k <= 50, and the brightest and faintest such k.
//
// Fainter than L + 0.5 the perception probability is 0: no meteor of the model is seen there.
// Fifty magnitudes above the limit the distribution is cut off; for any r the fit can reach
// (r >= 1.05) it holds a negligible share there.  The same comparison decides membership
// everywhere, so the span and the test never disagree on an edge such as L = 5.5.
#include <cmath>

#include "popindex/model/magnitude_model.hpp"

namespace popindex {
namespace {

constexpr double brightestReach = 50.0;

}  // namespace

bool isModelMagnitude(double limitingMagnitude, int magnitude) {
  const double x = limitingMagnitude - magnitude;
  return x > -0.5 && x <= brightestReach;
}

ModelMagnitudes modelMagnitudes(double limitingMagnitude) {
  ModelMagnitudes span;
  span.brightest = static_cast<int>(std::floor(limitingMagnitude - brightestReach));
  while (!isModelMagnitude(limitingMagnitude, span.brightest)) ++span.brightest;
  span.faintest = static_cast<int>(std::ceil(limitingMagnitude + 0.5));
  while (!isModelMagnitude(limitingMagnitude, span.faintest)) --span.faintest;
  return span;
}

}  // namespace popindex
