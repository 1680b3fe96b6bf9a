/*
 * Halves the forward way between two sidereal times; 350 and 20 degrees give 30 forward, 15 more,
 * hence 5.
 */
#include "common/skychart/chart_centre.hpp"

#include "common/sphere/sphere.hpp"

namespace skychart {

double middleSiderealTime(double firstSiderealTime, double lastSiderealTime) {
  const double first = sphere::reducedDegrees(firstSiderealTime);
  const double forward = sphere::reducedDegrees(lastSiderealTime - firstSiderealTime);
  return sphere::reducedDegrees(first + forward / 2.0);
}

}  // namespace skychart
