// Back-extension of a trail along its great circle.
//
// Given:
//   begin, end  unit vectors of the trail's begin and end point
//   footPoint   unit vector of the radiant's foot point: where the trail's great circle comes
//               nearest the radiant (the association computes it)
// Returned (appended to `points`):
//   the arc of the trail's great circle from `begin` to F, where F is the foot point moved onto
//   that circle (exactly on it already, but for rounding): with u the unit vector at right
//   angles to `begin` in the trail's plane, towards `end`, and s = atan2(foot . u, foot . begin)
//   the foot point's angle along the circle, F = begin cos s + u sin s.  For a shower meteor s
//   is negative, the foot point lying behind the begin point; the shorter arc to F is taken in
//   any case, so a foot point a little ahead of the begin point (a meteor that starts before
//   passing the radiant's foot) gives a short line over the trail, never one round the sky.
//
//   A stationary meteor (begin = end) has no trail circle: the arc goes straight from `begin`
//   to the foot point.
#include "showerchart/back_extension.hpp"

#include <cmath>

#include "common/skychart/skychart.hpp"

namespace showerchart {

void appendBackExtension(const sphere::Vector3& begin, const sphere::Vector3& end,
                         const sphere::Vector3& footPoint, std::vector<sphere::Vector3>& points) {
  const sphere::UnitNormal trailPole = sphere::unitNormal(begin, end);
  if (!(trailPole.s > 0.0)) {
    skychart::appendGreatCircleArc(begin, footPoint, points, backExtensionStepDegrees);
    return;
  }
  const sphere::Vector3& c = trailPole.c;
  const sphere::Vector3 u{c[1] * begin[2] - c[2] * begin[1], c[2] * begin[0] - c[0] * begin[2],
                          c[0] * begin[1] - c[1] * begin[0]};
  const double along = std::atan2(sphere::dot(footPoint, u), sphere::dot(footPoint, begin));
  const double cosine = std::cos(along), sine = std::sin(along);
  const sphere::Vector3 foot{begin[0] * cosine + u[0] * sine, begin[1] * cosine + u[1] * sine,
                             begin[2] * cosine + u[2] * sine};
  skychart::appendGreatCircleArc(begin, foot, points, backExtensionStepDegrees);
}

}  // namespace showerchart
