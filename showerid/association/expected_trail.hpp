// What a meteor of a given shower would look like from the site: its height, its distance,
// its angular speed and the angular length of its trail.
#pragma once

#include <cstdint>

namespace showerid {

struct ExpectedTrail {
  double height = 0.0;        // h, km
  double slantRange = 0.0;    // d, km, from the site to the trail's midpoint at height h
  double angularSpeed = 0.0;  // degrees per second, before rounding
  double arcLength = 0.0;     // lambda, degrees, before the magnitude's length factor
};

// Given:
//   velocity                 v, km/s
//   midpointZenithDistance   zM, degrees
//   correctedZenithDistance  z', degrees, below 90
//   radiantDistance          D, degrees
ExpectedTrail expectedTrail(double velocity, double midpointZenithDistance,
                            double correctedZenithDistance, double radiantDistance);

struct MeteorRange {
  double height = 0.0;      // h, km
  double slantRange = 0.0;  // d, km
};

// The height h of a meteor of velocity v (km/s) and its distance d from the site in the
// direction of zenith distance zM (degrees).
MeteorRange meteorRange(double velocity, double midpointZenithDistance);

// The angular speed, degrees per second before rounding, of a meteor of velocity v (km/s) at
// slant range d (km) and D degrees from its radiant.
double expectedAngularSpeed(double velocity, double slantRange, double radiantDistance);

// The integer nearest to `value`, halves away from zero.  Values beyond the 32-bit range (and a
// value that is not a number) give the largest integer of that sign, which no result field can
// show: it is written as asterisks.
std::int32_t nearestInteger(double value);

}  // namespace showerid
