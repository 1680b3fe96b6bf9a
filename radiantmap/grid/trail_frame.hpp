// A meteor's trail seen from its midpoint M: the forward direction T of the motion along the
// trail's great circle, and the circle's pole N.  Turning the trail about its midpoint by an
// angle a turns T and N about M; a candidate radiant R' keeps its components along M, T and N
// and only their mixture changes:
//
//   T' = T cos a + N sin a,  N' = N cos a - T sin a  (the trail turned toward its pole),
//   psi = atan2(|R'.N'|, -R'.T'), the angle at M between the way back along the trail and R':
//         the association's direction angle.  Equally, psi is the distance of R''s position
//         angle about M (from T toward N) from a + 180 degrees: the turn moves every position
//         angle alike, so the maps work it out by one subtraction,
//   b > 0 exactly when (R'.T') cos(l/2) + (R'.M) sin(l/2) < 0: the foot point of R' on the
//         circle, atan2(R'.T', R'.M) from M, lies behind the begin point, l/2 behind M,
//   D = angle(M, R'), which the turn leaves as it is.
//
// tests/radiantmap/trail_geometry_test.cpp holds these against the association's own measure of
// turned trails (trailGeometry and measureMovingMeteor).
#pragma once

#include "common/sphere/sphere.hpp"
#include "showerid/association.hpp"

namespace radiantmap {

struct TrailFrame {
  sphere::Vector3 midpoint{};  // M
  sphere::Vector3 forward{};   // T = N x M
  sphere::Vector3 pole{};      // N
  double halfLengthCosine = 1.0, halfLengthSine = 0.0;  // of l/2
};

TrailFrame trailFrameOf(const showerid::TrailGeometry& trail);

// R' in the frame of the trail as plotted.
struct FramePosition {
  double along = 0.0;   // R'.T
  double across = 0.0;  // R'.N
  double up = 0.0;      // R'.M, the cosine of D
};

FramePosition framePosition(const TrailFrame& frame, const sphere::Vector3& corrected);

// b > 0 and psi (degrees) of R' for the trail turned by the angle with cosine c and sine s.
struct TurnedOffsets {
  bool behindBegin = false;  // b > 0
  double directionAngle = 0.0;
};

TurnedOffsets turnedOffsets(const TrailFrame& frame, const FramePosition& position, double c,
                            double s);

// The position angle of R' about M, degrees from T toward N, 0 to 360.
double positionAngle(const FramePosition& position);

}  // namespace radiantmap
