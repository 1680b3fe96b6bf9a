// The ZHR and r of small hand-made files against values worked out by hand: a period with the
// radiant in the zenith, a clear sky and Lm 6.5, the weighted means of a bin, a bin across 0
// degrees of solar longitude, and the fit of r over magnitude rows under several limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/ephemeris/solar_longitude.hpp"
#include "common/output/decimal_text.hpp"
#include "popindex/model/magnitude_model.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/report/calendar.hpp"
#include "zhr/input/imo_files.hpp"
#include "zhr/rates/period_geometry.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/rates/population_fit.hpp"
#include "zhr/rates/profiles.hpp"
#include "zhr/output/reports.hpp"

namespace zhr {
namespace {

const std::string rateHeader =
    "\"Rate ID\";\"User ID\";\"Obs Session ID\";\"Start Date\";\"End Date\";Ra;Decl;Teff;F;Lm;"
    "Shower;Method;Number\n";
const std::string sessionHeader =
    "\"Session ID\";\"Start Date\";\"Observer ID\";\"Submitter ID\";\"Actual Observer Name\";"
    "\"Submitted by\";City;Country;Latitude;Longitude;Elevation\n";
const std::string magnitudeHeader =
    "\"Magnitude ID\";\"User ID\";\"Obs Session ID\";Shower;\"Start Date\";\"End Date\";"
    "\"Mag N6\";\"Mag N5\";\"Mag N4\";\"Mag N3\";\"Mag N2\";\"Mag N1\";\"Mag 0\";\"Mag 1\";"
    "\"Mag 2\";\"Mag 3\";\"Mag 4\";\"Mag 5\";\"Mag 6\";\"Mag 7\"\n";

// A catalogue of one shower "TST" with a fixed radiant, active between two catalogue days.
std::unique_ptr<showerid::Catalogue> oneShower(int start, int end, int ra, int dec, int velocity) {
  auto catalogue = std::make_unique<showerid::Catalogue>();
  catalogue->showers.showerCount = 1;
  showerid::ShowerEntry& entry = catalogue->showers.entries[1];
  entry.code = {'T', 'S', 'T'};
  entry.activityStart = static_cast<std::int16_t>(start);
  entry.activityEnd = static_cast<std::int16_t>(end);
  entry.velocity = static_cast<std::int16_t>(velocity);
  entry.firstPosition = 1;
  entry.positionCount = 1;
  catalogue->positions.positionTotal = 1;
  catalogue->positions.positions[1] = {static_cast<std::int16_t>(start), static_cast<std::int16_t>(ra),
                                       static_cast<std::int16_t>(dec)};
  return catalogue;
}

double secondsAt(int year, int month, int day, int hour, int minute) {
  return static_cast<double>(showerid::daysSince2000(year, month, day)) * 86400.0 + hour * 3600.0 +
         minute * 60.0;
}

std::string decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10f", value);
  return text;
}

struct Run {
  Observations observations;
  std::vector<Period> periods;
  std::vector<ShowerProfile> showers;
};

std::unique_ptr<Run> run(const showerid::Catalogue& catalogue, const std::string& rates,
                         const std::string& sessions, const std::string& magnitudes,
                         const ProfileSettings& settings, const SelectionLimits& limits = {}) {
  auto result = std::make_unique<Run>();
  ShowerChoice choice;
  FileKind kind{};
  for (const std::string* text : {&rates, &sessions, &magnitudes}) {
    if (text->empty()) continue;
    const std::optional<std::string> fault = readImoText(*text, choice, result->observations, kind);
    EXPECT_FALSE(fault) << *fault;
  }
  result->periods = selectPeriods(result->observations, catalogue, limits, result->observations.skips);
  result->showers = profileShowers(result->observations, catalogue, result->periods, settings);
  return result;
}

// The radiant in the zenith, Lm 6.5, F 1: C = 1 whatever r, so ZHR = (N + 0.5) / Teff.
TEST(ZhrValues, RadiantInTheZenith) {
  // Radiant at (48, 50); the site at latitude 50 and at the longitude whose sidereal time at
  // the period's middle, 2016-08-12 00:00 UT, is 48 degrees.
  const auto catalogue = oneShower(212, 241, 48, 50, 59);
  const double middle = secondsAt(2016, 8, 12, 0, 0);
  double longitude = 48.0 - localSiderealTime(middle, 0.0);
  while (longitude > 180.0) longitude -= 360.0;
  while (longitude < -180.0) longitude += 360.0;
  const std::string rates =
      rateHeader + "1;7;1;\"2016-08-11 23:30:00\";\"2016-08-12 00:30:00\";0;0;1.0000;1.0000;6.50;TST;C;20\n";
  const std::string sessions =
      sessionHeader + "1;\"2016-08-11 21:00:00\";7;7;\"\";\"\";Site;Country;50;" + decimal(longitude) + ";0\n";
  ProfileSettings settings;
  settings.givenR.forAll = 2.5;
  const auto result = run(*catalogue, rates, sessions, "", settings);
  ASSERT_EQ(result->periods.size(), 1u);
  EXPECT_GT(result->periods[0].elevation, 90.0 - 1e-6);
  ASSERT_EQ(result->showers.size(), 1u);
  ASSERT_EQ(result->showers[0].returns.size(), 1u);
  const ReturnProfile& profile = result->showers[0].returns[0];
  EXPECT_EQ(profile.year, 2016);
  ASSERT_EQ(profile.bins.size(), 1u);
  const ActivityBin& bin = profile.bins[0];
  EXPECT_NEAR(bin.zhr, 20.5, 1e-9);
  EXPECT_NEAR(bin.zhrError, std::sqrt(20.5), 1e-9);
  EXPECT_EQ(bin.periods, 1);
  EXPECT_EQ(bin.observers, 1);
  EXPECT_DOUBLE_EQ(bin.meteors, 20.0);
  EXPECT_NEAR(bin.solarLongitude, ephemeris::solarLongitude(2016, 8, 12, 0, 0, 0.0), 1e-9);
  EXPECT_EQ(bin.binStart, std::floor(bin.solarLongitude));
  EXPECT_EQ(bin.binEnd, bin.binStart + 1.0);
}

// A radiant by the celestial pole seen from latitude 60 and gamma 0, so that C = r^(6.5-Lm) F:
// period A (Lm 6.5, F 1, Teff 1, N 10, observer 1) has C = 1, period B (Lm 5.5, F 1.25, Teff 0.5,
// N 4, observer 2) C = 2 * 1.25 = 2.5 with r = 2, and period C (observer 1 again, Lm 6.5, F 1,
// Teff 0.25, N 1) C = 1.  Weights Teff / C: 1, 0.2, 0.25; T = 1.45.
TEST(ZhrValues, WeightedMeansOfABin) {
  const auto catalogue = oneShower(212, 241, 0, 89, 59);
  const std::string rates =
      rateHeader +
      "1;1;1;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1.0000;1.0000;6.50;TST;C;10\n"
      "2;2;2;\"2016-08-12 22:00:00\";\"2016-08-12 23:00:00\";0;0;0.5000;1.2500;5.50;TST;C;4\n"
      "3;1;1;\"2016-08-13 01:00:00\";\"2016-08-13 01:30:00\";0;0;0.2500;1.0000;6.50;TST;C;1\n";
  const std::string sessions = sessionHeader +
                               "1;\"\";1;1;\"\";\"\";A;A;60;10;0\n"
                               "2;\"\";2;2;\"\";\"\";B;B;60;20;0\n";
  ProfileSettings settings;
  settings.givenR.byShower["TST"] = 2.0;
  settings.gamma = 0.0;
  settings.grid.width = 2.0;  // one bin holds the night
  const auto result = run(*catalogue, rates, sessions, "", settings);
  ASSERT_EQ(result->periods.size(), 3u);
  const ReturnProfile& profile = result->showers.at(0).returns.at(0);
  ASSERT_EQ(profile.bins.size(), 1u);
  const ActivityBin& bin = profile.bins[0];
  const double T = 1.0 + 0.2 + 0.25;
  EXPECT_NEAR(bin.correctedTime, T, 1e-12);
  EXPECT_NEAR(bin.zhr, 15.5 / T, 1e-9);
  EXPECT_NEAR(bin.zhrError, std::sqrt(15.5) / T, 1e-9);
  EXPECT_DOUBLE_EQ(bin.teff, 1.75);
  EXPECT_EQ(bin.periods, 3);
  EXPECT_EQ(bin.observers, 2);
  const double la = ephemeris::solarLongitude(2016, 8, 12, 20, 30, 0.0);
  const double lb = ephemeris::solarLongitude(2016, 8, 12, 22, 30, 0.0);
  const double lc = ephemeris::solarLongitude(2016, 8, 13, 1, 15, 0.0);
  EXPECT_NEAR(bin.solarLongitude, (1.0 * la + 0.2 * lb + 0.25 * lc) / T, 1e-9);
  const double ta = secondsAt(2016, 8, 12, 20, 30), tb = secondsAt(2016, 8, 12, 22, 30),
               tc = secondsAt(2016, 8, 13, 1, 15);
  EXPECT_NEAR(bin.time, (1.0 * ta + 0.2 * tb + 0.25 * tc) / T, 1e-3);
  const double binStart = 2.0 * std::floor(bin.solarLongitude / 2.0);
  EXPECT_EQ(bin.binStart, binStart);
  EXPECT_NE(csvReport(result->showers)
                .find("TST,2016," + meteor_output::fixedText(binStart, 3) + "," +
                      meteor_output::fixedText(binStart + 2.0, 3) + ","),
            std::string::npos)
      << csvReport(result->showers);
}

// Around the March equinox of 2021: the solar longitude on the ecliptic of J2000.0 passes 0 near
// 16:40 UT on 20 March (seven hours after the equinox of the date).  A period before and one
// after, of equal weight, in the bin [359.5, 0.5) whose mean lies at 0, not at 180.
TEST(ZhrValues, ABinAcrossZeroDegrees) {
  const auto catalogue = oneShower(73, 83, 0, 89, 30);
  const std::string rates =
      rateHeader +
      "1;1;1;\"2021-03-20 12:30:00\";\"2021-03-20 13:30:00\";0;0;1.0000;1.0000;6.50;TST;C;10\n"
      "2;2;1;\"2021-03-20 20:30:00\";\"2021-03-20 21:30:00\";0;0;1.0000;1.0000;6.50;TST;C;20\n";
  const std::string sessions = sessionHeader + "1;\"\";1;1;\"\";\"\";A;A;60;10;0\n";
  const double l1 = ephemeris::solarLongitude(2021, 3, 20, 13, 0, 0.0);
  const double l2 = ephemeris::solarLongitude(2021, 3, 20, 21, 0, 0.0);
  ASSERT_GT(l1, 359.5);
  ASSERT_LT(l2, 0.5);
  ProfileSettings settings;
  settings.givenR.forAll = 2.0;
  settings.gamma = 0.0;
  settings.grid.start = 0.5;
  const auto across = run(*catalogue, rates, sessions, "", settings);
  const ReturnProfile& one = across->showers.at(0).returns.at(0);
  ASSERT_EQ(one.bins.size(), 1u);
  EXPECT_EQ(one.bins[0].binStart, 359.5);
  EXPECT_EQ(one.bins[0].binEnd, 360.5);
  double expected = (l1 + (l2 + 360.0)) / 2.0;
  if (expected >= 360.0) expected -= 360.0;
  EXPECT_NEAR(one.bins[0].solarLongitude, expected, 1e-9);
  EXPECT_NEAR(one.bins[0].zhr, 30.5 / 2.0, 1e-12);
  EXPECT_NE(csvReport(across->showers).find(",359.500,360.500,"), std::string::npos);

  settings.grid.start = 0.0;
  const auto apart = run(*catalogue, rates, sessions, "", settings);
  const ReturnProfile& two = apart->showers.at(0).returns.at(0);
  ASSERT_EQ(two.bins.size(), 2u);
  EXPECT_EQ(two.bins[0].binStart, 359.0);  // in the order of their times
  EXPECT_EQ(two.bins[1].binStart, 0.0);
  EXPECT_NEAR(two.bins[0].zhr, 10.5, 1e-12);
  EXPECT_NEAR(two.bins[1].zhr, 20.5, 1e-12);
}

TEST(ZhrValues, BinWidthsThatDivideTheCircle) {
  EXPECT_EQ(BinGrid::binCount(1.0), 360);
  EXPECT_EQ(BinGrid::binCount(0.25), 1440);
  EXPECT_EQ(BinGrid::binCount(0.1), 3600);
  EXPECT_EQ(BinGrid::binCount(7.5), 48);
  EXPECT_EQ(BinGrid::binCount(360.0), 1);
  EXPECT_FALSE(BinGrid::binCount(0.7));
  EXPECT_FALSE(BinGrid::binCount(7.0));
  EXPECT_FALSE(BinGrid::binCount(0.0));
  EXPECT_FALSE(BinGrid::binCount(-1.0));
  EXPECT_FALSE(BinGrid::binCount(720.0));
}

TEST(ZhrValues, CorrectionFactor) {
  // r^(6.5 - Lm) F / sin(h)^gamma: r 2.5, Lm 5.5, F 1.2, h 30, gamma 1 -> 2.5 * 1.2 / 0.5 = 6.
  EXPECT_NEAR(correctionFactor(2.5, 5.5, 1.2, 30.0, 1.0), 6.0, 1e-9);
  EXPECT_NEAR(correctionFactor(2.0, 7.5, 1.0, 90.0, 1.0), 0.5, 1e-12);
  EXPECT_NEAR(correctionFactor(2.0, 6.5, 1.0, 30.0, 2.0), 4.0, 1e-9);
}

RowUnderLimit rowOf(double limit, std::initializer_list<std::pair<int, double>> counts) {
  RowUnderLimit row;
  row.limitingMagnitude = limit;
  for (const auto& [magnitude, n] : counts)
    row.counts[static_cast<std::size_t>(magnitude - brightestColumnMagnitude)] = n;
  return row;
}

// One row alone gives popindex's own r and error for the same counts.
TEST(ZhrValues, FitOfOneRowIsPopindexs) {
  const RowUnderLimit row = rowOf(6.5, {{0, 2}, {1, 4}, {2, 6.5}, {3, 9.5}, {4, 12}, {5, 10}, {6, 4}});
  const PopulationFit fit = fitPopulationIndex(std::span(&row, 1));
  ASSERT_EQ(fit.reason, NoFit::None);
  EXPECT_DOUBLE_EQ(fit.meteors, 48.0);
  const double mean = (0 * 2 + 1 * 4 + 2 * 6.5 + 3 * 9.5 + 4 * 12 + 5 * 10 + 6 * 4) / 48.0;
  const popindex::PopulationIndexSolution single = popindex::solvePopulationIndex(mean, 6.5);
  ASSERT_EQ(single.place, popindex::SolutionPlace::Inside);
  EXPECT_NEAR(fit.populationIndex, single.populationIndex, 1e-6);
  EXPECT_NEAR(fit.error, popindex::populationIndexError(single.populationIndex, 6.5, 48.0), 1e-6);
}

// Rows under two limits: the r at which the log-likelihood of all counts, each row under its
// own limit, is largest (found here by a search over a grid of r), with the error from the
// summed information.
TEST(ZhrValues, FitOfRowsUnderSeveralLimits) {
  const std::vector<RowUnderLimit> rows = {
      rowOf(6.2, {{1, 3}, {2, 5}, {3, 8}, {4, 9}, {5, 6}, {6, 1}}),
      rowOf(5.4, {{0, 2}, {1, 4}, {2, 7}, {3, 8}, {4, 6}, {5, 2}, {6, 1}, {7, 1}}),
  };
  const PopulationFit fit = fitPopulationIndex(rows);
  ASSERT_EQ(fit.reason, NoFit::None);
  EXPECT_DOUBLE_EQ(fit.leftOut, 2.0);  // magnitudes 6 and 7 under 5.4 lie beyond 5.9
  EXPECT_DOUBLE_EQ(fit.meteors, 32.0 + 29.0);
  const auto logLikelihood = [&](double r) {
    double sum = 0.0;
    for (const RowUnderLimit& row : rows)
      for (int k = -6; k <= 7; ++k) {
        const double n = row.counts[static_cast<std::size_t>(k + 6)];
        if (n > 0 && popindex::isModelMagnitude(row.limitingMagnitude, k))
          sum += n * std::log(popindex::modelShare(r, row.limitingMagnitude, k));
      }
    return sum;
  };
  double best = 1.05;
  for (double r = 1.05; r <= 10.0; r += 0.0005)
    if (logLikelihood(r) > logLikelihood(best)) best = r;
  EXPECT_NEAR(fit.populationIndex, best, 0.001);
  const double information =
      32.0 * popindex::modelMoments(fit.populationIndex, 6.2).variance +
      29.0 * popindex::modelMoments(fit.populationIndex, 5.4).variance;
  EXPECT_NEAR(fit.error, fit.populationIndex / std::sqrt(information), 1e-9);
}

TEST(ZhrValues, TooFewMeteorsAndSolutionsOutOfRange) {
  const RowUnderLimit few = rowOf(6.5, {{3, 10}, {4, 10}, {5, 9.5}});
  EXPECT_EQ(fitPopulationIndex(std::span(&few, 1)).reason, NoFit::TooFewMeteors);
  const RowUnderLimit enough = rowOf(6.5, {{3, 10}, {4, 10}, {5, 10}});
  EXPECT_EQ(fitPopulationIndex(std::span(&enough, 1)).reason, NoFit::None);
  // Under Lm 6.5 the model's mean magnitude reaches 5.41 at r = 10: counts all at 6 lie beyond.
  // (Its mean at r = 1.05 is -12.4, brighter than any column of the IMO's magnitude rows.)
  const RowUnderLimit faint = rowOf(6.5, {{6, 40}, {7, 3}});
  const PopulationFit beyond = fitPopulationIndex(std::span(&faint, 1));
  EXPECT_EQ(beyond.reason, NoFit::AboveRange);
  EXPECT_DOUBLE_EQ(beyond.leftOut, 3.0);
  EXPECT_EQ(fitPopulationIndex({}).reason, NoFit::TooFewMeteors);
}

// A magnitude row counts under the selected periods of its session and shower that overlap
// it; touching is no overlap; its limit is their Teff-weighted mean Lm.
TEST(ZhrValues, MagnitudeRowsUnderTheirPeriods) {
  const auto catalogue = oneShower(212, 241, 0, 89, 59);
  const std::string rates =
      rateHeader +
      "1;1;1;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1.0000;1.0000;6.00;TST;C;10\n"
      "2;1;1;\"2016-08-12 21:00:00\";\"2016-08-12 22:00:00\";0;0;0.5000;1.0000;6.60;TST;C;10\n"
      "3;1;1;\"2016-08-12 22:00:00\";\"2016-08-12 23:00:00\";0;0;1.0000;1.0000;5.00;TST;C;10\n";
  const std::string sessions = sessionHeader + "1;\"\";1;1;\"\";\"\";A;A;60;10;0\n"
                                               "2;\"\";1;1;\"\";\"\";A;A;60;10;0\n";
  const std::string magnitudes =
      magnitudeHeader +
      // Touches period 1 at 21:00 and overlaps period 2 alone: Lm 6.6.
      "1;1;1;TST;\"2016-08-12 21:00:00\";\"2016-08-12 21:30:00\";0;0;0;0;0;0;0;0;0;1;0;0;0;0\n"
      // Overlaps periods 1 and 2: (1 * 6.0 + 0.5 * 6.6) / 1.5 = 6.2.
      "2;1;1;TST;\"2016-08-12 20:30:00\";\"2016-08-12 21:30:00\";0;0;0;0;0;0;0;0;0;1;0;0;0;0\n"
      // Overlaps period 3 only, which is not selected (Lm 5.0 < 5.5): not used.
      "3;1;1;TST;\"2016-08-12 22:00:00\";\"2016-08-12 22:30:00\";0;0;0;0;0;0;0;0;0;1;0;0;0;0\n"
      // Another session: not used.
      "4;1;2;TST;\"2016-08-12 20:30:00\";\"2016-08-12 21:30:00\";0;0;0;0;0;0;0;0;0;1;0;0;0;0\n";
  ProfileSettings settings;
  const auto result = run(*catalogue, rates, sessions, magnitudes, settings);
  ASSERT_EQ(result->periods.size(), 2u);
  const auto byReturn = magnitudeRowsByReturn(result->observations, result->periods);
  ASSERT_EQ(byReturn.size(), 1u);
  const std::vector<RowUnderLimit>& rows = byReturn.begin()->second;
  EXPECT_EQ(byReturn.begin()->first.year, 2016);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0].limitingMagnitude, 6.6, 1e-12);
  EXPECT_NEAR(rows[1].limitingMagnitude, 6.2, 1e-12);
  // Two meteors: no r, and the return is left without bins.
  const ReturnProfile& profile = result->showers.at(0).returns.at(0);
  EXPECT_EQ(profile.source, PopulationIndexSource::Missing);
  EXPECT_TRUE(profile.bins.empty());
  EXPECT_EQ(profile.fit.rows, 2);
  EXPECT_NE(consoleReport(result->showers, result->observations.skips)
                .find("TST 2016: 2 periods, no r: fewer than 30 meteors (2.0 meteors in 2 magnitude rows)"),
            std::string::npos);
}

