// The chart's stereographic projection: the centre, the horizon circle, the sides of the sky,
// known radii, and the points it refuses.
#include "common/skychart/stereographic_projection.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/skychart/sky_vectors.hpp"

namespace skychart {
namespace {

using charttest::direction;
using charttest::offset;

// Builds projections for several centres, projects directions made by the test helpers, and
// compares the plane points with the geometry of a stereographic map whose horizon has radius 1.
// Distance from the centre, orientation and the limit of the projection are tested apart, so a
// failure tells which of them broke. A point that cannot be projected comes back as an empty
// optional, which is why the tests assert a value before reading its coordinates.
struct Centre {
  double ra, dec;
};
// Both poles, a centre a hundredth of a degree from the pole, and right ascensions at 0 and just
// below 360 are here because east and north are hardest to define there.
constexpr Centre centres[] = {{0.0, 0.0},     {335.0, 49.9}, {359.9, -33.0}, {120.0, 89.99},
                              {200.0, -90.0}, {90.0, 90.0},  {45.0, 10.0}};

TEST(StereographicProjection, PutsTheCentreAtTheOrigin) {
  for (const Centre& c : centres) {
    SCOPED_TRACE(testing::Message() << c.ra << ", " << c.dec);
    const StereographicProjection projection = projectionCentredOn(c.ra, c.dec);
    const std::optional<PlanePoint> point = project(projection, direction(c.ra, c.dec));
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 0.0, 1e-12);
    EXPECT_NEAR(point->y, 0.0, 1e-12);
  }
}

TEST(StereographicProjection, PutsPointsNinetyDegreesAwayOnTheHorizonCircle) {
  for (const Centre& c : centres) {
    const StereographicProjection projection = projectionCentredOn(c.ra, c.dec);
    // Sixteen directions round each centre, so an error confined to one axis or quadrant still
    // shows.
    for (double angle = 0.0; angle < 360.0; angle += 22.5) {
      SCOPED_TRACE(testing::Message() << c.ra << ", " << c.dec << " angle " << angle);
      const std::optional<PlanePoint> point =
          project(projection, offset(direction(c.ra, c.dec), angle, 90.0));
      ASSERT_TRUE(point);
      // At 90 degrees the radius is tan 45 degrees, which is 1 in every direction.
      EXPECT_NEAR(std::hypot(point->x, point->y), 1.0, 1e-9);
    }
  }
}

// The radius grows as tan(c / 2) / tan(45 degrees) with the distance c from the centre.
TEST(StereographicProjection, RadiusIsTheTangentOfHalfTheDistance) {
  struct Case {
    double distance, radius;
  } const cases[] = {
      {0.0, 0.0},  {10.0, 0.0874886635}, {30.0, 0.2679491924}, {60.0, 0.5773502692},
      {90.0, 1.0}, {110.0, 1.4281480067}, {119.0, 1.6976631193},
  };
  // One centre and one direction are enough here, since only the distance varies: 60 degrees, for
  // example, must give tan 30 degrees, about 0.57735.
  const StereographicProjection projection = projectionCentredOn(335.0, 49.9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const std::optional<PlanePoint> point =
        project(projection, offset(direction(335.0, 49.9), 30.0, c.distance));
    ASSERT_TRUE(point);
    EXPECT_NEAR(std::hypot(point->x, point->y), c.radius, 1e-8);
  }
}

// North up, east to the left, as the sky is seen from below; at 0h and across it alike.
TEST(StereographicProjection, HasNorthUpAndEastToTheLeft) {
  // Points east or west at the centre's own declination do not have y = 0 away from the equator. A
  // parallel curves towards its pole, so at declination 49.9 they land above the centre and at -40
  // below it.
  struct Case {
    const char* name;
    double centreRa, centreDec;
    double ra, dec;          // the point
    int xSign, ySign;        // of its chart coordinates (0: zero)
  } const cases[] = {
      {"north", 335.0, 49.9, 335.0, 60.0, 0, +1},
      {"south", 335.0, 49.9, 335.0, 20.0, 0, -1},
      {"east: greater right ascension", 335.0, 49.9, 345.0, 49.9, -1, +1},
      {"west: smaller right ascension", 335.0, 49.9, 325.0, 49.9, +1, +1},
      {"east across 0h", 359.5, 0.0, 0.5, 0.0, -1, 0},
      {"west across 0h", 0.5, 0.0, 359.5, 0.0, +1, 0},
      {"southern sky, north", 100.0, -40.0, 100.0, -30.0, 0, +1},
      {"southern sky, east", 100.0, -40.0, 110.0, -40.0, -1, -1},
      {"centre at the pole: the meridian of 0h down", 0.0, 90.0, 0.0, 60.0, 0, -1},
      {"centre at the pole: 6h to the left", 0.0, 90.0, 90.0, 60.0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PlanePoint> point =
        project(projectionCentredOn(c.centreRa, c.centreDec), direction(c.ra, c.dec));
    ASSERT_TRUE(point);
    // Values below 1e-9 count as zero, because a coordinate that vanishes on paper may keep a
    // trace of rounding.
    const auto sign = [](double v) { return std::fabs(v) < 1e-9 ? 0 : v > 0.0 ? 1 : -1; };
    EXPECT_EQ(sign(point->x), c.xSign) << point->x;
    EXPECT_EQ(sign(point->y), c.ySign) << point->y;
  }
}

// The horizon points of the compass: N up, E left, S down, W right.
TEST(StereographicProjection, PutsTheCompassPointsOnTheAxes) {
  const StereographicProjection projection = projectionCentredOn(335.0, 49.9);
  const sphere::Vector3 zenith = direction(335.0, 49.9);
  struct Case {
    double angle;  // position angle at the zenith: 0 towards the pole, 90 east
    double x, y;
  } const cases[] = {{0.0, 0.0, 1.0}, {90.0, -1.0, 0.0}, {180.0, 0.0, -1.0}, {270.0, 1.0, 0.0}};
  // The x values are the negated sines of the position angle: 90 degrees, east, must give -1, as
  // the sky is seen from below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const std::optional<PlanePoint> point = project(projection, offset(zenith, c.angle, 90.0));
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, c.x, 1e-9);
    EXPECT_NEAR(point->y, c.y, 1e-9);
  }
}

TEST(StereographicProjection, RefusesPointsBeyondItsLimit) {
  const StereographicProjection projection = projectionCentredOn(335.0, 49.9);
  const sphere::Vector3 zenith = direction(335.0, 49.9);
  struct Case {
    double distance;
    // The distances 119.9 and 120.1 bracket the limit closely, so moving it by more than a tenth
    // of a degree fails a case.
    bool projected;
  } const cases[] = {{110.0, true}, {119.9, true}, {120.1, false}, {150.0, false},
                     {179.9, false}, {180.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const std::optional<PlanePoint> point = project(projection, offset(zenith, 200.0, c.distance));
    EXPECT_EQ(point.has_value(), c.projected);
    // Only accepted points have a radius to check; the farthest, at 119.9 degrees, gives tan 59.95
    // degrees, about 1.729.
    if (point) {
      EXPECT_LT(std::hypot(point->x, point->y), 1.74);  // tan 60 degrees
    }
  }
  // Negating the zenith gives its opposite point without the rounding that offset brings in at 180
  // degrees. The projection has no image there, so the result must be empty.
  EXPECT_FALSE(project(projection, {-zenith[0], -zenith[1], -zenith[2]}));
}

}  // namespace
}  // namespace skychart
