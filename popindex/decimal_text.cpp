/*
 * Formats through toCharsFixed, then drops a minus sign left in front of a zero.
 */
#include "popindex/decimal_text.hpp"

#include <array>
#include <charconv>

#include "common/platform/decimal_conversion.hpp"

namespace popindex {

std::string fixedDecimals(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto result =
      platform::toCharsFixed(buffer.data(), buffer.data() + buffer.size(), value, decimals);
  std::string text(buffer.data(), result.ptr);
  // -0.004 with 2 decimals comes out as "-0.00", which has no digit 1 to 9, so the sign goes;
  // "-0.01" keeps it.
  if (!text.empty() && text.front() == '-' && text.find_first_of("123456789") == std::string::npos)
    text.erase(0, 1);
  return text;
}

}  // namespace popindex
