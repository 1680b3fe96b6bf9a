// Step 5 and 6: every map scored against the K others, the floor of the background, the
// whole-sky maxima and p; and the same bytes whatever the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "radiantmap/statistics/map_scores.hpp"
#include "radiantmap/statistics/map_peaks.hpp"
#include "radiantmap/output/radiant_chart.hpp"
#include "radiantmap/output/radiants_table.hpp"
#include "tests/radiantmap/map_fixture.hpp"
#include "tests/radiantmap/meteor_simulator.hpp"

namespace radiantmap {
namespace {

// The mean and standard deviation (dividing by K) of the K values other than j, directly.
double bruteForceZ(const std::vector<double>& a, std::size_t j) {
  // All values but a[j] count, so K is one less than the size. For {5, 1, 2, 3, 2} and j = 0 the
  // others have mean 2 and variance 2/4, which gives z = 3 / 0.707 = 4.24.
  const double k = static_cast<double>(a.size() - 1);
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i != j) sum += a[i];
  const double mu = sum / k;
  double squares = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i != j) squares += (a[i] - mu) * (a[i] - mu);
  const double s = std::sqrt(squares / k);
  // Others that all agree have no spread to measure by; the score is then 0 instead of a division
  // by zero.
  return s == 0.0 ? 0.0 : (a[j] - mu) / s;
}

// The mean of each case lies well above the floor of 0.03, so the floor does not touch these
// scores. The third case has no spread at all, and in the last one map 0 stands far out, with a
// score near 275.
TEST(ScoreAgainstOthersTest, EachMapIsScoredAgainstTheOthers) {
  const std::vector<std::vector<double>> cases = {
      {5.0, 1.0, 2.0, 3.0, 2.0},
      {0.1, 0.2, 0.05, 0.3, 0.0, 0.15},
      {1.0, 1.0, 1.0, 1.0},
      {3.5, 0.04, 0.05, 0.06, 0.02, 0.03, 0.04, 0.05, 0.06, 0.05},
  };
  for (const std::vector<double>& a : cases) {
    std::vector<double> z(a.size());
    // The call writes one score for each map into z, which must already have the size of a, and
    // returns the mean over all maps, the scored one included.
    const double background = scoreAgainstOthers(a, backgroundFloor, z);
    double mean = 0.0;
    for (const double v : a) mean += v;
    EXPECT_NEAR(background, mean / static_cast<double>(a.size()), 1e-12);
    // The tolerance grows with the score, since a small spread in the divisor magnifies rounding
    // errors along with the score itself.
    for (std::size_t j = 0; j < a.size(); ++j)
      EXPECT_NEAR(z[j], bruteForceZ(a, j), 1e-9 * (1.0 + std::fabs(z[j]))) << j;
  }
}

TEST(ScoreAgainstOthersTest, NoScoreBelowTheFloorOrWhereTheOthersAgree) {
  std::vector<double> z(4);
  // The mean of all, 0.0275, lies below 0.03 meteors: no cell scores, however they differ.
  scoreAgainstOthers(std::vector<double>{0.11, 0.0, 0.0, 0.0}, backgroundFloor, z);
  EXPECT_EQ(z, std::vector<double>(4, 0.0));
  // Above the floor: map 0 alone differs; the others agree, so their spread is 0 and map 0 has
  // no score, while each other map is scored against a spread that map 0 makes.
  scoreAgainstOthers(std::vector<double>{0.6, 0.1, 0.1, 0.1}, backgroundFloor, z);
  // Compared with a plain 0.0 and not with bruteForceZ: in doubles (0.1 + 0.1 + 0.1) / 3 comes out
  // just above 0.1, which would leave that function a tiny spread and a huge score.
  EXPECT_EQ(z[0], 0.0);
  EXPECT_NEAR(z[1], bruteForceZ({0.6, 0.1, 0.1, 0.1}, 1), 1e-9);
  // The others of map 1 are 0.6, 0.1 and 0.1, with mean 0.267 and spread 0.236, so its score is
  // about -0.71.
  EXPECT_LT(z[1], 0.0);
}

