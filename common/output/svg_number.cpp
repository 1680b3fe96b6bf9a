/*
 * Formats a number with two decimals in a local buffer, then shortens the text from its end before
 * appending it.
 */
#include "common/output/svg_number.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "common/platform/decimal_conversion.hpp"

namespace meteor_output {

void appendSvgNumber(std::string& out, double value) {
  std::array<char, 64> buffer{};
  const auto result =
      platform::toCharsFixed(buffer.data(), buffer.data() + buffer.size(), value, 2);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  while (text.back() == '0') text.remove_suffix(1);
  // The point has stopped the zero loop, so 40.00 is now "40." and keeps its own zero.
  if (text.back() == '.') text.remove_suffix(1);
  // -0.001 arrives here as "-0", cut from "-0.00".
  if (text == "-0") text = "0";
  out += text;
}

void appendNumberAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendSvgNumber(out, value);
  out += '"';
}

}  // namespace meteor_output
