/*
 * Binds one set of conversion signatures at compile time either to the standard library or to the
 * portable code; finiteNumber sits on whichever fromChars was built and adds the whole-text and
 * finiteness checks.
 */
#include "common/platform/decimal_conversion.hpp"

#include "common/platform/portable_decimal.hpp"

#include <cmath>

namespace platform {

// __cpp_lib_to_chars announces the floating-point overloads, which libc++ of the browser's
// toolchain does not have.
#if defined(__cpp_lib_to_chars)

std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

std::to_chars_result toCharsFixed(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision) {
  return portable::toCharsScientific(first, last, value, precision);
}

std::to_chars_result toCharsFixed(char* first, char* last, double value, int precision) {
  return portable::toCharsFixed(first, last, value, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return portable::fromChars(first, last, value);
}

#endif

std::optional<double> finiteNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  // Neither version of fromChars skips leading blanks or accepts a '+', so " 5" and "+5" fail here
  // with invalid_argument.
  const std::from_chars_result result = fromChars(text.data(), end, value);
  // A parse may succeed on a mere prefix: "12.5x" gives 12.5 with ptr at the 'x', which the
  // comparison with end refuses. "inf" and "nan" parse without an error, so isfinite has to turn
  // them away.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace platform
