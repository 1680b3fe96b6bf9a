// The circle of a radiant's association radius: every point at the radius, closed, a degree at
// most between neighbours, wherever the radiant stands.
#include "common/skychart/small_circle.hpp"

#include <gtest/gtest.h>

#include "common/skychart/great_circle_arc.hpp"
#include "tests/skychart/sky_vectors.hpp"

namespace skychart {
namespace {

using charttest::direction;

TEST(SmallCircle, IsAClosedRingAtTheRadius) {
  struct Case {
    double ra, dec, radius;
  } const cases[] = {{46.0, 57.5, 20.0}, {321.0, -5.0, 30.0}, {351.0, -12.0, 14.0},
                     {0.0, 90.0, 14.0},  {180.0, -90.0, 20.0}, {359.9, 0.0, 30.0}, {10.0, 10.0, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ra << " " << c.dec << " " << c.radius);
    const sphere::Vector3 centre = direction(c.ra, c.dec);
    std::vector<sphere::Vector3> ring;
    appendSmallCircle(centre, c.radius, ring);
    ASSERT_GE(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    double walked = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      EXPECT_NEAR(sphere::angleBetween(centre, ring[i]), c.radius, 1e-6) << i;
      if (i == 0) continue;
      const double step = sphere::angleBetween(ring[i - 1], ring[i]);
      EXPECT_LE(step, arcStepDegrees + 1e-9);
      walked += step;
    }
    // Once round: the length of the ring, 360 sin(radius) degrees, the chords a little shorter.
    const double length = 360.0 * std::sin(c.radius * sphere::radiansPerDegree);
    EXPECT_LT(walked, length);
    EXPECT_GT(walked, length * 0.998);
  }
}

}  // namespace
}  // namespace skychart
