#include "showerchart/result_field_decimal.hpp"

#include "common/record_io/fields.hpp"

namespace showerchart {

void appendResultFieldDecimal(std::string& out, double value, int decimals) {
  char digits[record_io::fields::formattedCapacity];
  const std::size_t length = record_io::fields::formatFixed(value, decimals, digits);
  if (length == 0) return;
  // The result file leaves out the zero before the point (".5", "-.5"); the CSV writes it.
  std::size_t at = 0;
  if (digits[0] == '-') {
    out += '-';
    at = 1;
  }
  if (digits[at] == '.') out += '0';
  out.append(digits + at, length - at);
}

}  // namespace showerchart
