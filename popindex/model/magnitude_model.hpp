// The visual geometric magnitude distribution: the model of how many meteors of one shower an
// observer sees at each whole magnitude, and the fit of its population index r to the counts.
//
// The number of meteors seen at whole magnitude k is proportional to r^k * p(L - k), where L is
// the limiting magnitude of the observer's field (the faintest star seen) and p the
// probability of perceiving a meteor L - k magnitudes brighter than that.  Each routine lives in
// a file of its own, named after it.
#pragma once

#include <span>

namespace popindex {

// Bounds of the population index searched by the fit.
inline constexpr double lowestPopulationIndex = 1.05;
inline constexpr double highestPopulationIndex = 10.0;

// perception_probability.cpp: p(x), x = L - m in magnitudes; 0 <= p < 1.
double perceptionProbability(double magnitudesBelowLimit);

// The whole magnitudes k of the model for limiting magnitude L: -0.5 < L - k <= 50.
struct ModelMagnitudes {
  int brightest = 0;
  int faintest = 0;
};

// model_magnitudes.cpp
bool isModelMagnitude(double limitingMagnitude, int magnitude);
ModelMagnitudes modelMagnitudes(double limitingMagnitude);

// model_moments.cpp: the mean and the variance of k under the model (magnitudes, magnitudes^2).
struct ModelMoments {
  double mean = 0.0;
  double variance = 0.0;
};
ModelMoments modelMoments(double populationIndex, double limitingMagnitude);

// model_share.cpp: the fraction of the meteors seen that the model puts at magnitude k.
double modelShare(double populationIndex, double limitingMagnitude, int magnitude);

// solve_population_index.cpp: the r in [1.05, 10] whose model mean equals the observed mean.
enum class SolutionPlace { Inside, BelowRange, AboveRange };
struct PopulationIndexSolution {
  SolutionPlace place = SolutionPlace::Inside;
  double populationIndex = 0.0;  // meaningful when place is Inside
};
PopulationIndexSolution solvePopulationIndex(double meanMagnitude, double limitingMagnitude);

// Counts seen under one limiting magnitude: their number N and the sum of their magnitudes
// (sum n_k k), over the magnitudes the model holds for that limit.
struct CountsUnderLimit {
  double limitingMagnitude = 0.0;
  double meteors = 0.0;
  double magnitudeSum = 0.0;
};

// solve_population_index.cpp: the r in [1.05, 10] of counts seen under several limiting
// magnitudes together, at which the summed observed magnitudes equal the summed expected ones,
// sum N_g E_r[k | L_g] = sum (sum n_k k)_g.  With one group, the r of solvePopulationIndex.
PopulationIndexSolution solvePopulationIndex(std::span<const CountsUnderLimit> groups);

// population_index_error.cpp: the standard error of the maximum-likelihood r.
double populationIndexError(double populationIndex, double limitingMagnitude, double meteors);

// population_index_error.cpp: the same for counts under several limits, r / sqrt(sum N_g Var_g).
double populationIndexError(double populationIndex, std::span<const CountsUnderLimit> groups);

}  // namespace popindex
