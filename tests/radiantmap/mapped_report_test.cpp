// The reports as radiantmap keeps them: showerid's walk, the meteors that can be traced back,
// and the solar longitude of each against values worked out independently.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>
#include <sstream>

#include "radiantmap/input/mapped_report.hpp"
#include "tests/radiantmap/map_fixture.hpp"

namespace radiantmap {
namespace {

std::string demoReport() {
  std::ifstream in(std::string(METEOR_SOURCE_DIR) + "/examples/report.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The Sun's apparent longitude on the mean ecliptic and equinox of J2000.0 from the low-precision
// series of Meeus (Astronomical Algorithms, 2nd ed., ch. 25; about 0.01 degrees): the true
// longitude of the date, less the precession since J2000.0 (0.01397 degrees a year) and the
// aberration (0.00569 degrees).
double meeusSolarLongitude(double julianDateTt) {
  const double t = (julianDateTt - 2451545.0) / 36525.0;
  const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * M_PI / 180.0;
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                   (0.019993 - 0.000101 * t) * std::sin(2.0 * m) + 0.000289 * std::sin(3.0 * m);
  const double longitude = l0 + c - 0.01397 * (t * 100.0) - 0.00569;
  return std::fmod(std::fmod(longitude, 360.0) + 360.0, 360.0);
}

struct LongitudeCase {
  std::int32_t eveningDay;   // the evening date, days from 2000 January 1
  std::int32_t timeSeconds;  // as the report writes it
  double julianDateUtc;      // the meteor's instant
  double ttMinusUtc;         // seconds
};

TEST(MeteorSolarLongitudeTest, AgreesWithMeeusAndTakesMorningTimesToTheNextDay) {
  const LongitudeCase cases[] = {
      // 1995 August 12/13, 21:42:10 UT on the evening date and 01:05:09 UT the next morning.
      {-1603, 78130, 2449941.5 + 78130.0 / 86400.0, 61.184},
      {-1603, 3909, 2449942.5 + 3909.0 / 86400.0, 61.184},
      // 2023 August 12/13 at 02:00 UT, the night of the Perseid maximum.
      {8624, 7200, 2460169.5 + 7200.0 / 86400.0, 69.184},
      // 2023 December 13/14, 20:00 UT.
      {8747, 72000, 2460291.5 + 72000.0 / 86400.0, 69.184},
  };
  for (const LongitudeCase& c : cases) {
    const double longitude = meteorSolarLongitude(c.eveningDay, c.timeSeconds);
    EXPECT_NEAR(longitude, meeusSolarLongitude(c.julianDateUtc + c.ttMinusUtc / 86400.0), 0.01)
        << c.julianDateUtc;
  }
  // The morning's longitude is a day's motion of the Sun (0.96 degrees in August) after the
  // evening's at the same time of day.
  EXPECT_NEAR(meteorSolarLongitude(8624, 7200) - meteorSolarLongitude(8623, 7200),
              0.96, 0.01);
}

TEST(MapWalkTest, TheDemoNightsAndTheMeteorsThatCanBeTracedBack) {
  const MappedReport report = testing::mappedReportOf(demoReport());
  ASSERT_EQ(report.nights.size(), 4u);
  const std::int32_t traced[] = {2, 10, 8, 2};
  for (std::size_t n = 0; n < 4; ++n) {
    const MappedNight& night = report.nights[n];
    EXPECT_EQ(night.ordinal, static_cast<std::int32_t>(n) + 1);
    EXPECT_EQ(night.endMeteor - night.firstMeteor, traced[n]) << "night " << n + 1;
  }
  const MappedNight& perseids = report.nights[1];
  EXPECT_EQ(perseids.label, "1995 08 12 13 PER-95");
  EXPECT_EQ(perseids.eveningDate, "1995-08-12");
  ASSERT_TRUE(perseids.position.has_value());
  EXPECT_NEAR(perseids.position->latitude, 49.91, 0.01);
  EXPECT_EQ(perseids.faultyLines, 4);
  EXPECT_EQ(perseids.checkedMeteors, 12);
  ASSERT_FALSE(perseids.radiants.empty());
  EXPECT_EQ(perseids.radiants[2].code, "PER");
  // Meteor 9 is below the horizon and meteor 10 stationary: neither is kept.
  std::vector<std::int32_t> numbers;
  for (std::int32_t i = perseids.firstMeteor; i < perseids.endMeteor; ++i)
    numbers.push_back(report.meteors[static_cast<std::size_t>(i)].meteorNumber);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 11, 16}));
  // A speed written as a number weighs; a letter does not.
  const MappedMeteor& first = report.meteors[static_cast<std::size_t>(perseids.firstMeteor)];
  EXPECT_EQ(first.speed, 0.0);
  EXPECT_EQ(report.meteors[static_cast<std::size_t>(perseids.firstMeteor) + 3].speed, 45.0);
  EXPECT_NEAR(first.solarLongitude, 139.6, 0.2);
  EXPECT_NEAR(first.trail.trailLength, 12.0, 0.05);
}

TEST(MapWalkTest, ANightWithAFaultyDateHasNoSolarLongitude) {
  const std::string report =
      "====================\n"
      "1995 13 12 13 bad date\n"
      "Site N495436 E144652\n"
      "--------------------\n"
      "  1 214210 2.0 8   14.45 43.77  4.42 34.61 \n"
      "====================\n";
  const MappedReport mapped = testing::mappedReportOf(report);
  ASSERT_EQ(mapped.nights.size(), 1u);
  EXPECT_EQ(mapped.nights[0].eveningDate, "");
  ASSERT_EQ(mapped.meteors.size(), 1u);
  EXPECT_TRUE(std::isnan(mapped.meteors[0].solarLongitude));
  EXPECT_EQ(mapped.meteors[0].speed, 8.0);
}

// The demo's second night: its Perseids come out near the catalogue's radiant of the night.
TEST(DemoTest, ThePerseidsOfTheSecondNightComeOutNearTheirRadiant) {
  MapSettings settings;
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  const testing::MapRun run = testing::runMaps(demoReport(), settings, MapChoice::Nights);
  ASSERT_EQ(run.maps.size(), 4u);
  const RadiantMap& night = run.maps[1];
  EXPECT_EQ(night.name, "night-002");
  ASSERT_FALSE(night.peaks.empty());
  EXPECT_EQ(night.peaks[0].shower, "PER");
  EXPECT_LT(night.peaks[0].showerDistance, 3.0);
  EXPECT_LE(night.peaks[0].pValue, 0.05);
  EXPECT_NEAR(night.referenceLongitude, 139.8, 0.2);
}

}  // namespace
}  // namespace radiantmap
