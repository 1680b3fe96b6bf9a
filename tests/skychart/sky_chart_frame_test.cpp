// Polylines on the chart: projected to pixels, and broken where a point lies beyond the
// projection's limit, so that no line runs to huge coordinates through the sky opposite the
// zenith.
#include "common/skychart/sky_chart_frame.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/skychart/great_circle_arc.hpp"
#include "tests/skychart/path_reader.hpp"
#include "tests/skychart/sky_vectors.hpp"

namespace skychart {
namespace {

using charttest::direction;
using charttest::offset;

// Sends directions through one shared constant frame, with the zenith at pixel (460, 500) and the
// horizon 300 pixels from it. Single directions go through toPixels and are judged by their
// distance from the centre and their side of it. Arcs become points, then path text, which
// readPath turns back into pieces to be counted and measured.
const SkyChartFrame frame = skyChartFrame(335.0, 49.9, {460.0, 500.0}, 300.0);

TEST(SkyChartFrame, MapsTheHorizonAndTheSkyEdgeToTheirRadii) {
  // A direction c degrees from the zenith lands 300 tan(c / 2) pixels out: 300 at 90 degrees,
  // about 428.4 at the sky edge of 110.
  EXPECT_NEAR(frame.skyRadius, 300.0 * std::tan(55.0 * M_PI / 180.0), 1e-6);
  const sphere::Vector3 zenith = direction(335.0, 49.9);
  struct Case {
    double angle, distance, radius;
  } const cases[] = {{0.0, 0.0, 0.0}, {0.0, 90.0, 300.0}, {90.0, 90.0, 300.0},
                     {200.0, skyRadiusDegrees, 300.0 * std::tan(55.0 * M_PI / 180.0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const std::optional<PixelPoint> p = toPixels(frame, offset(zenith, c.angle, c.distance));
    ASSERT_TRUE(p);
    EXPECT_NEAR(std::hypot(p->x - 460.0, p->y - 500.0), c.radius, 1e-6);
  }
  // North up (smaller y in SVG), east to the left.
  EXPECT_LT(toPixels(frame, offset(zenith, 0.0, 30.0))->y, 500.0);
  EXPECT_LT(toPixels(frame, offset(zenith, 90.0, 30.0))->x, 460.0);
}

TEST(SkyChartFrame, BreaksPolylinesWhereThePointsCannotBeProjected) {
  const sphere::Vector3 zenith = direction(335.0, 49.9);
  // Ends 100 degrees north and south of the zenith are 160 degrees apart the short way, which
  // passes opposite the zenith, so that arc leaves the limit and returns as a second piece.
  struct Case {
    const char* name;
    sphere::Vector3 from, to;
    std::size_t pieces;
  } const cases[] = {
      {"inside the sky", offset(zenith, 10.0, 20.0), offset(zenith, 100.0, 60.0), 1},
      {"through the sky opposite the zenith", offset(zenith, 0.0, 100.0),
       offset(zenith, 180.0, 100.0), 2},
      {"out beyond the limit", offset(zenith, 45.0, 60.0), offset(zenith, 45.0, 170.0), 1},
      {"wholly beyond the limit", offset(zenith, 10.0, 130.0), offset(zenith, 80.0, 150.0), 0},
  };
  const double limit = 300.0 * std::tan(projectionLimitDegrees / 2.0 * M_PI / 180.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<sphere::Vector3> points;
    appendGreatCircleArc(c.from, c.to, points);
    std::string d;
    PathData path(d);
    appendSkyPolyline(path, frame, points);
    const auto pieces = charttest::readPath(d);
    EXPECT_EQ(pieces.size(), c.pieces) << d;
    // Path text is rounded to tenths, moving a point by up to 0.05 on each axis, about 0.07 in
    // all; the extra 0.1 covers that.
    for (const auto& piece : pieces)
      for (const charttest::Point& p : piece)
        EXPECT_LE(std::hypot(p.x - 460.0, p.y - 500.0), limit + 0.1);
  }
}

}  // namespace
}  // namespace skychart