// p = (1 + the number of maxima >= z) / (K + 1), so it is never 0. Ties count: for 3.0 the maxima
// 3.0, 3.0 and 7.0 reach it, giving 4/6.
TEST(PeakPValueTest, CountsTheNullMapsThatReachTheScoreAnywhere) {
  const std::vector<double> maxima{1.0, 2.5, 3.0, 3.0, 7.0};
  EXPECT_DOUBLE_EQ(peakPValue(maxima, 8.0), 1.0 / 6.0);
  EXPECT_DOUBLE_EQ(peakPValue(maxima, 7.0), 2.0 / 6.0);
  EXPECT_DOUBLE_EQ(peakPValue(maxima, 3.0), 4.0 / 6.0);
  EXPECT_DOUBLE_EQ(peakPValue(maxima, 0.5), 1.0);
  // The outer index is the velocity, the inner one the null map. The maximum is taken over the
  // velocities for each null map: max(1, 4), max(5, 1), max(2, 2.5).
  const std::vector<std::vector<double>> byVelocity{{1.0, 5.0, 2.0}, {4.0, 1.0, 2.5}};
  EXPECT_EQ(wholeSkyMaxima(byVelocity), (std::vector<double>{4.0, 5.0, 2.5}));
}

TEST(ListPeaksTest, FallingScoresFirstNeighboursWithinTwiceTheRadiusDroppedThenAlpha) {
  const SkyGrid grid(64);
  MapSettings settings;
  settings.velocities = {30.0, 40.0};
  settings.peakRadius = 4.0;
  settings.alpha = 0.25;
  // The position is the centre of the cell that holds the given direction, so the distances
  // between candidates differ slightly from those of the coordinates written here.
  auto candidate = [&](std::int32_t velocity, double ra, double dec, double z) {
    PeakCandidate c;
    c.velocityIndex = velocity;
    c.cell = grid.cellOf(sphere::unitVector(ra * sphere::radiansPerDegree,
                                            dec * sphere::radiansPerDegree));
    c.z = z;
    c.position = grid.centre(c.cell);
    return c;
  };
  // Null maxima 1 .. 7: p = (1 + #(T >= z)) / 8.
  const std::vector<double> maxima{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
  // The candidate with z 8.0 has p 1/8, as good as the first one's. It is dropped for its nearness
  // alone, and its other velocity does not save it.
  const std::vector<MapPeak> peaks = listPeaks(
      {candidate(0, 46.0, 58.0, 9.0), candidate(1, 50.0, 60.0, 8.0),  // 2.7 deg apart: dropped
       candidate(1, 112.0, 33.0, 6.5), candidate(0, 200.0, -10.0, 3.5),
       candidate(0, 120.0, 30.0, 6.0)},  // 5.5 deg from the third: within 8, dropped
      maxima, grid, settings);
  ASSERT_EQ(peaks.size(), 2u);  // z 3.5 has p 5/8 > 0.25
  EXPECT_EQ(peaks[0].number, 1);
  EXPECT_DOUBLE_EQ(peaks[0].z, 9.0);
  EXPECT_DOUBLE_EQ(peaks[0].pValue, 1.0 / 8.0);
  EXPECT_EQ(peaks[0].velocity, 30.0);
  EXPECT_EQ(peaks[1].number, 2);
  EXPECT_DOUBLE_EQ(peaks[1].z, 6.5);
  // Only the maximum 7.0 reaches 6.5, so p equals alpha exactly and the peak is still listed: the
  // bound is inclusive.
  EXPECT_DOUBLE_EQ(peaks[1].pValue, 2.0 / 8.0);
  EXPECT_EQ(peaks[1].velocity, 40.0);
}

TEST(MatchRadiantsTest, TheNearestRadiantWithinTwiceThePeakRadius) {
  auto mark = [](std::string code, double ra, double dec) {
    showerid::ChartedRadiant m;
    m.code = std::move(code);
    m.ra = ra;
    m.dec = dec;
    m.direction = sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
    return m;
  };
  // The first peak has both PER (1.1 degrees) and KCG (about 3) within the limit of 2 * 4 = 8
  // degrees. KCG stands first in the list below, so taking the first radiant within reach would
  // give the wrong name.
  const showerid::ChartedRadiant per = mark("PER", 46.0, 58.0), kcg = mark("KCG", 48.0, 54.0),
                         cap = mark("CAP", 300.0, -10.0);
  std::vector<MapPeak> peaks(3);
  peaks[0].direction = sphere::unitVector(47.0 * sphere::radiansPerDegree, 57.0 * sphere::radiansPerDegree);
  peaks[1].direction = sphere::unitVector(300.0 * sphere::radiansPerDegree, -1.5 * sphere::radiansPerDegree);
  peaks[2].direction = sphere::unitVector(300.0 * sphere::radiansPerDegree, -2.5 * sphere::radiansPerDegree);
  // The list holds pointers to the local marks, which must live until matchRadiants has returned.
  const std::vector<const showerid::ChartedRadiant*> radiants{&kcg, &per, &cap};
  matchRadiants(peaks, radiants, 4.0);
  EXPECT_EQ(peaks[0].shower, "PER");
  EXPECT_NEAR(peaks[0].showerDistance, 1.13, 0.01);
  EXPECT_EQ(peaks[1].shower, "");   // 8.5 degrees from CAP
  EXPECT_EQ(peaks[2].shower, "CAP");  // 7.5
  EXPECT_NEAR(peaks[2].showerDistance, 7.5, 1e-6);
}

TEST(MedianSolarLongitudeTest, TheMiddleLongitudeAlsoAcrossZero) {
  std::vector<MappedMeteor> meteors(4);
  const double longitudes[] = {359.0, 1.0, 358.0, 2.5};
  for (std::size_t i = 0; i < 4; ++i) meteors[i].solarLongitude = longitudes[i];
  // Unwrapped around zero the longitudes are 358, 359, 361 and 362.5. The middle two average 360,
  // which must come back as 0 and not as 360.
  EXPECT_NEAR(medianSolarLongitude(meteors, 0, 4), 0.0, 1e-9);
  // The last two arguments are a first index and an end that is left out: 0, 3 takes 359, 1 and
  // 358, whose middle is 359.
  EXPECT_NEAR(medianSolarLongitude(meteors, 0, 3), 359.0, 1e-9);
  meteors[1].solarLongitude = std::numeric_limits<double>::quiet_NaN();
  // A meteor with no longitude is passed over: 358, 359 and 362.5 remain.
  EXPECT_NEAR(medianSolarLongitude(meteors, 0, 4), 359.0, 1e-9);
  // The range holds only the meteor with NaN, and with nothing left to take the middle of the
  // result is NaN too.
  EXPECT_TRUE(std::isnan(medianSolarLongitude(meteors, 1, 2)));
}

// Same seed, same bytes: the maps, their CSV rows and charts of one thread and of many.
TEST(ThreadCountTest, OneThreadAndManyWriteTheSameBytes) {
  simulation::SimulatedNights nights;
  nights.seed = 41;
  nights.nights = 2;
  nights.showers = {{46.0, 58.0, 59.0, 40}};
  nights.sporadicMeteors = 40;
  const std::string text = simulation::simulatedReport(nights);
  std::string first, second;
  // At least four threads in the second pass, even where hardware_concurrency gives 0 or 1, so
  // that work is really shared out.
  for (const unsigned threads : {1u, std::max(4u, std::thread::hardware_concurrency())}) {
    MapSettings settings;
    settings.threads = threads;
    settings.nside = 32;
    settings.nullMaps = 9;
    settings.velocities = {40.0, 60.0};
    const testing::MapRun run = testing::runMaps(text, settings);
    ASSERT_EQ(run.maps.size(), 3u);
    std::string& out = threads == 1 ? first : second;
    appendRadiantsHeader(out);
    for (const RadiantMap& map : run.maps) {
      appendRadiantRows(out, map);
      writeRadiantChart(map, run.report, *run.grid, settings, out);
      // The raw bytes of the floats, so that even a difference in the last bit shows; the maxima
      // below go in with six decimals.
      out.append(reinterpret_cast<const char*>(map.largestZ.data()),
                 map.largestZ.size() * sizeof(float));
      for (const double t : map.wholeSkyMaxima) out += std::to_string(t);
    }
  }
  // EXPECT_TRUE and not EXPECT_EQ, which would print both long, partly binary strings on a
  // failure.
  EXPECT_TRUE(first == second);
  // Makes sure that something was written, since two empty strings would be equal as well.
  EXPECT_NE(first.find("map,solar_longitude"), std::string::npos);
}

// Other seeds turn the trails otherwise.
TEST(ThreadCountTest, AnotherSeedGivesOtherNullMaps) {
  simulation::SimulatedNights nights;
  nights.seed = 42;
  nights.sporadicMeteors = 60;
  const std::string text = simulation::simulatedReport(nights);
  MapSettings settings;
  settings.threads = 2;
  settings.nside = 32;
  settings.nullMaps = 9;
  settings.velocities = {40.0};
  const testing::MapRun one = testing::runMaps(text, settings);
  // Only the seed of the maps changes; the report text, made with the simulator's own seed, is the
  // same in both runs.
  settings.seed = 2;
  const testing::MapRun two = testing::runMaps(text, settings);
  EXPECT_NE(one.maps[0].wholeSkyMaxima, two.maps[0].wholeSkyMaxima);
}

}  // namespace
}  // namespace radiantmap
