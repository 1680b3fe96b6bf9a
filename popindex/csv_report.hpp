// The results as CSV (RFC 4180, UTF-8, LF line ends), one record per shower:
//   section,tag,shower,meteors,limiting_magnitude,r,r_error,left_out,note
// section: the ordinal of the section in the table file (from 1); meteors: N in the fit
// (1 decimal); limiting_magnitude: L (2 decimals); r and r_error (3 decimals); left_out: the
// meteors left out of the fit (1 decimal); note: the reason when there is no estimate.
// A field whose value is not known is empty.
#pragma once

#include <string>
#include <vector>

#include "popindex/shower_estimate.hpp"

namespace popindex {

std::string csvReport(const std::vector<SectionEstimates>& sections);

}  // namespace popindex
