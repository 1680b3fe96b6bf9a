/*
 * Decodes a two-column speed code, trying the letters first and then a number, so that both share
 * one integer: letters become -1 to -5 and numbers keep their value.
 */
#include "showerid/report/detail/speed_code.hpp"

#include <cassert>

#include "common/record_io/record_io.hpp"

namespace showerid {

namespace {

constexpr std::int32_t lowestLetterValue = -5;  // the letter E

// Compares two two-character codes lexicographically by unsigned character code.
int compareCodes(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < 2; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

bool codeBetween(std::string_view code, std::string_view low, std::string_view high) {
  return compareCodes(code, low) >= 0 && compareCodes(code, high) <= 0;
}

std::int32_t letterValue(char letter) { return -(letter - 'A' + 1); }

}  // namespace

std::optional<std::int32_t> decodeSpeed(std::string_view code) {
  assert(code.size() >= 2);
  const std::string_view twoColumns = code.substr(0, 2);
  // The comparison covers both columns, so after A to D the second one is free: "B7" gives -2,
  // while "E7" sorts above "E " and goes on to the number read.
  if (codeBetween(twoColumns, "A ", "E ")) return letterValue(twoColumns[0]);
  if (codeBetween(twoColumns, " A", " E")) return letterValue(twoColumns[1]);

  static const record_io::Layout numberLayout{"I2"};
  std::int32_t speed = 0;
  if (record_io::readFromText(twoColumns, numberLayout, {speed}) != record_io::ReadResult::Done)
    return std::nullopt;
  // A written "-3" passes and equals the letter C; "-6" is refused.
  if (speed < lowestLetterValue) return std::nullopt;
  return speed;
}

}  // namespace showerid
