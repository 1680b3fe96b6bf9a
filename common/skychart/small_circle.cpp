// A small circle of the sphere as a closed polyline.
//
// Given:
//   centre         unit vector
//   radiusDegrees  angular radius rho, degrees, 0 to 180
// Returned (appended to `points`):
//   P(k) = centre cos rho + sin rho (p cos a + q sin a), a = 360 deg k / n, k = 0 .. n, where p
//   and q are unit vectors at right angles to the centre and to each other, and n the least
//   number of pieces, and at least 36, with 360 deg sin rho / n <= arcStepDegrees (the length
//   of a piece along the ring).  P(n) repeats P(0) exactly, closing the ring.
#include "common/skychart/small_circle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/skychart/great_circle_arc.hpp"

namespace skychart {

void appendSmallCircle(const sphere::Vector3& centre, double radiusDegrees,
                       std::vector<sphere::Vector3>& points) {
  // q along the parallel of declination (any direction at a pole), p = centre x q.
  sphere::UnitNormal along = sphere::unitNormal({0.0, 0.0, 1.0}, centre);
  if (!(along.s > 0.0)) along.c = {1.0, 0.0, 0.0};
  const sphere::Vector3 q = along.c;
  const sphere::Vector3 p = sphere::unitNormal(centre, q).c;
  const double rho = radiusDegrees * sphere::radiansPerDegree;
  const double cosRho = std::cos(rho), sinRho = std::sin(rho);
  const double ringLength = 360.0 * std::fabs(sinRho);
  // Even a tiny ring is round, not a polygon to the eye.
  const int pieces = std::max(36, static_cast<int>(std::ceil(ringLength / arcStepDegrees)));

  const std::size_t first = points.size();
  for (int k = 0; k < pieces; ++k) {
    const double a = 2.0 * std::numbers::pi * k / pieces;
    const double cosA = std::cos(a), sinA = std::sin(a);
    points.push_back({centre[0] * cosRho + sinRho * (p[0] * cosA + q[0] * sinA),
                      centre[1] * cosRho + sinRho * (p[1] * cosA + q[1] * sinA),
                      centre[2] * cosRho + sinRho * (p[2] * cosA + q[2] * sinA)});
  }
  points.push_back(points[first]);
}

}  // namespace skychart
