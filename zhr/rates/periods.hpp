// The counting periods of the chosen showers that enter the profile: each rate row checked
// against its session and the catalogue, its radiant placed, and selected by elevation,
// limiting magnitude and cloud factor.
#pragma once

#include <cstdint>
#include <vector>

#include "showerid/catalogue.hpp"
#include "zhr/input/observations.hpp"

namespace zhr {

struct SelectionLimits {
  double minElevation = 20.0;          // degrees, above 0
  double minLimitingMagnitude = 5.5;
  double maxCloudFactor = 1.25;
};

struct Period {
  std::int32_t rate = 0;        // index of its row in Observations::rates
  std::int32_t returnYear = 0;
  double middle = 0.0;          // UTC, seconds from 2000-01-01
  double elevation = 0.0;       // radiant elevation corrected for the zenith attraction, degrees
  double solarLongitude = 0.0;  // degrees, 0 <= L < 360
};

// The selected periods of every kept rate row, in the order of the rows; every other row is
// counted in `skips` by the first reason that rules it out.  The solar longitudes are filled in.
std::vector<Period> selectPeriods(const Observations& observations,
                                  const showerid::Catalogue& catalogue,
                                  const SelectionLimits& limits, SkipCounts& skips);

// The solar longitude (ERFA) at `seconds` from 2000-01-01 0h UTC.
double solarLongitudeAt(double seconds);

// The instant (seconds from 2000-01-01 0h UTC) nearest `near` at which the solar longitude is
// `longitude` (degrees): Newton's steps on solarLongitudeAt, the Sun's speed taken from the
// ephemeris itself, to well under a second.
double timeAtSolarLongitude(double longitude, double near);

}  // namespace zhr
