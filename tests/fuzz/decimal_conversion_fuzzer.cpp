// The portable decimal conversions against the C++ library's own on arbitrary input: the bytes
// read as a text (value, error code, characters used must agree), and their first eight as a
// double written at the precision of the ninth in both notations (the same text, the same
// error for a buffer too small).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/platform/portable_decimal.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void compareReading(const char* text, std::size_t size) {
  double expected = 42.25;
  double actual = 42.25;
  const auto want = std::from_chars(text, text + size, expected);
  const auto got = platform::portable::fromChars(text, text + size, actual);
  check(want.ec == got.ec && want.ptr == got.ptr);
  check(std::isnan(expected) ? std::isnan(actual) : std::memcmp(&expected, &actual, sizeof expected) == 0);
  check(std::signbit(expected) == std::signbit(actual));
}

void compareWriting(double value, int precision, std::size_t room) {
  char want[1200];
  char got[1200];
  for (const bool fixed : {false, true}) {
    if (fixed && std::fabs(value) > 1e300 && room > 400) continue;  // keeps the texts in the buffers
    const auto w = fixed ? std::to_chars(want, want + room, value, std::chars_format::fixed, precision)
                         : std::to_chars(want, want + room, value, std::chars_format::scientific, precision);
    const auto g = fixed ? platform::portable::toCharsFixed(got, got + room, value, precision)
                         : platform::portable::toCharsScientific(got, got + room, value, precision);
    check(w.ec == g.ec && (w.ptr - want) == (g.ptr - got));
    if (w.ec == std::errc()) check(std::memcmp(want, got, static_cast<std::size_t>(w.ptr - want)) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compareReading(reinterpret_cast<const char*>(data), size);
  if (size >= 10) {
    double value = 0.0;
    std::memcpy(&value, data, sizeof value);
    const int precision = data[8] % 64;
    const std::size_t room = data[9] % 4 == 0 ? 8 : 1200;  // now and then too small
    compareWriting(value, precision, room);
  }
  return 0;
}
