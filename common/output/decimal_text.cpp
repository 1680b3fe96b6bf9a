#include "common/output/decimal_text.hpp"

#include "common/record_io/fields.hpp"

namespace meteor_output {

void appendDecimal(std::string& out, double value, int decimals) {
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

void appendInteger(std::string& out, std::int32_t value) {
  char digits[record_io::fields::formattedCapacity];
  out.append(digits, record_io::fields::formatInteger(value, digits));
}

}  // namespace meteor_output
