/*
 * Finds the middle of a night in sidereal time, wrapping each angle into one turn.
 */
#include "common/skychart/chart_centre.hpp"

#include <cmath>

namespace skychart {

namespace {

constexpr double fullTurn = 360.0;

double reduced(double degrees) {
  const double r = std::fmod(degrees, fullTurn);
  return r < 0.0 ? r + fullTurn : r;
}

}  // namespace

double middleSiderealTime(double firstSiderealTime, double lastSiderealTime) {
  const double first = reduced(firstSiderealTime);
  // From 350 to 20 degrees: -330 wraps to 30, and 350 + 15 to 5.
  const double forward = reduced(lastSiderealTime - firstSiderealTime);
  return reduced(first + forward / 2.0);
}

}  // namespace skychart
