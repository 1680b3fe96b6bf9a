// The conversions by Debian's well-kept libraries: {fmt} (header-only) for the digits of a
// double, correctly rounded in fixed and scientific notation, and fast_float for reading one
// with std::from_chars's rules.  fast_float 3 gives a value beyond the double range as an
// infinity and one below it as zero; std::from_chars reports both as out of range and leaves
// the value alone, and so does fromChars here.
#include "common/platform/portable_decimal.hpp"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace platform::portable {

namespace {

template <typename... Args>
std::to_chars_result formatInto(char* first, char* last, fmt::format_string<Args...> format,
                                Args&&... args) {
  const auto room = static_cast<std::size_t>(last - first);
  const auto written = fmt::format_to_n(first, room, format, std::forward<Args>(args)...);
  if (written.size > room) return {last, std::errc::value_too_large};
  return {written.out, std::errc()};
}

// Whether the number's digits before its exponent hold one that is not zero.
bool hasNonZeroDigit(const char* first, const char* last) {
  for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '1' && *p <= '9') return true;
  return false;
}

bool isInfinityOrNanText(const char* first, const char* last) {
  if (first != last && *first == '-') ++first;
  return first != last && (*first == 'i' || *first == 'I' || *first == 'n' || *first == 'N');
}

}  // namespace

std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision) {
  return formatInto(first, last, "{:.{}e}", value, precision);
}

std::to_chars_result toCharsFixed(char* first, char* last, double value, int precision) {
  return formatInto(first, last, "{:.{}f}", value, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  double read = 0.0;
  const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
  if (result.ec != std::errc()) return {result.ptr, result.ec};
  if (!isInfinityOrNanText(first, result.ptr) &&
      (std::isinf(read) || (read == 0.0 && hasNonZeroDigit(first, result.ptr))))
    return {result.ptr, std::errc::result_out_of_range};
  value = read;
  return {result.ptr, std::errc()};
}

}  // namespace platform::portable
