// The solar longitude: the Sun's apparent geocentric ecliptic longitude referred to the mean
// ecliptic and equinox of J2000.0, the time coordinate of meteor shower activity in the IMO's
// calendars and data.
#pragma once

#include <cstdint>

namespace ephemeris {

// Solar longitude in degrees, 0 <= L < 360, at a UTC instant given as a two-part Julian date
// (utc1 + utc2, either split; ERFA's quasi-JD convention during a leap second).
double solarLongitudeUtc(double utc1, double utc2);

// The same at `dayFraction` of the UTC day that begins `daysSince2000` whole days after
// 2000 January 1, 0h UTC (negative before): the time as the programs hold it, a day count and a
// time of day, handed to ERFA apart so that neither loses digits to the other.
double solarLongitudeOnDay(std::int64_t daysSince2000, double dayFraction);

// The same for a UTC calendar date and time of day (second may carry a fraction).  A date that
// is not a calendar date gives NaN.
double solarLongitude(int year, int month, int day, int hour, int minute, double second);

}  // namespace ephemeris
