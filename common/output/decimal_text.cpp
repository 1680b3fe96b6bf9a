/*
 * Turns numbers into text at the end of the caller's string, doubles through a fixed local buffer
 * and integers through the record layer's formatter.
 */
#include "common/output/decimal_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "common/platform/decimal_conversion.hpp"
#include "common/record_io/fields.hpp"

namespace meteor_output {

void appendFixed(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) return;
  // 309 digits before the point at most, 17 after.
  std::array<char, 352> buffer;
  // With a sign and the point the longest text takes 328 characters, which fits while `decimals`
  // is at most 17.
  const auto result =
      platform::toCharsFixed(buffer.data(), buffer.data() + buffer.size(), value, decimals);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  // -0.004 with two decimals gives "-0.00", which has no digit from 1 to 9 and loses its minus;
  // "-0.01" keeps it.
  if (text.front() == '-' && text.find_first_of("123456789") == std::string_view::npos)
    text.remove_prefix(1);
  out += text;
}

std::string fixedText(double value, int decimals) {
  std::string text;
  appendFixed(text, value, decimals);
  return text;
}

void appendInteger(std::string& out, std::int32_t value) {
  char digits[record_io::fields::formattedCapacity];
  out.append(digits, record_io::fields::formatInteger(value, digits));
}

}  // namespace meteor_output
