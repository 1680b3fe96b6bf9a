// The centre of a night's chart: the zenith at the middle of the night's meteors.
#pragma once

namespace skychart {

// Given:
//   firstSiderealTime  local sidereal time of the night's first meteor, degrees (any turn)
//   lastSiderealTime   local sidereal time of its last meteor, degrees (any turn)
// Returned:
//   the local sidereal time halfway between them, degrees, 0 to 360: the right ascension of the
//   zenith at the middle of the night.  The way from the first to the last meteor is taken
//   forward, less than one turn, so a night that runs past 0h sidereal (or past midnight UT,
//   whose times the report writes without a change of date) keeps its middle in the night.
double middleSiderealTime(double firstSiderealTime, double lastSiderealTime);

}  // namespace skychart
