#include "common/skychart/path_data.hpp"

#include <cstddef>

namespace skychart {

namespace {

// Tenths of a pixel, halves away from zero.  Coordinates far beyond any chart (the projection
// refuses points whose images would be huge) are held to a range that cannot overflow.
std::int64_t tenthsOf(double pixels) {
  const double tenths = pixels * 10.0;
  if (!(tenths > -1e12)) return -1000000000000;
  if (!(tenths < 1e12)) return 1000000000000;
  return static_cast<std::int64_t>(tenths + (tenths < 0.0 ? -0.5 : 0.5));
}

// The decimal digits of `magnitude` from `at` on; returns the end.  A chart's numbers fit 32
// bits, whose divisions by ten every target turns into a multiplication; 64-bit ones need a
// true division where the machine has no 64-bit multiply-high (WebAssembly).
template <typename Unsigned>
char* writeDigits(char* at, Unsigned magnitude) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

// Writes tenths as a number from `at` on, returns the end: 12 -> "1.2", 5 -> ".5", -5 -> "-.5",
// 30 -> "3", 0 -> "0".
char* writeTenths(char* at, std::int64_t tenths) {
  if (tenths < 0) *at++ = '-';
  std::uint64_t magnitude =
      tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
  char fraction = 0;
  if (magnitude <= UINT32_MAX) {
    const auto small = static_cast<std::uint32_t>(magnitude);
    fraction = static_cast<char>(small % 10);
    if (small >= 10 || fraction == 0) at = writeDigits(at, small / 10);
  } else {
    fraction = static_cast<char>(magnitude % 10);
    at = writeDigits(at, magnitude / 10);  // not zero: magnitude is at least 2^32
  }
  if (fraction != 0) {
    *at++ = '.';
    *at++ = static_cast<char>('0' + fraction);
  }
  return at;
}

}  // namespace

void PathData::moveTo(double x, double y) {
  const std::int64_t tx = tenthsOf(x), ty = tenthsOf(y);
  if (started_) {
    appendPair('m', tx - x_, ty - y_);
  } else {
    appendPair('m', tx, ty);
    started_ = true;
  }
  command_ = 'm';
  x_ = tx;
  y_ = ty;
}

void PathData::lineTo(double x, double y) {
  if (!started_) {
    moveTo(x, y);
    return;
  }
  const std::int64_t tx = tenthsOf(x), ty = tenthsOf(y);
  if (tx == x_ && ty == y_) return;
  // Pairs after an "m" or an "l" are relative lines; after the "h" of a dot the letter is needed.
  const char letter = command_ == 'h' ? 'l' : 0;
  if (letter != 0) command_ = 'l';
  appendPair(letter, tx - x_, ty - y_);
  x_ = tx;
  y_ = ty;
}

void PathData::dot(double x, double y) {
  moveTo(x, y);
  out_ += "h0";
  command_ = 'h';
}

// One piece of text per pair: the optional command letter and the two numbers.  A separator is
// needed before a number that does not start with its minus sign, unless a command letter
// stands just before it.
void PathData::appendPair(char letter, std::int64_t x, std::int64_t y) {
  char text[64];
  char* at = text;
  if (letter != 0) *at++ = letter;
  if (x >= 0 && letter == 0) *at++ = ' ';
  at = writeTenths(at, x);
  if (y >= 0) *at++ = ' ';
  at = writeTenths(at, y);
  out_.append(text, static_cast<std::size_t>(at - text));
}

}  // namespace skychart