// Every period of a chosen shower that is not used is counted by the first reason.
TEST(ZhrValues, PeriodsSkippedByReason) {
  const auto catalogue = oneShower(212, 241, 0, 89, 59);
  const std::string rates =
      rateHeader +
      "1;1;1;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.00;6.0;TST;C;1\n"   // used
      "2;1;9;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.00;6.0;TST;C;1\n"   // no session
      "3;1;2;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.00;6.0;TST;C;1\n"   // no position
      "4;1;1;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.00;6.0;XYZ;C;1\n"   // unknown
      "5;1;1;\"2016-09-12 20:00:00\";\"2016-09-12 21:00:00\";0;0;1;1.00;6.0;TST;C;1\n"   // inactive
      "6;1;3;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.00;6.0;TST;C;1\n"   // too low
      "7;1;1;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.00;5.4;TST;C;1\n"   // Lm
      "8;1;1;\"2016-08-12 20:00:00\";\"2016-08-12 21:00:00\";0;0;1;1.30;6.0;TST;C;1\n";  // F
  const std::string sessions = sessionHeader +
                               "1;\"\";1;1;\"\";\"\";A;A;60;10;0\n"
                               "2;\"\";1;1;\"\";\"\";A;A;95;10;0\n"
                               "3;\"\";1;1;\"\";\"\";A;A;-60;10;0\n";
  const auto result = run(*catalogue, rates, sessions, "", ProfileSettings{});
  EXPECT_EQ(result->periods.size(), 1u);
  const SkipCounts& skips = result->observations.skips;
  for (SkipReason reason : {SkipReason::NoSession, SkipReason::SessionWithoutPosition,
                            SkipReason::UnknownShower, SkipReason::Inactive, SkipReason::BelowElevation,
                            SkipReason::LimitTooBright, SkipReason::TooCloudy})
    EXPECT_EQ(skips.count(FileKind::Rate, reason), 1) << reasonText(reason);
  EXPECT_EQ(skips.count(FileKind::Session, SkipReason::PositionOutOfRange), 1);
}

