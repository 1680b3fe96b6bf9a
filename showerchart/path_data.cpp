#include "showerchart/path_data.hpp"

#include <cmath>

namespace showerchart {

namespace {

// Tenths of a pixel.  Coordinates far beyond any chart (the projection refuses points whose
// images would be huge) are held to a range that cannot overflow.
std::int64_t tenthsOf(double pixels) {
  const double tenths = std::round(pixels * 10.0);
  if (!(tenths > -1e12)) return -1000000000000;
  if (!(tenths < 1e12)) return 1000000000000;
  return static_cast<std::int64_t>(tenths);
}

}  // namespace

void PathData::moveTo(double x, double y) {
  const std::int64_t tx = tenthsOf(x), ty = tenthsOf(y);
  out_ += 'm';
  command_ = 'm';
  if (started_) {
    appendPair(tx - x_, ty - y_);
  } else {
    appendPair(tx, ty);
    started_ = true;
  }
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
  if (command_ == 'h') {
    out_ += 'l';
    command_ = 'l';
  }
  appendPair(tx - x_, ty - y_);
  x_ = tx;
  y_ = ty;
}

void PathData::dot(double x, double y) {
  moveTo(x, y);
  out_ += "h0";
  command_ = 'h';
}

void PathData::appendPair(std::int64_t x, std::int64_t y) {
  // A separator is needed before a number that does not start with its minus sign, unless a
  // command letter stands just before it.
  const char last = out_.back();  // never empty here: a pair follows its command at least
  if (x >= 0 && last != 'm' && last != 'l') out_ += ' ';
  appendNumber(x);
  if (y >= 0) out_ += ' ';
  appendNumber(y);
}

// 12 -> "1.2", 5 -> ".5", -5 -> "-.5", 30 -> "3", 0 -> "0".
void PathData::appendNumber(std::int64_t tenths) {
  if (tenths < 0) out_ += '-';
  const std::uint64_t magnitude =
      tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
  const std::uint64_t whole = magnitude / 10, fraction = magnitude % 10;
  if (whole != 0 || fraction == 0) out_ += std::to_string(whole);
  if (fraction != 0) {
    out_ += '.';
    out_ += static_cast<char>('0' + fraction);
  }
}

}  // namespace showerchart
