// Sidereal time of the station: at 0h Universal Time of the evening date, and at a meteor.
//
// All angles in degrees, times in seconds; double precision throughout.
#pragma once

#include <cstdint>

namespace showerid {

// Greenwich mean sidereal time, seconds, 0 <= result < 86400, of the instant T given in days
// from 2000 January 1, 12h Universal Time.  The 1982 polynomial for 0h UT without its cubic
// term, with T in days and rounded coefficients:
//   X = (6.9789e-11*T + 236.5553679087)*T + 24110.54841, reduced by whole days, plus the
//   fraction of the day of T from 0h, then brought into 0 to 86400.
double greenwichSiderealSeconds(double daysFrom2000Noon);

// Local sidereal time at 0h Universal Time of the evening date, degrees, not reduced to a
// range (about -100 to 460):
//   (greenwichSiderealSeconds(daysSince2000 - 0.5) + longitudeSeconds/15) / 240
// longitudeSeconds: arc-seconds, east positive (whole ones from a report, any from elsewhere).
double zeroHourSiderealTime(std::int32_t daysSince2000, double longitudeSeconds);

// Local sidereal time of a meteor observed timeSeconds after 0h of its date, degrees, in 0 to
// 360 with 360 itself kept.  Times before 12:00:00 belong to the morning date, a day after the
// evening date.  Sidereal time runs 1.002737909 times as fast as solar time.  A report's times
// are whole seconds; other times (the middle of a counting period) may carry a fraction.
double meteorSiderealTime(double timeSeconds, double zeroHourSiderealTime);

}  // namespace showerid
