/*
 * Formats a block's evening date and trims fixed-column texts for display.
 */
#include "showerid/report/block_text.hpp"

namespace showerid {

namespace {

// Zeros go in on the left, and a longer value is kept whole: 8 in two digits gives 08.
void appendDigits(std::string& out, std::int32_t value, std::size_t digits) {
  const std::string text = std::to_string(value);
  for (std::size_t i = text.size(); i < digits; ++i) out += '0';
  out += text;
}

}  // namespace

std::string eveningDateText(const BlockHeader& header) {
  if (header.calendarDateFault) return {};
  std::string date;
  appendDigits(date, header.year, 4);
  date += '-';
  appendDigits(date, header.month, 2);
  date += '-';
  appendDigits(date, header.firstDay, 2);
  return date;
}

std::string_view withoutEdgeBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Nothing but blanks ends here, so the search from the back is sure to find a character.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace showerid
