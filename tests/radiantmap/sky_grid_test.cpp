// The HEALPix grid against cell centres worked out from the pixelisation's own formulae (Gorski
// et al. 2005, ApJ 622, 759: in the RING numbering, the polar ring i of N_side holds 4i cells at
// z = 1 - i^2 / (3 N_side^2), phi = (j - 1/2) pi / (2i); the equator's rings hold 4 N_side cells).
#include "radiantmap/grid/sky_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace radiantmap {
namespace {

sphere::Vector3 direction(double ra, double dec) {
  return sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
}

struct CentreCase {
  std::int32_t nside;
  std::int32_t cell;
  double ra, dec;  // degrees
};

TEST(SkyGridTest, CellCentresAreThoseOfTheRingNumbering) {
  const double polarDec1 = std::asin(2.0 / 3.0) / sphere::radiansPerDegree;         // 41.8103
  const double firstRing64 = std::asin(1.0 - 1.0 / (3.0 * 64 * 64)) / sphere::radiansPerDegree;
  const double secondRing64 = std::asin(1.0 - 4.0 / (3.0 * 64 * 64)) / sphere::radiansPerDegree;
  const CentreCase cases[] = {
      {1, 0, 45.0, polarDec1},      {1, 3, 315.0, polarDec1},   {1, 4, 0.0, 0.0},
      {1, 6, 180.0, 0.0},           {1, 8, 45.0, -polarDec1},   {1, 11, 315.0, -polarDec1},
      {64, 0, 45.0, firstRing64},   {64, 3, 315.0, firstRing64}, {64, 4, 22.5, secondRing64},
      {64, 11, 337.5, secondRing64}, {64, 49151, 315.0, -firstRing64},
  };
  for (const CentreCase& c : cases) {
    const SkyGrid grid(c.nside);
    EXPECT_NEAR(grid.ra(c.cell), c.ra, 1e-8) << "nside " << c.nside << " cell " << c.cell;
    EXPECT_NEAR(grid.dec(c.cell), c.dec, 1e-8) << "nside " << c.nside << " cell " << c.cell;
    EXPECT_LT(sphere::angleBetween(grid.centre(c.cell), direction(c.ra, c.dec)), 1e-7);
  }
}

TEST(SkyGridTest, CellCountsAreTwelveTimesNsideSquared) {
  for (const std::int32_t nside : {1, 32, 64, 128})
    EXPECT_EQ(SkyGrid(nside).cellCount(), 12 * nside * nside);
}

TEST(SkyGridTest, EveryCentreLiesInItsOwnCellAndDirectionsFindTheirCells) {
  const SkyGrid grid(64);
  for (std::int32_t cell = 0; cell < grid.cellCount(); cell += 97)
    EXPECT_EQ(grid.cellOf(grid.centre(cell)), cell);
  // Near the poles the first and last rings' four cells split the right ascensions into
  // quarters: 10 degrees lies in the first of them.
  EXPECT_EQ(grid.cellOf(direction(10.0, 89.9)), 0);
  EXPECT_EQ(grid.cellOf(direction(100.0, 89.9)), 1);
  EXPECT_EQ(grid.cellOf(direction(10.0, -89.9)), grid.cellCount() - 4);
  EXPECT_EQ(grid.cellOf(direction(280.0, -89.9)), grid.cellCount() - 1);
  // Elsewhere a direction's cell has the nearest centre, up to half a cell.
  const std::int32_t cell = grid.cellOf(direction(123.4, -45.6));
  for (std::int32_t other = 0; other < grid.cellCount(); other += 1)
    EXPECT_LE(sphere::angleBetween(grid.centre(cell), direction(123.4, -45.6)),
              sphere::angleBetween(grid.centre(other), direction(123.4, -45.6)) + 0.5)
        << other;
}

TEST(SkyGridTest, CellsWithinARadiusAreExactlyThoseWhoseCentresLieWithinIt) {
  const SkyGrid grid(64);
  for (const sphere::Vector3& at : {direction(0.0, 90.0), direction(46.0, 57.6),
                                    direction(359.9, -1.0), direction(180.0, -89.0)}) {
    std::vector<std::int32_t> cells;
    grid.appendCellsWithin(at, 4.0, cells);
    std::vector<std::int32_t> expected;
    for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell)
      if (sphere::angleBetween(at, grid.centre(cell)) <= 4.0) expected.push_back(cell);
    EXPECT_EQ(cells, expected);
    // 4 degrees around: 50.3 square degrees of cells of 0.839 each.
    EXPECT_NEAR(static_cast<double>(cells.size()), 60.0, 8.0);
  }
}

TEST(SkyGridTest, NeighbourhoodsHoldEachCellAndTheirCentresWithinTheRadius) {
  const SkyGrid grid(32);
  const CellNeighbourhoods near = cellNeighbourhoods(grid, 5.0);
  ASSERT_EQ(near.starts.size(), static_cast<std::size_t>(grid.cellCount()) + 1);
  for (std::int32_t cell = 0; cell < grid.cellCount(); cell += 31) {
    const auto members = near.of(cell);
    EXPECT_NE(std::find(members.begin(), members.end(), cell), members.end());
    for (const std::int32_t other : members)
      EXPECT_LE(sphere::angleBetween(grid.centre(cell), grid.centre(other)), 5.0);
  }
}

// The places of the sums: every cell one place of its own; the cells of four places in a row
// from a multiple of four are a block of two by two cells (HEALPix's nested numbering), so that
// votes into nearby cells fall into nearby memory; and the north pole's four cells (ring 0)
// end the first block of each of the four northern base cells.
TEST(SkyGridTest, SumPlacesNumberTheCellsInBlocksOfNeighbours) {
  for (const std::int32_t nside : {1, 2, 32, 64}) {
    const SkyGrid grid(nside);
    const auto cells = static_cast<std::size_t>(grid.cellCount());
    std::vector<std::int32_t> cellAt(cells, -1);
    for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell) {
      const std::int32_t place = grid.sumPlaces()[cell];
      ASSERT_GE(place, 0);
      ASSERT_LT(place, grid.cellCount());
      EXPECT_EQ(cellAt[static_cast<std::size_t>(place)], -1) << "place " << place << " twice";
      cellAt[static_cast<std::size_t>(place)] = cell;
    }
    if (nside == 1) continue;
    // Two cells of a block lie at most about two cell widths apart.
    const double width = std::sqrt(41252.96 / static_cast<double>(cells));  // degrees
    for (std::size_t block = 0; block < cells; block += 4)
      for (std::size_t a = block; a < block + 4; ++a)
        for (std::size_t b = a + 1; b < block + 4; ++b)
          EXPECT_LT(sphere::angleBetween(grid.centre(cellAt[a]), grid.centre(cellAt[b])), 2.5 * width)
              << "nside " << nside << " places " << a << " and " << b;
    const auto perBase = static_cast<std::int32_t>(cells / 12);
    for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(grid.sumPlaces()[k], k * perBase + perBase - 1);
  }
}

TEST(SkyGridTest, CornersSurroundTheCentre) {
  const SkyGrid grid(64);
  std::vector<sphere::Vector3> corners;
  grid.appendCorners(1000, corners);
  ASSERT_EQ(corners.size(), 4u);
  for (const sphere::Vector3& corner : corners) {
    const double distance = sphere::angleBetween(corner, grid.centre(1000));
    EXPECT_GT(distance, 0.3);
    EXPECT_LT(distance, 1.2);
  }
}

}  // namespace
}  // namespace radiantmap
