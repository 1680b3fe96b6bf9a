// The sky tables built into the program from data/sky/.
#include "common/skychart/detail/sky_catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace skychart {
namespace {

TEST(SkyCatalogue, HoldsTheStarsToMagnitudeFive) {
  const auto stars = catalogueStars();
  EXPECT_EQ(stars.size(), 1627u);
  // Sirius first, as in stars.csv (brightest first).
  EXPECT_DOUBLE_EQ(stars[0].ra, 101.2872);
  EXPECT_DOUBLE_EQ(stars[0].dec, -16.7161);
  EXPECT_DOUBLE_EQ(stars[0].magnitude, -1.44);
  // Starts below the first star's -1.44 so that star passes the order check; after that each star
  // is compared with the one before it.
  double previous = -2.0;
  for (const CatalogueStar& star : stars) {
    EXPECT_LE(star.magnitude, 5.0);
    // Equal magnitudes may follow one another; only a step back to a brighter star fails, such as
    // 2.1 after 2.3.
    EXPECT_GE(star.magnitude, previous);
    previous = star.magnitude;
    EXPECT_GE(star.ra, 0.0);
    EXPECT_LT(star.ra, 360.0);
    EXPECT_GE(star.dec, -90.0);
    EXPECT_LE(star.dec, 90.0);
  }
}

TEST(SkyCatalogue, HoldsTheFiguresOfAllConstellations) {
  const auto lines = constellationLines();
  // Several lines may carry the same constellation name: the set counts it once, while the point
  // total adds up over every line, repeated points included.
  std::set<std::string> names;
  std::size_t points = 0;
  for (const ConstellationLine& line : lines) {
    names.insert(std::string(line.constellation));
    EXPECT_EQ(line.constellation.size(), 3u) << line.constellation;
    // A single point would give no segment to draw.
    EXPECT_GE(line.points.size(), 2u) << line.constellation;
    points += line.points.size();
    for (const SkyPoint& p : line.points) {
      EXPECT_GE(p.ra, 0.0);
      // Exactly 360 passes here, whereas a star's right ascension must stay below it.
      EXPECT_LE(p.ra, 360.0);
      EXPECT_GE(p.dec, -90.0);
      EXPECT_LE(p.dec, 90.0);
    }
  }
  EXPECT_EQ(names.size(), 88u);  // Serpens as one
  EXPECT_EQ(points, 893u);  // the rows of constellation_lines.csv
  // The first row of constellation_lines.csv.
  EXPECT_EQ(lines[0].constellation, "And");
  EXPECT_DOUBLE_EQ(lines[0].points[0].ra, 30.9748);
  EXPECT_DOUBLE_EQ(lines[0].points[0].dec, 42.3297);
}

}  // namespace
}  // namespace skychart
