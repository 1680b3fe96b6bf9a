// The perception probability, the model's magnitudes, its moments and shares, the solution for
// r and its error, against values worked out independently (reference_values.py: sums in
// 40-digit decimal arithmetic).
#include <gtest/gtest.h>

#include <cmath>

#include "popindex/model/magnitude_model.hpp"

namespace popindex {
namespace {

// Checks the model's functions against fixed numbers and against each other. The shares added up
// over the span from modelMagnitudes must give the mean expected of modelMoments, and
// solvePopulationIndex must turn that mean back into its r. One table of r, L, mean and variance
// serves all three tests, so a changed row affects each of them. Many tolerances are relative,
// since the expected values reach down to about 1e-16.
TEST(PerceptionProbability, KoschackRendtelValues) {
  struct Case {
    double x, p;
  };
  const Case cases[] = {
      {-3.0, 0.0},
      {-0.5, 0.0},
      {-0.49, 3.71920273594014e-05},
      {-0.4, 0.000391723256403041},
      {0.0, 0.00271630415166189},
      {0.2, 0.00465574824690916},
      {0.5, 0.00916771785574788},
      {1.0, 0.0232528862461203},
      {1.2, 0.0320860787615424},
      {2.0, 0.0939175747679471},
      {3.5, 0.361759431439573},
      {5.0, 0.741344314155445},
      {7.0, 0.983845594820904},
      {10.0, 0.999999399224791},
  };
  for (const Case& c : cases) {
    const double p = perceptionProbability(c.x);
    // At and below x = -0.5 the probability must be exactly zero, not just small.
    if (c.p == 0.0) {
      EXPECT_EQ(p, 0.0) << "x = " << c.x;
    } else {
      // The tolerance shrinks with the value: at x = -0.49 it is about 4e-18. Computing 1 -
      // exp(-z) directly in doubles can be off by some 1e-17 or more there, so small z needs a
      // form without that cancellation.
      EXPECT_NEAR(p, c.p, 1e-13 * c.p) << "x = " << c.x;
    }
  }
}

TEST(ModelMagnitudes, FromFiftyAboveTheLimitToHalfAMagnitudeBelowIt) {
  struct Case {
    double L;
    int brightest, faintest;
  };
  // A magnitude k belongs to the model while -0.5 < L - k <= 50. For L = 6.2 that is -43.8 <= k <
  // 6.7, so -43 to 6. The upper end is open: 6.5 stops at 6, while 6.51 reaches 7. The lower end
  // is closed: 6.0 includes -44.
  const Case cases[] = {
      {6.2, -43, 6},  {5.5, -44, 5},  {6.0, -44, 6}, {6.5, -43, 6},
      {6.49, -43, 6}, {6.51, -43, 7}, {0.0, -50, 0}, {-1.3, -51, -1},
  };
  for (const Case& c : cases) {
    const ModelMagnitudes span = modelMagnitudes(c.L);
    EXPECT_EQ(span.brightest, c.brightest) << "L = " << c.L;
    EXPECT_EQ(span.faintest, c.faintest) << "L = " << c.L;
    // The neighbours just outside must be refused, which pins both ends exactly.
    EXPECT_FALSE(isModelMagnitude(c.L, c.brightest - 1)) << "L = " << c.L;
    EXPECT_FALSE(isModelMagnitude(c.L, c.faintest + 1)) << "L = " << c.L;
    EXPECT_TRUE(isModelMagnitude(c.L, c.brightest)) << "L = " << c.L;
    EXPECT_TRUE(isModelMagnitude(c.L, c.faintest)) << "L = " << c.L;
  }
}

struct MomentCase {
  double r, L, mean, variance;
};
// The two rows with r = 2.0 differ by 3 in L: the mean moves by exactly 3 and the variance stays,
// as whole magnitudes only shift the distribution.
const MomentCase momentCases[] = {
    {1.05, 6.2, -12.6879218083804, 140.058763921316},
    {1.8, 5.5, 1.07431701435669, 4.98015242460505},
    {2.0, 6.0, 2.06621743990946, 4.14879051333495},
    {2.0, 3.0, -0.933782560090539, 4.14879051333495},
    {2.2, 6.2, 2.62965754961345, 3.58687569377495},
    {2.5, 6.5, 3.3242035402421, 2.97697492483616},
    {3.0, 5.5, 2.81179204472211, 2.40149789126921},
    {3.0, 6.2, 3.55482773831508, 2.49415846922477},
    {10.0, 6.2, 5.28706924355166, 0.730835545704747},
};

TEST(ModelMoments, MeanAndVarianceOfTheMagnitude) {
  for (const MomentCase& c : momentCases) {
    const ModelMoments m = modelMoments(c.r, c.L);
    // An absolute tolerance, because means can be negative or near zero; the variance is positive
    // and takes a relative one.
    EXPECT_NEAR(m.mean, c.mean, 1e-11) << "r = " << c.r << ", L = " << c.L;
    EXPECT_NEAR(m.variance, c.variance, 1e-11 * c.variance) << "r = " << c.r << ", L = " << c.L;
  }
}

TEST(ModelShare, FractionOfTheMeteorsAtOneMagnitude) {
  struct Case {
    double r, L;
    int k;
    double share;
  };
  const Case cases[] = {
      {2.2, 6.2, 6, 0.03728768284033},
      {2.2, 6.2, 3, 0.219807321421363},
      {2.2, 6.2, -43, 1.33310558302036e-16},
      {2.2, 6.2, -44, 0.0},  // more than 50 magnitudes above the limit
      {2.2, 6.2, 7, 0.0},    // fainter than L + 0.5
      {3.0, 5.5, 5, 0.130872063343807},
      {3.0, 5.5, 6, 0.0},  // L - k = -0.5 exactly
      {3.0, 5.5, 0, 0.0494382333789913},
  };
  for (const Case& c : cases) {
    // Where the expected share is 0.0 the tolerance is zero too, so the result must be exactly
    // zero.
    EXPECT_NEAR(modelShare(c.r, c.L, c.k), c.share, 1e-12 * c.share)
        << "r = " << c.r << ", L = " << c.L << ", k = " << c.k;
  }
}

TEST(ModelShare, SharesSumToOneAndGiveTheModelMean) {
  for (const MomentCase& c : momentCases) {
    const ModelMagnitudes span = modelMagnitudes(c.L);
    double total = 0.0;
    double mean = 0.0;
    // Both ends are included: for L = 6.2 the sum has 50 terms, from -43 to 6.
    for (int k = span.brightest; k <= span.faintest; ++k) {
      total += modelShare(c.r, c.L, k);
      mean += k * modelShare(c.r, c.L, k);
    }
    EXPECT_NEAR(total, 1.0, 1e-12) << "r = " << c.r << ", L = " << c.L;
    EXPECT_NEAR(mean, c.mean, 1e-10) << "r = " << c.r << ", L = " << c.L;
  }
}

TEST(SolvePopulationIndex, TheModelMeanOfRGivesRBack) {
  // The rows with r = 1.05 and r = 10 lie on the ends of the range, and they must still count as
  // Inside.
  for (const MomentCase& c : momentCases) {
    const PopulationIndexSolution s = solvePopulationIndex(c.mean, c.L);
    EXPECT_EQ(s.place, SolutionPlace::Inside) << "r = " << c.r;
    EXPECT_NEAR(s.populationIndex, c.r, 1e-6) << "r = " << c.r << ", L = " << c.L;
  }
}

TEST(SolvePopulationIndex, MeansOutsideTheRangeOfRAreTold) {
  struct Case {
    double mean, L;
    // The mean grows with r, so a mean below the one at the smallest r is BelowRange.
    SolutionPlace place;
  };
  const Case cases[] = {
      {-12.7, 6.2, SolutionPlace::BelowRange},  // the mean at r = 1.05 is -12.688
      {-12.6, 6.2, SolutionPlace::Inside},
      {5.28, 6.2, SolutionPlace::Inside},  // the mean at r = 10 is 5.287
      {5.29, 6.2, SolutionPlace::AboveRange},
      {6.0, 6.2, SolutionPlace::AboveRange},  // every meteor at the faintest magnitude
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solvePopulationIndex(c.mean, c.L).place, c.place) << "mean = " << c.mean;
  }
}

TEST(PopulationIndexError, ROverTheRootOfNTimesTheVariance) {
  struct Case {
    double r, L, meteors, error;
  };
  // For the first row, 2.2 / sqrt(100 * 3.58688) = 2.2 / 18.939 = 0.1162. N need not be whole, as
  // 37.5 shows.
  const Case cases[] = {
      {2.2, 6.2, 100.0, 0.116162116875617},
      {1.8, 5.5, 2500.0, 0.0161317388651329},
      {3.0, 6.2, 37.5, 0.310201289723337},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(populationIndexError(c.r, c.L, c.meteors), c.error, 1e-12 * c.error)
        << "r = " << c.r << ", N = " << c.meteors;
  }
}

}  // namespace
}  // namespace popindex
