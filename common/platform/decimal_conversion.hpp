// The floating-point decimal conversions of the C++ library where it has them (g++ on Linux and
// Windows), those of {fmt} and fast_float (portable_decimal.hpp) where it has not (the browser's
// toolchain).  Both give the same texts and values.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace platform {

// As std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision);

// As std::to_chars(first, last, value, std::chars_format::fixed, precision).
std::to_chars_result toCharsFixed(char* first, char* last, double value, int precision);

// As std::from_chars(first, last, value) (std::chars_format::general).
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The whole of `text` read as one number by fromChars; none when the text is empty, holds
// anything after the number, or reads as an infinity, a NaN or a number out of range.
std::optional<double> finiteNumber(std::string_view text);

}  // namespace platform
