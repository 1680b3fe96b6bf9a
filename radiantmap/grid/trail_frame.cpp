/*
 * Expresses a candidate radiant in the axes of one trail and turns those axes by plane rotation,
 * so that one FramePosition serves every turn of the same trail.
 */
#include "radiantmap/grid/trail_frame.hpp"

#include <cmath>

namespace radiantmap {

namespace {

sphere::Vector3 cross(const sphere::Vector3& a, const sphere::Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

TrailFrame trailFrameOf(const showerid::TrailGeometry& trail) {
  TrailFrame frame;
  frame.midpoint = trail.midpoint;
  frame.pole = trail.pole;
  frame.forward = cross(trail.pole, trail.midpoint);
  // Half the trail in radians, from a full length in degrees.
  const double half = trail.trailLength / 2.0 * sphere::radiansPerDegree;
  frame.halfLengthCosine = std::cos(half);
  frame.halfLengthSine = std::sin(half);
  return frame;
}

FramePosition framePosition(const TrailFrame& frame, const sphere::Vector3& corrected) {
  return {sphere::dot(corrected, frame.forward), sphere::dot(corrected, frame.pole),
          sphere::dot(corrected, frame.midpoint)};
}

TurnedOffsets turnedOffsets(const TrailFrame& frame, const FramePosition& position, double c,
                            double s) {
  // A turn of 90 degrees (c = 0, s = 1) makes the old across the new along, and the old along,
  // negated, the new across.
  const double along = position.along * c + position.across * s;
  const double across = position.across * c - position.along * s;
  TurnedOffsets offsets;
  offsets.behindBegin =
      along * frame.halfLengthCosine + position.up * frame.halfLengthSine < 0.0;
  // The absolute value folds both sides of the trail together, giving 0 to 180 degrees: 0 straight
  // back along the trail, 180 straight ahead.
  offsets.directionAngle = std::atan2(std::fabs(across), -along) / sphere::radiansPerDegree;
  return offsets;
}

double positionAngle(const FramePosition& position) {
  const double angle = std::atan2(position.across, position.along) / sphere::radiansPerDegree;
  // atan2 gives -180 to 180 degrees, so -90 becomes 270.
  return angle < 0.0 ? angle + 360.0 : angle;
}

}  // namespace radiantmap