// A shower active from 28 December to 12 January: its periods of early January 2022 are the
// return 2022, those of 31 December 2022 and early January 2023 the return 2023, in that order.
TEST(ZhrValues, ReturnsOverTheTurnOfTheYear) {
  const auto catalogue = oneShower(361, 376, 0, 89, 41);
  const std::string rates =
      rateHeader +
      "1;1;1;\"2023-01-03 22:00:00\";\"2023-01-03 23:00:00\";0;0;1;1;6.5;TST;C;30\n"
      "2;1;1;\"2022-01-03 22:00:00\";\"2022-01-03 23:00:00\";0;0;1;1;6.5;TST;C;10\n"
      "3;1;1;\"2022-12-31 22:00:00\";\"2022-12-31 23:00:00\";0;0;1;1;6.5;TST;C;20\n";
  const std::string sessions = sessionHeader + "1;\"\";1;1;\"\";\"\";A;A;60;10;0\n";
  ProfileSettings settings;
  settings.givenR.forAll = 2.0;
  settings.gamma = 0.0;
  const auto result = run(*catalogue, rates, sessions, "", settings);
  const std::vector<ReturnProfile>& returns = result->showers.at(0).returns;
  ASSERT_EQ(returns.size(), 2u);
  EXPECT_EQ(returns[0].year, 2022);
  EXPECT_EQ(returns[0].periods, 1);
  EXPECT_EQ(returns[1].year, 2023);
  EXPECT_EQ(returns[1].periods, 2);
  ASSERT_EQ(returns[1].bins.size(), 2u);
  EXPECT_NEAR(returns[1].bins[0].zhr, 20.5, 1e-12);  // 31 December first, by time
  EXPECT_NEAR(returns[1].bins[1].zhr, 30.5, 1e-12);
  const std::string csv = csvReport(result->showers);
  EXPECT_LT(csv.find("TST,2022,"), csv.find("TST,2023,"));
}

}  // namespace
}  // namespace zhr
