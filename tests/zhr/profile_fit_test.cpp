// The fitted activity profile, the running and widened bins and the observers against the
// profile: simulated returns with a known profile (tests/zhr/imo_simulator.hpp), counts equal to
// their means (whose optimum is the profile itself), the error of the maximum against a
// likelihood grid, and bins of a few periods worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/zhr/imo_simulator.hpp"
#include "zhr/input/imo_files.hpp"
#include "zhr/rates/activity_bins.hpp"
#include "zhr/rates/activity_fit.hpp"
#include "zhr/rates/observer_exclusion.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/rates/profiles.hpp"

namespace zhr {
namespace {

struct Run {
  Observations observations;
  std::vector<Period> periods;
  std::vector<ShowerProfile> showers;
  const ReturnProfile& only() const { return showers.at(0).returns.at(0); }
};

std::unique_ptr<Run> profileOf(const simulation::Files& files, const showerid::Catalogue& catalogue,
                               double populationIndex, int components = 1) {
  auto run = std::make_unique<Run>();
  ShowerChoice choice;
  FileKind kind{};
  EXPECT_FALSE(readImoText(files.rates, choice, run->observations, kind));
  EXPECT_FALSE(readImoText(files.sessions, choice, run->observations, kind));
  SelectionLimits limits;
  run->periods = selectPeriods(run->observations, catalogue, limits, run->observations.skips);
  ProfileSettings settings;
  settings.givenR.forAll = populationIndex;
  settings.fit.enabled = true;
  settings.fit.components = components;
  run->showers = profileShowers(run->observations, catalogue, run->periods, settings);
  return run;
}

// The solar longitude at a UTC text, for a maximum in the European night.
double longitudeAt(const char* utc) { return solarLongitudeAt(static_cast<double>(*parseUtcTime(utc))); }

ProfileComponent component(double lambdaMax, double zhr, double bPlus, double bMinus) {
  ProfileComponent c;
  c.lambdaMax = lambdaMax;
  c.zhrMax = zhr;
  c.bPlus = bPlus;
  c.bMinus = bMinus;
  return c;
}

int seedCount() {
  const char* text = std::getenv("ZHR_FIT_SEEDS");
  return text ? std::max(1, std::atoi(text)) : 60;
}

// ---------------------------------------------------------------- simulated returns
// Over many seeds, every parameter within two of its errors of the truth in most of them, and
// the dispersion near 1: the observers see alike.  A run of 1,000 seeds (ZHR_FIT_SEEDS=1000)
// fitted every one and found Lmax within two errors in 94.5 % of them, Z in 96.9 %, B+ in
// 94.8 %, B- in 95.0 % (95.4 % for errors that are right), the mean dispersion 1.025; the test
// asks 85 % of its 60 seeds.
TEST(ProfileFit, RecoversTheProfileWithinTwoErrorsInMostSeeds) {
  const auto catalogue = simulation::perseidLikeCatalogue();
  const ProfileComponent truth = component(longitudeAt("2016-08-12 23:00:00"), 90.0, 0.35, 0.22);
  const int seeds = seedCount();
  int fitted = 0;
  std::array<int, 4> within{};
  double dispersionSum = 0.0;
  for (int seed = 1; seed <= seeds; ++seed) {
    simulation::Settings settings;
    settings.truth = {truth};
    settings.seed = static_cast<std::uint64_t>(seed);
    const auto run = profileOf(simulation::simulate(*catalogue, settings), *catalogue, 2.2);
    const ReturnFit& result = run->only().fitted.value();
    if (result.fit.failure != FitFailure::None) continue;
    ++fitted;
    const ProfileComponent& c = result.fit.components.at(0);
    within[0] += std::fabs(std::remainder(c.lambdaMax - truth.lambdaMax, 360.0)) <= 2.0 * c.lambdaMaxError;
    within[1] += std::fabs(c.zhrMax - truth.zhrMax) <= 2.0 * c.zhrMaxError;
    within[2] += std::fabs(c.bPlus - truth.bPlus) <= 2.0 * c.bPlusError;
    within[3] += std::fabs(c.bMinus - truth.bMinus) <= 2.0 * c.bMinusError;
    dispersionSum += result.fit.dispersion;
  }
  std::printf("fitted %d of %d seeds; within 2 errors: lambda_max %.3f, zhr_max %.3f, b_plus %.3f, "
              "b_minus %.3f; mean dispersion %.3f\n",
              fitted, seeds, within[0] / double(fitted), within[1] / double(fitted),
              within[2] / double(fitted), within[3] / double(fitted), dispersionSum / fitted);
  EXPECT_EQ(fitted, seeds);
  for (int share : within) EXPECT_GE(share, 0.85 * fitted);
  EXPECT_LT(dispersionSum / fitted, 1.15);
}

// Observers who see more or fewer than the standard observer make the counts scatter more than
// Poisson: the dispersion rises above 1 and widens the errors.
TEST(ProfileFit, DispersionRisesWithTheObserversPerception) {
  const auto catalogue = simulation::perseidLikeCatalogue();
  const ProfileComponent truth = component(longitudeAt("2016-08-12 23:00:00"), 90.0, 0.35, 0.22);
  int above = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    simulation::Settings settings;
    settings.truth = {truth};
    settings.perception = {1.6, 0.6, 1.3, 0.7, 1.0, 1.5, 0.5, 1.2};
    settings.seed = static_cast<std::uint64_t>(seed);
    const auto run = profileOf(simulation::simulate(*catalogue, settings), *catalogue, 2.2);
    const ProfileFit& fit = run->only().fitted.value().fit;
    ASSERT_EQ(fit.failure, FitFailure::None);
    above += fit.dispersion > 1.5;
  }
  EXPECT_EQ(above, 10);
}

// Observer 3 sees half of what the others see: their ratio stands at half the others'.
TEST(ProfileFit, ObserversRatiosFindTheObserverWhoSeesHalf) {
  const auto catalogue = simulation::perseidLikeCatalogue();
  simulation::Settings settings;
  settings.truth = {component(longitudeAt("2016-08-12 23:00:00"), 90.0, 0.35, 0.22)};
  settings.perception = {1.0, 1.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0};
  settings.seed = 7;
  const auto run = profileOf(simulation::simulate(*catalogue, settings), *catalogue, 2.2);
  const ReturnFit& result = run->only().fitted.value();
  ASSERT_EQ(result.fit.failure, FitFailure::None);
  ASSERT_EQ(result.observers.size(), 8u);
  double others = 0.0;
  const ObserverRatio* half = nullptr;
  for (const ObserverRatio& observer : result.observers) {
    if (observer.observer == "3") {
      half = &observer;
      continue;
    }
    others += observer.ratio() / 7.0;
    EXPECT_NEAR(observer.ratio(), 1.07, 0.15) << observer.observer;
  }
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(half->ratio() / others, 0.5, 0.08);
  EXPECT_NEAR(half->ratioError(), std::sqrt(half->meteors) / half->expected, 1e-12);
  EXPECT_GT(half->periods, 0);
}

// A narrow peak over a broad background: one component puts the maximum between the two and
// leaves the dispersion high; two components find the peak where it is.
TEST(ProfileFit, TwoComponentsPartThePeakFromTheBackground) {
  const auto catalogue = simulation::perseidLikeCatalogue();
  const double peak = longitudeAt("2016-08-12 23:00:00");
  simulation::Settings settings;
  settings.truth = {component(peak, 50.0, 3.0, 3.0), component(peak - 1.0, 45.0, 0.2, 0.2)};
  int apart = 0;
  for (int seed = 1; seed <= 5; ++seed) {
    settings.seed = static_cast<std::uint64_t>(seed);
    const simulation::Files files = simulation::simulate(*catalogue, settings);
    const auto one = profileOf(files, *catalogue, 2.2, 1);
    const auto two = profileOf(files, *catalogue, 2.2, 2);
    const ProfileFit& single = one->only().fitted.value().fit;
    const ProfileFit& pair = two->only().fitted.value().fit;
    ASSERT_EQ(single.failure, FitFailure::None);
    ASSERT_EQ(pair.failure, FitFailure::None) << fitFailureText(pair.failure);
    const ProfileComponent& narrow = pair.components.at(0);
    std::printf("seed %d: one component %.3f +- %.3f (phi %.2f), two: %.3f +- %.3f and %.3f (phi %.2f), "
                "peak %.3f\n",
                seed, single.components[0].lambdaMax, single.components[0].lambdaMaxError, single.dispersion, narrow.lambdaMax,
                narrow.lambdaMaxError, pair.components[1].lambdaMax, pair.dispersion, peak);
    const ProfileComponent& alone = single.components.at(0);
    apart += std::fabs(narrow.lambdaMax - peak) <= 3.0 * narrow.lambdaMaxError &&
             std::fabs(alone.lambdaMax - peak) > 3.0 * alone.lambdaMaxError && single.dispersion > 1.3 &&
             pair.dispersion < 1.2;
  }
  EXPECT_GE(apart, 4);
}

// ---------------------------------------------------------------- hand-worked fits
// Counts equal to their means: the likelihood is at its greatest where every mean is its count,
// so the optimum is the profile that made them, the deviance 0 and the dispersion 1.
TEST(ProfileFit, CountsEqualToTheirMeansGiveTheProfileBack) {
  const ProfileComponent truth = component(359.6, 50.0, 0.8, 0.4);  // across 0 degrees
  std::vector<FitPeriod> periods;
  for (int i = 0; i < 40; ++i) {
    FitPeriod p;
    p.solarLongitude = std::fmod(357.0 + 0.13 * i + 360.0, 360.0);
    p.correctedTime = 0.5 + 0.05 * (i % 7);
    p.meteors = p.correctedTime * profileZhr(std::span(&truth, 1), p.solarLongitude);
    periods.push_back(p);
  }
  const ProfileFit fit = fitProfile(periods, 1);
  ASSERT_EQ(fit.failure, FitFailure::None);
  const ProfileComponent& c = fit.components.at(0);
  EXPECT_NEAR(c.lambdaMax, truth.lambdaMax, 1e-6);
  EXPECT_NEAR(c.zhrMax, truth.zhrMax, 1e-5);
  EXPECT_NEAR(c.bPlus, truth.bPlus, 1e-6);
  EXPECT_NEAR(c.bMinus, truth.bMinus, 1e-6);
  EXPECT_NEAR(fit.deviance, 0.0, 1e-6);
  EXPECT_EQ(fit.dispersion, 1.0);
  EXPECT_NEAR(c.fwhm(), std::log10(2.0) * (1.0 / 0.8 + 1.0 / 0.4), 1e-6);
}

// The error of Lmax against the profile likelihood on a grid: where it rises by 1/2 from its
// least lies one standard error (before the dispersion widens it) from the maximum.
TEST(ProfileFit, ErrorOfTheMaximumAgreesWithALikelihoodGrid) {
  const auto catalogue = simulation::perseidLikeCatalogue();
  simulation::Settings settings;
  settings.truth = {component(longitudeAt("2016-08-12 23:00:00"), 90.0, 0.35, 0.22)};
  settings.seed = 3;
  const auto run = profileOf(simulation::simulate(*catalogue, settings), *catalogue, 2.2);
  const ProfileFit& fit = run->only().fitted.value().fit;
  ASSERT_EQ(fit.failure, FitFailure::None);
  std::vector<FitPeriod> periods;
  for (const Period& period : run->periods) {
    const RateRow& row = run->observations.rates[static_cast<std::size_t>(period.rate)];
    periods.push_back({row.meteors,
                       row.teff / correctionFactor(2.2, row.limitingMagnitude, row.cloudFactor,
                                                   period.elevation, 1.0),
                       period.solarLongitude});
  }
  const ProfileComponent& c = fit.components.at(0);
  const double error = c.lambdaMaxError / std::sqrt(fit.dispersion);
  const double least = profiledNegativeLogLikelihood(periods, c.lambdaMax);
  // Out from the maximum in small steps on each side, to where the profile has risen by 1/2.
  double widths[2];
  for (int side = 0; side < 2; ++side) {
    const double direction = side == 0 ? -1.0 : 1.0;
    double previous = 0.0, at = 0.0;
    for (int step = 1; step < 4000; ++step) {
      at = step * error / 400.0;
      const double rise = profiledNegativeLogLikelihood(periods, c.lambdaMax + direction * at) - least;
      if (rise >= 0.5) {
        at -= (rise - 0.5) / (rise - previous) * error / 400.0;
        break;
      }
      previous = rise;
    }
    widths[side] = at;
  }
  std::printf("error %.5f, grid half-widths %.5f and %.5f\n", error, widths[0], widths[1]);
  EXPECT_NEAR((widths[0] + widths[1]) / 2.0, error, 0.2 * error);
}

struct FailureCase {
  const char* name;
  int periods;
  double meteorsEach;
  double slope;  // the counts rise by this factor per period; 0: all in the middle period
  FitFailure failure;
};

TEST(ProfileFit, ReturnsWithoutAFitSayWhy) {
  const FailureCase cases[] = {
      {"four periods", 4, 20.0, 1.0, FitFailure::FewPeriods},
      {"29 meteors", 29, 1.0, 1.0, FitFailure::FewMeteors},
      {"a flat profile: the best maximum at an end", 40, 10.0, 1.0, FitFailure::EdgeMaximum},
      {"every meteor in one period: B above 100", 41, 40.0, 0.0, FitFailure::AtLimit},
      {"a rising one: B+ past the last period at its limit", 40, 2.0, 1.15, FitFailure::AtLimit},
  };
  for (const FailureCase& test : cases) {
    std::vector<FitPeriod> periods;
    double meteors = test.meteorsEach;
    for (int i = 0; i < test.periods; ++i, meteors *= test.slope) {
      const double n = test.slope > 0.0 ? std::round(meteors) : (i == test.periods / 2 ? test.meteorsEach : 0.0);
      periods.push_back({n, 1.0, 100.0 + 0.05 * i});
    }
    const ProfileFit fit = fitProfile(periods, 1);
    EXPECT_EQ(fit.failure, test.failure) << test.name << ": " << fitFailureText(fit.failure);
    EXPECT_TRUE(fit.components.empty()) << test.name;
  }
  // Two components need more periods than their eight parameters.
  std::vector<FitPeriod> eight;
  for (int i = 0; i < 8; ++i) eight.push_back({10.0, 1.0, 100.0 + i});
  EXPECT_EQ(fitProfile(eight, 2).failure, FitFailure::FewDegrees);
}

// ---------------------------------------------------------------- bins of a few periods
// Periods at L 10.1 (5 meteors), 10.6 (3), 11.2 (10) and 13.5 (2), each with T = Teff = 1 (the
// radiant in the zenith, Lm 6.5, F 1, so C = 1).
struct FewPeriods {
  Observations observations;
  std::vector<Period> periods;
  std::vector<const Period*> pointers;
  FewPeriods() {
    const double longitudes[] = {10.1, 10.6, 11.2, 13.5};
    const double meteors[] = {5, 3, 10, 2};
    for (int i = 0; i < 4; ++i) {
      RateRow row;
      row.observer = i % 2;
      row.teff = 1.0;
      row.cloudFactor = 1.0;
      row.limitingMagnitude = 6.5;
      row.meteors = meteors[i];
      observations.rates.push_back(row);
      Period period;
      period.rate = i;
      period.middle = 3600.0 * i;
      period.elevation = 90.0;
      period.solarLongitude = longitudes[i];
      periods.push_back(period);
    }
    for (const Period& period : periods) pointers.push_back(&period);
  }
};

struct BinCase {
  double start, end, longitude, meteors;
  int periods;
};

void expectBins(const std::vector<ActivityBin>& bins, std::initializer_list<BinCase> expected,
                const char* name) {
  ASSERT_EQ(bins.size(), expected.size()) << name;
  std::size_t i = 0;
  for (const BinCase& want : expected) {
    const ActivityBin& bin = bins[i++];
    EXPECT_NEAR(bin.binStart, want.start, 1e-9) << name << " bin " << i;
    EXPECT_NEAR(bin.binEnd, want.end, 1e-9) << name << " bin " << i;
    EXPECT_NEAR(bin.solarLongitude, want.longitude, 1e-9) << name << " bin " << i;
    EXPECT_EQ(bin.meteors, want.meteors) << name << " bin " << i;
    EXPECT_EQ(bin.periods, want.periods) << name << " bin " << i;
    EXPECT_NEAR(bin.zhr, (want.meteors + 0.5) / want.periods, 1e-9) << name << " bin " << i;
  }
}

TEST(ActivityBins, RunningBinsHoldEveryPeriodOfTheirSpan) {
  const FewPeriods few;
  BinGrid grid;
  grid.step = 0.5;  // W = 1
  expectBins(activityBins(few.pointers, few.observations, 2.0, 1.0, grid),
             {{9.5, 10.5, 10.1, 5, 1},
              {10.0, 11.0, 10.35, 8, 2},
              {10.5, 11.5, 10.9, 13, 2},
              {11.0, 12.0, 11.2, 10, 1},
              {13.0, 14.0, 13.5, 2, 1},
              {13.5, 14.5, 13.5, 2, 1}},
             "step 0.5");
}

TEST(ActivityBins, BinsShortOfMeteorsAreWidenedAboutTheirCentre) {
  const FewPeriods few;
  BinGrid grid;
  grid.minMeteors = 8;
  // [13, 14) holds 2: at 2, 3 widths about 13.5 still 2, so with at most 3 degrees it goes.
  grid.maxWidth = 3.0;
  expectBins(activityBins(few.pointers, few.observations, 2.0, 1.0, grid),
             {{10.0, 11.0, 10.35, 8, 2}, {11.0, 12.0, 11.2, 10, 1}}, "at most 3 degrees");
  // With 5 it holds 12 in [11, 16): 11.2 and 13.5 weighted alike.
  grid.maxWidth = 5.0;
  const std::vector<ActivityBin> bins = activityBins(few.pointers, few.observations, 2.0, 1.0, grid);
  expectBins(bins, {{10.0, 11.0, 10.35, 8, 2}, {11.0, 12.0, 11.2, 10, 1}, {11.0, 16.0, 12.35, 12, 2}},
             "at most 5 degrees");
  EXPECT_FALSE(bins[0].widened);
  EXPECT_TRUE(bins[2].widened);
}

// ---------------------------------------------------------------- settings and observers
TEST(FitSettings, TheRangeRunsAcrossZero) {
  struct Case {
    double from, to, longitude;
    bool holds;
  };
  const Case cases[] = {{350, 10, 355, true}, {350, 10, 5, true},   {350, 10, 20, false},
                        {350, 10, 340, false}, {130, 145, 145, true}, {130, 145, 129.99, false}};
  for (const Case& test : cases) {
    FitSettings settings;
    settings.ranged = true;
    settings.from = test.from;
    settings.to = test.to;
    EXPECT_EQ(settings.holds(test.longitude), test.holds) << test.from << "," << test.to << " " << test.longitude;
  }
  EXPECT_TRUE(FitSettings{}.holds(123.0));
}

TEST(ObserverRatio, NoMeteorsTakeOneForTheError) {
  ObserverRatio observer;
  observer.expected = 4.0;
  EXPECT_EQ(observer.ratio(), 0.0);
  EXPECT_EQ(observer.ratioError(), 0.25);
  observer.meteors = 9.0;
  EXPECT_EQ(observer.ratio(), 2.25);
  EXPECT_EQ(observer.ratioError(), 0.75);
}

TEST(ObserverExclusion, RowsOfTheObserverAndTheirSessionsGo) {
  const std::string rates = simulation::rateHeader +
                            "1;7;1;\"2016-08-11 23:00:00\";\"2016-08-12 00:00:00\";0;0;1;1;6.5;TST;C;3\n"
                            "2;8;2;\"2016-08-11 23:00:00\";\"2016-08-12 00:00:00\";0;0;1;1;6.5;TST;C;4\n"
                            "3;7;1;\"2016-08-12 00:00:00\";\"2016-08-12 01:00:00\";0;0;1;1;6.5;TST;C;5\n";
  const std::string magnitudes =
      "\"Magnitude ID\";\"User ID\";\"Obs Session ID\";Shower;\"Start Date\";\"End Date\";"
      "\"Mag N6\";\"Mag N5\";\"Mag N4\";\"Mag N3\";\"Mag N2\";\"Mag N1\";\"Mag 0\";\"Mag 1\";"
      "\"Mag 2\";\"Mag 3\";\"Mag 4\";\"Mag 5\";\"Mag 6\";\"Mag 7\"\n"
      "1;7;1;TST;\"2016-08-11 23:00:00\";\"2016-08-12 00:00:00\";0;0;0;0;0;0;0;1;1;1;0;0;0;0\n"
      "2;8;2;TST;\"2016-08-11 23:00:00\";\"2016-08-12 00:00:00\";0;0;0;0;0;0;0;1;2;1;0;0;0;0\n";
  Observations observations;
  ShowerChoice choice;
  FileKind kind{};
  ASSERT_FALSE(readImoText(rates, choice, observations, kind));
  ASSERT_FALSE(readImoText(magnitudes, choice, observations, kind));
  const std::vector<std::string> ids{"7", "unknown"};
  excludeObservers(observations, ids);
  ASSERT_EQ(observations.rates.size(), 1u);
  EXPECT_EQ(observations.rates[0].meteors, 4.0);
  ASSERT_EQ(observations.magnitudes.size(), 1u);
  EXPECT_EQ(observations.magnitudes[0].counts[static_cast<std::size_t>(2 - brightestColumnMagnitude)], 2.0);
  EXPECT_EQ(observations.skips.count(FileKind::Rate, SkipReason::ExcludedObserver), 2);
  EXPECT_EQ(observations.skips.count(FileKind::Magnitude, SkipReason::ExcludedObserver), 1);
}

}  // namespace
}  // namespace zhr
