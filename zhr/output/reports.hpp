// What zhr writes: the console report, the CSV table of the bins and, with --fit and
// --observers, those of the fitted profiles and of the observers against them.  Solar
// longitudes, B and FWHM in degrees (B per degree), ZHR in meteors per hour, Teff in hours,
// times UTC to the minute.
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

// RFC 4180, a header row, one record per fitted return and component:
// shower,year,component,periods,meteors,lambda_max,lambda_max_error,time_max_utc,zhr_max,
// zhr_max_error,b_plus,b_plus_error,b_minus,b_minus_error,fwhm,dispersion,deviance
std::string fitCsvReport(const std::vector<ShowerProfile>& showers);

// RFC 4180, a header row, one record per fitted return and observer:
// shower,year,observer,periods,teff,meteors,expected,ratio,ratio_error
std::string observerCsvReport(const std::vector<ShowerProfile>& showers);

// The console's line of a return's fitted profile (one per component), or why it has none.
std::string fitLines(const ReturnFit& fitted);

// "r = 2.204 +- 0.041 (fitted from 1234.5 meteors in 87 magnitude rows)", "r = 2.200 (given)",
// or "no r: fewer than 30 meteors (12.0 in 4 magnitude rows)".
std::string populationIndexText(const ReturnProfile& profile, std::string_view plusMinus);

}  // namespace zhr
