/*
 * Checks where a shower's radiant stands on a given day, worked out along straight lines between
 * its dated positions. Each case fills a fresh catalogue through addShower and hands the index it
 * returns to radiantOnDay. Showers share one list of positions, and an entry marks its own rows by
 * a first index and a count. The degrees are compared exactly, so the order of the floating-point
 * steps matters as well as the formula.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "showerid/catalogue/catalogue.hpp"

namespace showerid {
namespace {

struct Position {
  std::int16_t day;
  std::int16_t ra;
  std::int16_t dec;
};

// Appends a shower with these positions to the catalogue; returns its index.
std::int32_t addShower(Catalogue& catalogue, const std::vector<Position>& positions) {
  ShowerTable& showers = catalogue.showers;
  RadiantPositionList& list = catalogue.positions;
  showers.showerCount += 1;
  ShowerEntry& entry = showers.entries[showers.showerCount];
  // Taken before the loop raises the total, so it points at the first row about to be added.
  entry.firstPosition = list.positionTotal + 1;
  entry.positionCount = static_cast<std::int32_t>(positions.size());
  for (const Position& p : positions) {
    list.positionTotal += 1;
    list.positions[list.positionTotal] = RadiantPosition{p.day, p.ra, p.dec};
  }
  // The table counts from 1, so the new count is also the index of the shower just added.
  return showers.showerCount;
}

// Outside the listed days the nearest pair is extended: day 95 weights the ends of the 100 to 110
// pair by 1.5 and -0.5, giving 10 * 1.5 - 20 * 0.5 = 5. Where two positions share a day, the later
// entry counts and no zero span is divided by. Right ascension is treated as a plain number, so
// halfway from 350 to 10 is 180.
TEST(RadiantOnDay, InterpolatesAndExtrapolatesBetweenBracketingPositions) {
  struct Case {
    const char* name;
    std::vector<Position> positions;
    std::int32_t day;
    double ra;
    double dec;
    std::int32_t roundedRa;
    std::int32_t roundedDec;
  };
  const std::vector<Position> pair = {{100, 10, 20}, {110, 20, 25}};
  // The slope changes at day 110, which shows the pair in use: day 111 gives 12 from the later
  // pair, where the earlier one would give 11.
  const std::vector<Position> three = {{100, 0, 0}, {110, 10, 10}, {120, 30, 50}};
  const Case cases[] = {
      {"single position, before it", {{50, 123, -45}}, 10, 123.0, -45.0, 123, -45},
      {"single position, on it", {{50, 123, -45}}, 50, 123.0, -45.0, 123, -45},
      {"single position, after it", {{50, 123, -45}}, 400, 123.0, -45.0, 123, -45},
      {"midway", pair, 105, 15.0, 22.5, 15, 23},
      {"on the first position", pair, 100, 10.0, 20.0, 10, 20},
      {"on the second position", pair, 110, 20.0, 25.0, 20, 25},
      {"before the first position", pair, 95, 5.0, 17.5, 5, 18},
      {"after the last position", pair, 120, 30.0, 30.0, 30, 30},
      {"no wrap through 0 h", {{200, 350, 10}, {210, 10, 20}}, 205, 180.0, 15.0, 180, 15},
      {"extrapolated below 0", {{200, 5, 10}, {210, 25, 20}}, 190, -15.0, 0.0, -15, 0},
      {"halves away from zero, both signs", {{100, 10, -10}, {110, 15, -25}}, 105, 12.5, -17.5,
       13, -18},
      {"middle position exactly", three, 110, 10.0, 10.0, 10, 10},
      {"just after the middle position uses the later pair", three, 111, 12.0, 14.0, 12, 14},
      {"before the first of three", three, 90, -10.0, -10.0, -10, -10},
      {"after the last of three", three, 125, 40.0, 70.0, 40, 70},
      {"over the turn of the year", {{360, 100, 30}, {370, 120, 40}}, 365, 110.0, 35.0, 110, 35},
      {"first two positions on one day, before them", {{100, 10, 20}, {100, 30, 40}, {110, 50, 60}},
       95, 30.0, 40.0, 30, 40},
      {"first two positions on one day, on that day", {{100, 10, 20}, {100, 30, 40}, {110, 50, 60}},
       100, 30.0, 40.0, 30, 40},
      {"first two on one day, between the second and third",
       {{100, 10, 20}, {100, 30, 40}, {110, 50, 60}}, 105, 40.0, 50.0, 40, 50},
      {"last two positions on one day, after them", {{100, 10, 20}, {110, 20, 25}, {110, 40, 45}},
       115, 40.0, 45.0, 40, 45},
      {"only two positions, on one day", {{100, 10, 20}, {100, 30, 40}}, 120, 30.0, 40.0, 30, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto catalogue = std::make_unique<Catalogue>();
    // The tested shower therefore starts at position 3; reading from the head of the list would
    // give values near 300.
    addShower(*catalogue, {{1, 300, 80}, {2, 301, 81}});  // another shower's positions come first
    const std::int32_t shower = addShower(*catalogue, c.positions);
    const RadiantOnDay radiant = radiantOnDay(*catalogue, shower, c.day);
    EXPECT_EQ(radiant.ra, c.ra);
    EXPECT_EQ(radiant.dec, c.dec);
    EXPECT_EQ(radiant.roundedRa, c.roundedRa);
    EXPECT_EQ(radiant.roundedDec, c.roundedDec);
  }
}

// Each end is weighted by its share of the span and the two products are summed; shorter
// forms of the same interpolation differ in the last digit.
TEST(RadiantOnDay, SumsTheWeightedEnds) {
  struct Case {
    std::vector<Position> positions;
    std::int32_t day;
    double ra;
    double dec;
  };
  // In exact arithmetic the declinations would be 6, 5 and 5.8; the odd last digits come from
  // rounding the weights and products.
  const Case cases[] = {
      {{{0, 10, 7}, {6, 20, 1}}, 1, 11.666666666666668, 6.000000000000001},
      {{{0, 1, 7}, {3, 2, 1}}, 1, 1.3333333333333333, 4.999999999999999},
      {{{0, 1, 7}, {5, 2, 1}}, 1, 1.2000000000000002, 5.800000000000001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day);
    auto catalogue = std::make_unique<Catalogue>();
    const std::int32_t shower = addShower(*catalogue, c.positions);
    const RadiantOnDay radiant = radiantOnDay(*catalogue, shower, c.day);
    // A tolerance here would let the other forms of the formula pass.
    EXPECT_EQ(radiant.ra, c.ra);
    EXPECT_EQ(radiant.dec, c.dec);
  }
}

}  // namespace
}  // namespace showerid
