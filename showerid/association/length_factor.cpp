// The trail-length factor of a meteor's magnitude, from the curve of "roje.kor".

#include "showerid/association/associate_meteor.hpp"

namespace showerid {

// Given:
//   corrections  the correction table, with at least two curve points of strictly increasing
//                magnitude
//   magnitude    the meteor's magnitude
// Returned:
//   the factor on the straight line between the two curve points around the magnitude; the
//   first point's factor at or below the first magnitude, the last point's above the last
double lengthFactorAt(const CorrectionTable& corrections, double magnitude) {
  const auto& curve = corrections.lengthFactorCurve;
  const std::int32_t n = corrections.lengthFactorPointCount;
  if (n < 1) return 0.0;  // a loaded table always has two points or more

  std::int32_t j = 1;
  while (j <= n && !(curve[j].magnitude >= magnitude)) ++j;
  if (j > n) return curve[n].lengthFactor;
  if (j == 1) return curve[1].lengthFactor;

  const double m = magnitude;
  const LengthFactorPoint& below = curve[j - 1];
  const LengthFactorPoint& above = curve[j];
  return ((above.magnitude - m) * below.lengthFactor + (m - below.magnitude) * above.lengthFactor) /
         (above.magnitude - below.magnitude);
}

}  // namespace showerid
