// Decimal texts of doubles computed from their exact values, for the toolchains whose C++
// library lacks the floating-point std::to_chars and std::from_chars.  Each function writes or
// reads exactly what its std counterpart does: the same digits, rounded to nearest with ties
// to even, the same forms of infinity and NaN, the same error codes and end pointers.
#pragma once

#include <charconv>

namespace platform::portable {

// As std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision);

// As std::to_chars(first, last, value, std::chars_format::fixed, precision).
std::to_chars_result toCharsFixed(char* first, char* last, double value, int precision);

// As std::from_chars(first, last, value) in std::chars_format::general: an optional '-',
// digits with at most one point and an optional exponent, or "inf", "infinity", "nan",
// "nan(...)" in any case.  A value beyond the double range, or a non-zero one that would read
// as zero, gives std::errc::result_out_of_range and leaves `value` as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

}  // namespace platform::portable
