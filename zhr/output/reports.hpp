// What zhr writes: the console report and the CSV table of the bins.
#pragma once

#include <string>
#include <vector>

#include "zhr/input/observations.hpp"
#include "zhr/rates/profiles.hpp"

namespace zhr {

// Per shower and return the r used and where it came from, then a line per bin; at the end
// every reason a row was skipped for, with its count.
std::string consoleReport(const std::vector<ShowerProfile>& showers, const SkipCounts& skips);

// RFC 4180, a header row, one record per bin:
// shower,year,bin_start,bin_end,solar_longitude,time_utc,periods,observers,meteors,teff,r,zhr,zhr_error
std::string csvReport(const std::vector<ShowerProfile>& showers);

// "r = 2.204 +- 0.041 (fitted from 1234.5 meteors in 87 magnitude rows)", "r = 2.200 (given)",
// or "no r: fewer than 30 meteors (12.0 in 4 magnitude rows)".
std::string populationIndexText(const ReturnProfile& profile, std::string_view plusMinus);

}  // namespace zhr
