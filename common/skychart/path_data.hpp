// Compact SVG path data for the chart's many polylines.  A night of ten thousand meteors must
// stay a file a browser opens, so every point is rounded to a tenth of a pixel (finer than any
// screen shows) and written relative to the point before it, without repeated command letters:
// "m412.3 230.1 4.2-1.3 4.1-1.2m-8 3 ..." (a first "m" is absolute; pairs after an "m" are lines).
#pragma once

#include <cstdint>
#include <string>

namespace skychart {

class PathData {
 public:
  // Appends to `out`, which the caller puts into a d="..." attribute.
  explicit PathData(std::string& out) : out_(out) {}

  // Starts a new piece of the path at (x, y), pixels.
  void moveTo(double x, double y);
  // Draws to (x, y); a point that rounds onto the current one adds nothing.
  void lineTo(double x, double y);
  // A dot at (x, y): a line of length zero, which round line caps draw as a disc.
  void dot(double x, double y);

  bool empty() const { return !started_; }

 private:
  void appendPair(char letter, std::int64_t x, std::int64_t y);

  std::string& out_;
  bool started_ = false;
  std::int64_t x_ = 0, y_ = 0;  // the current point, tenths of a pixel
  char command_ = 0;           // the last command letter written: 'm', 'l', 'h', or 0
};

}  // namespace skychart
