// The chart centre's right ascension: the local sidereal time halfway through the night's
// meteors, taken forward from the first to the last.
#include "common/skychart/chart_centre.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "showerid/report/sidereal_time.hpp"

namespace skychart {
namespace {

TEST(MiddleSiderealTime, TableOfNights) {
  struct Case {
    const char* name;
    double first, last;  // degrees
    double expected;     // degrees, 0 to 360
  } const cases[] = {
      {"plain evening", 10.0, 20.0, 15.0},
      {"one meteor", 300.0, 300.0, 300.0},
      {"at zero", 0.0, 0.0, 0.0},
      {"over 0h sidereal", 350.0, 10.0, 0.0},
      {"over 0h sidereal, middle after it", 340.0, 30.0, 5.0},
      {"over 0h sidereal, middle before it", 300.0, 20.0, 340.0},
      {"two degrees around 0h", 359.0, 1.0, 0.0},
      {"360 itself is 0h", 360.0, 360.0, 0.0},
      {"from 360", 360.0, 10.0, 5.0},
      {"to 360", 350.0, 360.0, 355.0},
      {"both beyond a turn", 370.0, 380.0, 15.0},
      {"both below zero", -100.0, -80.0, 270.0},
      {"from below zero over 0h", -20.0, 20.0, 0.0},
      {"zero-hour values up to 460 degrees", 455.0, 470.0, 102.5},
      // The last meteor earlier in sidereal time than the first: the night ran almost a whole
      // turn forward, never backward.
      {"last before first", 20.0, 10.0, 195.0},
      {"a whole turn apart is no time", 10.0, 370.0, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double middle = middleSiderealTime(c.first, c.last);
    EXPECT_NEAR(middle, c.expected, 1e-9);
    EXPECT_GE(middle, 0.0);
    EXPECT_LT(middle, 360.0);
  }
}

TEST(MiddleSiderealTime, NightOverMidnightUt) {
  // A watch from 22:00 to 02:00 UT: the report writes the morning's times without a change of
  // date, and showerid's sidereal times run on through midnight, so the middle is the sidereal
  // time of 0h UT of the morning date, whatever the evening's sidereal time.
  for (const double zeroHour : {-95.0, 0.0, 123.4, 300.0, 359.5, 455.0}) {
    SCOPED_TRACE(zeroHour);
    const double first = showerid::meteorSiderealTime(22 * 3600, zeroHour);
    const double last = showerid::meteorSiderealTime(2 * 3600, zeroHour);
    const double midnight = std::fmod(showerid::meteorSiderealTime(0, zeroHour), 360.0);
    EXPECT_NEAR(middleSiderealTime(first, last), midnight, 1e-9);
    // And the night of 20:00 to 23:00 keeps its middle at 21:30.
    EXPECT_NEAR(middleSiderealTime(showerid::meteorSiderealTime(20 * 3600, zeroHour),
                                   showerid::meteorSiderealTime(23 * 3600, zeroHour)),
                std::fmod(showerid::meteorSiderealTime(21 * 3600 + 1800, zeroHour), 360.0),
                1e-9);
  }
}

}  // namespace
}  // namespace skychart
