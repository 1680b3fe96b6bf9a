// The report on the standard output: per section its title line, then one row per shower.
#pragma once

#include <string>
#include <vector>

#include "popindex/shower_estimate.hpp"

namespace popindex {

//   2023 08 11/12  Ondrejov  observer J. Novak (NOVJA)  LM 6.2  Teff 2.40 h
//     tag shower  meteors  left out      L      r  sigma_r
//     AAA PER        38.0       0.0   6.20   2.09     0.31
//     AAA KCG         3.0       0.0   6.20  too few meteors
// A blank line between sections; "-" where a value is not known.
std::string consoleReport(const std::vector<SectionEstimates>& sections);

}  // namespace popindex
