// associations.csv: one row per outcome of every meteor line of the report, in report order,
// saying what the result file and the error log say of it.
//
//   night, evening_date, night_label, latitude, longitude   the block
//   meteor, time_ut, magnitude, speed, mark, begin_ra ...   the meteor line as read
//   trail_length, outcome, fault                            the decision
//   shower ... radiant_distance                             one accepted radiant (one row each)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "showerid/association.hpp"

namespace showerchart {

// The block's columns, ready as text (UTF-8, not yet quoted).
struct NightColumns {
  std::string night;        // ordinal from 1
  std::string eveningDate;  // YYYY-MM-DD or empty
  std::string label;        // trimmed
  std::string latitude;     // decimal degrees, 4 decimals, or empty
  std::string longitude;
};

void appendAssociationsHeader(std::string& out);

// The rows of one checked meteor: one per accepted radiant (`showerCodes[m - 1]` is the code of
// the night's radiant m as the chart shows it), else one sporadic, below_horizon or no_radiants
// row.  `mark` is the meteor's mark in UTF-8, empty for a blank.
void appendOutcomeRows(std::string& out, const NightColumns& night,
                       const showerid::MeteorOutcome& outcome, const std::string* showerCodes,
                       std::string_view mark);

// The row of a meteor line that went to the error log.
void appendFaultRow(std::string& out, const NightColumns& night, std::int32_t meteorNumber,
                    std::string_view faultCode);

}  // namespace showerchart
