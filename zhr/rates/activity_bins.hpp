// The ZHR of a shower's return in bins of solar longitude.
//
// A period's correction C = r^(6.5 - Lm) * F / sin(h)^gamma turns its effective time Teff into
// the time a standard observer (limiting magnitude 6.5, clear sky, radiant in the zenith) would
// have needed for its meteors; a bin's ZHR is (N + 0.5) / T with N its meteors and
// T = sum Teff / C, the combined estimate of the IMO's handbook, and its error sqrt(N + 0.5) / T.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zhr/input/observations.hpp"
#include "zhr/rates/periods.hpp"

namespace zhr {

struct BinGrid {
  double width = 1.0;  // degrees; 360 / width is a whole number
  double start = 0.0;  // degrees, where one bin begins

  // The number of bins around the circle, or no value for a width that does not divide 360
  // into whole bins.
  static std::optional<std::int32_t> binCount(double width);
};

// C = r^(6.5 - Lm) * F / sin(h)^gamma, h in degrees.
double correctionFactor(double populationIndex, double limitingMagnitude, double cloudFactor,
                        double elevation, double gamma);

struct ActivityBin {
  double binStart = 0.0;        // degrees, 0 <= start < 360
  double binEnd = 0.0;          // binStart + width
  double solarLongitude = 0.0;  // mean of the periods' L weighted by Teff / C, degrees
  double time = 0.0;            // the same mean of their middles, seconds from 2000-01-01
  std::int32_t periods = 0;
  std::int32_t observers = 0;   // distinct User IDs
  double meteors = 0.0;         // N
  double teff = 0.0;            // sum of Teff, hours
  double correctedTime = 0.0;   // T = sum of Teff / C, hours
  double zhr = 0.0;
  double zhrError = 0.0;
};

// The bins of one return's periods, in the order of their mean times (ties by bin start).
std::vector<ActivityBin> activityBins(std::span<const Period* const> periods,
                                      const Observations& observations, double populationIndex,
                                      double gamma, const BinGrid& grid);

}  // namespace zhr
