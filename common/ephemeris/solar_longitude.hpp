// The solar longitude: the Sun's apparent geocentric ecliptic longitude referred to the mean
// ecliptic and equinox of J2000.0, the time coordinate of meteor shower activity in the IMO's
// calendars and data.
#pragma once

namespace ephemeris {

// Solar longitude in degrees, 0 <= L < 360, at a UTC instant given as a two-part Julian date
// (utc1 + utc2, either split; ERFA's quasi-JD convention during a leap second).
double solarLongitudeUtc(double utc1, double utc2);

// The same for a UTC calendar date and time of day (second may carry a fraction).  A date that
// is not a calendar date gives NaN.
double solarLongitude(int year, int month, int day, int hour, int minute, double second);

}  // namespace ephemeris
