// Compact path data: tenths of a pixel, relative moves and lines, no repeated letters, and the
// rounding never drifts however long the polyline.
#include "common/skychart/path_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/skychart/path_reader.hpp"

namespace skychart {
namespace {

using charttest::Point;
using charttest::readPath;

TEST(PathData, WritesTenthsRelativeWithoutRepeatedLetters) {
  struct Case {
    const char* name;
    std::vector<std::vector<Point>> pieces;
    const char* expected;
  } const cases[] = {
      {"one line", {{{12.34, 45.66}, {13.34, 43.66}}}, "m12.3 45.7 1-2"},
      {"leading zeros dropped", {{{0.04, 0.5}, {0.54, 0.0}, {0.0, 0.0}}}, "m0 .5 .5-.5-.5 0"},
      {"two pieces", {{{100.0, 100.0}, {110.0, 100.0}}, {{90.0, 95.0}, {90.0, 105.0}}},
       "m100 100 10 0m-20-5 0 10"},
      {"negative coordinates", {{{-5.0, -7.25}, {-6.0, -7.25}}}, "m-5-7.3-1 0"},
      {"points that round together", {{{1.0, 1.0}, {1.02, 1.01}, {2.0, 1.0}}}, "m1 1 1 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    PathData path(out);
    for (const auto& piece : c.pieces) {
      path.moveTo(piece.front().x, piece.front().y);
      for (std::size_t i = 1; i < piece.size(); ++i) path.lineTo(piece[i].x, piece[i].y);
    }
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PathData, DotsAreLinesOfLengthZero) {
  std::string out;
  PathData path(out);
  EXPECT_TRUE(path.empty());
  path.dot(10.0, 20.0);
  path.dot(12.5, 19.0);
  path.lineTo(13.0, 19.0);
  EXPECT_FALSE(path.empty());
  EXPECT_EQ(out, "m10 20h0m2.5-1h0l.5 0");
}

// A long polyline of small steps: every point read back lies within half a tenth of a pixel of
// where it was meant to be, since each step is the difference of rounded absolute positions.
TEST(PathData, DoesNotDriftOverALongPolyline) {
  std::string out;
  PathData path(out);
  std::vector<Point> points;
  for (int i = 0; i <= 5000; ++i) {
    const double t = i * 0.0123;
    points.push_back({400.0 + 300.0 * std::cos(t) + 0.037 * i, 400.0 + 280.0 * std::sin(t)});
  }
  path.moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
  const std::vector<std::vector<Point>> read = readPath(out);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(read[0][i].x, points[i].x, 0.0501) << i;
    EXPECT_NEAR(read[0][i].y, points[i].y, 0.0501) << i;
  }
}

}  // namespace
}  // namespace skychart
