// The ZHR of a shower's return in bins of solar longitude: fixed bins, running bins that
// overlap (a new bin every `step` degrees), and bins widened about their centre until they
// hold enough meteors, as published activity profiles use them.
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
  double width = 1.0;  // W, degrees; 360 / width is a whole number
  double start = 0.0;  // degrees, where one bin begins
  double step = 0.0;   // S, degrees between bin starts, 0 < S <= W (360 / S whole); 0: S = W
  double minMeteors = 0.0;  // N: a bin with fewer meteors is widened; 0: never
  double maxWidth = 0.0;    // M, degrees, the widest a bin is widened to; 0: 10 W

  double stepOrWidth() const { return step > 0.0 ? step : width; }
  double widestBin() const { return maxWidth > 0.0 ? maxWidth : 10.0 * width; }

  // The number of bins around the circle, or no value for a width that does not divide 360
  // into whole bins.
  static std::optional<std::int32_t> binCount(double width);
};

// C = r^(6.5 - Lm) * F / sin(h)^gamma, h in degrees.
double correctionFactor(double populationIndex, double limitingMagnitude, double cloudFactor,
                        double elevation, double gamma);

struct ActivityBin {
  double binStart = 0.0;        // degrees, 0 <= start < 360
  double binEnd = 0.0;          // binStart + its width (W, or a multiple of W when widened)
  bool widened = false;         // wider than W to hold BinGrid::minMeteors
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

// The bins of one return's periods, in the order of their mean times (ties by bin start).  A
// period belongs to every bin whose [start, end) holds its L; a bin that holds a period but
// fewer than `grid.minMeteors` meteors is widened to 2 W, 3 W, ... up to `grid.widestBin()`
// about its centre, to the first width that holds them, and left out when none does.
std::vector<ActivityBin> activityBins(std::span<const Period* const> periods,
                                      const Observations& observations, double populationIndex,
                                      double gamma, const BinGrid& grid);

}  // namespace zhr
