// The activity profile of one shower's return as an SVG chart: the ZHR with its error bars over
// solar longitude, the dates along the top, the observers of each bin as faint bars.
#pragma once

#include <string>

#include "zhr/rates/profiles.hpp"

namespace zhr {

// "zhr-PER-2016.svg"; characters of the code that do not belong in a file name become '_'.
std::string chartFileName(const ShowerProfile& shower, const ReturnProfile& profile);

// The chart of a return that has bins.
std::string profileChart(const ShowerProfile& shower, const ReturnProfile& profile);

}  // namespace zhr
