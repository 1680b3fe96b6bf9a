// The checks of one meteor line of a report block.
//
//   columns  5-10  time, Universal Time, a six-column time field
//           11-14  magnitude, F4.1
//           15-16  speed code (letter A to E or a number)
//           19-42  begin right ascension, begin declination, end right ascension, end
//                  declination, degrees, F6.2 each
//           43     mark, carried unchanged into the result record
#pragma once

#include <cstdint>
#include <string_view>

#include "common/record_io/record_io.hpp"

namespace showerid {

using ReportLine = record_io::Text<80>;

struct MeteorLine {
  std::int32_t meteorNumber = 0;  // 1 for the first line of the meteor list, faulty ones counted
  std::int32_t timeSeconds = 0;   // as written, no shift to the morning date
  double magnitude = 0.0;
  std::int32_t speed = 0;         // the number written, or -1 to -5 for the letters A to E
  double beginRa = 0.0, beginDec = 0.0, endRa = 0.0, endDec = 0.0;  // degrees
  char mark = ' ';
};

struct MeteorLineCheck {
  MeteorLine meteor;
  // Empty when the line passed every check; otherwise the code of its first fault:
  // "CAS" time, "XXX" unreadable field, "VEL" magnitude or speed, "POS" coordinates.
  std::string_view faultCode;
};

MeteorLineCheck checkMeteorLine(const ReportLine& line, std::int32_t meteorNumber);

}  // namespace showerid
