// Sampling of a great-circle arc (spherical linear interpolation).
//
// Given:
//   from, to  unit vectors
// Returned (appended to `points`):
//   n + 1 unit vectors P(k) = from cos(k t / n) + u sin(k t / n), k = 0 .. n, where t is the
//   angle from `from` to `to`, u the unit vector at right angles to `from` in the plane of the
//   two, towards `to`, and n the least number of pieces with t / n <= stepDegrees (to a
//   billionth of a piece; arcStepDegrees unless the caller asks for another step).  P(0) and
//   P(n) are `from` and `to` themselves, not recomputed.
//
// The angle comes from atan2(|from x to|, from . to), which keeps its precision for tiny arcs
// (the arc cosine of the dot product does not); u is (from x to) / |from x to| x from.  Working
// on vectors, the arc has no seam at right ascension 0h and passes over a pole like anywhere
// else.  For opposite directions every great circle through them is a shortest way; the one
// through the pole of the equator (or, from a pole, through right ascension 0h) is taken.
//
// Reference: K. Shoemake, Animating rotation with quaternion curves, SIGGRAPH 1985 (slerp).
#include "common/skychart/great_circle_arc.hpp"

#include <algorithm>
#include <cmath>

namespace skychart {

namespace {

// A unit vector at right angles to `a`, for the arc between opposite directions.
sphere::Vector3 anyPerpendicular(const sphere::Vector3& a) {
  const sphere::UnitNormal towardsPole = sphere::unitNormal(sphere::unitNormal(a, {0.0, 0.0, 1.0}).c, a);
  if (towardsPole.s > 0.0) return towardsPole.c;
  return {0.0, 1.0, 0.0};  // `a` is a pole: the way through 0h
}

}  // namespace

void appendGreatCircleArc(const sphere::Vector3& from, const sphere::Vector3& to,
                          std::vector<sphere::Vector3>& points, double stepDegrees) {
  const sphere::UnitNormal normal = sphere::unitNormal(from, to);
  const double angle = std::atan2(normal.s, sphere::dot(from, to));  // radians, 0 to pi
  const double step = stepDegrees * sphere::radiansPerDegree;
  // An arc of a whole number of degrees takes that many pieces, whatever the last bit of the
  // angle's rounding.
  const int pieces = std::max(1, static_cast<int>(std::ceil(angle / step - 1e-9)));

  points.push_back(from);
  if (pieces > 1) {
    sphere::Vector3 u{};
    if (normal.s > 0.0) {
      const sphere::Vector3& c = normal.c;
      u = {c[1] * from[2] - c[2] * from[1], c[2] * from[0] - c[0] * from[2],
           c[0] * from[1] - c[1] * from[0]};
    } else {
      u = anyPerpendicular(from);
    }
    // cos(k t / n) and sin(k t / n) by turning (cos, sin) one piece at a time: a chart draws
    // hundreds of thousands of arcs, and the rounding that a few hundred turns gather (some
    // 1e-14) is far below a pixel.
    const double stepCosine = std::cos(angle / pieces), stepSine = std::sin(angle / pieces);
    double cosine = 1.0, sine = 0.0;
    for (int k = 1; k < pieces; ++k) {
      const double turnedCosine = cosine * stepCosine - sine * stepSine;
      sine = sine * stepCosine + cosine * stepSine;
      cosine = turnedCosine;
      points.push_back({from[0] * cosine + u[0] * sine, from[1] * cosine + u[1] * sine,
                        from[2] * cosine + u[2] * sine});
    }
  }
  points.push_back(to);
}

}  // namespace skychart
