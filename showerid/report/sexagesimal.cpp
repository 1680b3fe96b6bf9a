/*
 * Converts a six-column field of hours or degrees, minutes and seconds to whole seconds, or to -1
 * when it is malformed. The characters are checked before the arithmetic, which then meets only
 * digits and a permitted leading blank.
 */
#include "showerid/report/detail/sexagesimal.hpp"

#include <cassert>

namespace showerid {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t digitValue(char c) { return c == ' ' ? 0 : c - '0'; }

}  // namespace

bool allDigits(std::string_view text, int n) {
  assert(n >= 0 && static_cast<std::size_t>(n) <= text.size());
  for (int i = 0; i < n; ++i) {
    if (!isDigit(text[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

std::int32_t parseSexagesimal(std::string_view field) {
  assert(field.size() >= 6);
  constexpr std::int32_t fault = -1;

  // A blank first character stands for a leading zero of the hours (or degrees).
  const bool unitsDigitsOk = field[0] == ' ' ? allDigits(field.substr(1), 3) : allDigits(field, 4);
  if (!unitsDigitsOk) return fault;
  if (field[2] > '5') return fault;

  // Both columns must be blank; a single blank among the seconds is a fault.
  const bool noSeconds = field[4] == ' ' && field[5] == ' ';
  if (!noSeconds) {
    if (!allDigits(field.substr(4), 2)) return fault;
    if (field[4] > '5') return fault;
  }

  const std::int32_t units = 10 * digitValue(field[0]) + digitValue(field[1]);
  const std::int32_t minutes = 10 * digitValue(field[2]) + digitValue(field[3]);
  const std::int32_t seconds = noSeconds ? 0 : 10 * digitValue(field[4]) + digitValue(field[5]);
  // " 93015" gives 9 * 3600 + 30 * 60 + 15 = 34215. The units are not limited here, so "99"
  // passes.
  return units * 3600 + minutes * 60 + seconds;
}

}  // namespace showerid
