// Six-column time and angle fields of the observation report: "hhmmss" or "ddmmss".
#pragma once

#include <cstdint>
#include <string_view>

namespace showerid {

// True when the first n characters of text are all the digits "0" to "9".
// Precondition: text holds at least n characters.
bool allDigits(std::string_view text, int n);

// Value of a six-column field f1..f6 in seconds (of time or of arc):
//   f1 f2  hours or degrees, f1 may be blank (counts as 0)
//   f3 f4  minutes, f3 at most "5"
//   f5 f6  seconds, f5 at most "5", or two blanks for 0 seconds
// Returns -1 for a field that breaks any of these rules.  Hours and degrees have no upper
// bound: the largest value is 99:59:59 = 359999.
// Precondition: field holds at least six characters.
std::int32_t parseSexagesimal(std::string_view field);

}  // namespace showerid
