// Path data as the chart writes it (m, l, h, implicit lines after m and l) read back into
// absolute points, one list per piece, for the tests to check.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace skychart::charttest {

struct Point {
  double x, y;
};

inline std::vector<std::vector<Point>> readPath(const std::string& d) {
  std::vector<std::vector<Point>> pieces;
  const char* at = d.c_str();
  char command = 0;
  double x = 0.0, y = 0.0;
  bool first = true;
  auto number = [&at]() {
    while (*at == ' ' || *at == ',') ++at;
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    EXPECT_NE(end, at) << "no number at: " << at;
    at = end;
    return value;
  };
  while (*at != '\0') {
    while (*at == ' ') ++at;
    if (*at == 'm' || *at == 'l' || *at == 'h') command = *at++;
    if (command == 'h') {
      x += number();
      pieces.back().push_back({x, y});
      continue;
    }
    const double dx = number(), dy = number();
    if (command == 'm') {
      x = first ? dx : x + dx;
      y = first ? dy : y + dy;
      first = false;
      pieces.push_back({{x, y}});
      command = 'l';  // pairs after an "m" are lines
    } else {
      x += dx;
      y += dy;
      pieces.back().push_back({x, y});
    }
  }
  return pieces;
}

}  // namespace skychart::charttest
