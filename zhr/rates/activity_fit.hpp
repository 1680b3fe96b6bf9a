// The fitted activity profile of a shower's return: Jenniskens' form
//
//   ZHR(L) = Z * 10^(-B- (Lmax - L))  for L < Lmax,   Z * 10^(-B+ (L - Lmax))  for L >= Lmax
//
// (Astron. Astrophys. 287, 990, 1994), or the sum of two such components, a narrow peak and a
// broad background, fitted by Poisson maximum likelihood over the counting periods: the
// meteors n of a period with corrected time T = Teff / C at solar longitude L are taken as
// Poisson with mean T * ZHR(L).  L in degrees, B in powers of ten per degree, Z meteors per hour.
//
// The errors are the square roots of the inverse of the observed information at the optimum,
// each multiplied by sqrt(phi), phi = max(1, Pearson chi^2 / (periods - parameters)): observers
// differ, so the counts scatter more than Poisson, and the errors widen with them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zhr {

// One counting period as the fit sees it.
struct FitPeriod {
  double meteors = 0.0;         // n
  double correctedTime = 0.0;   // T = Teff / C, hours
  double solarLongitude = 0.0;  // degrees
};

struct ProfileComponent {
  double lambdaMax = 0.0;  // degrees, 0 <= Lmax < 360
  double zhrMax = 0.0;     // Z
  double bPlus = 0.0;      // per degree, after the maximum
  double bMinus = 0.0;     // per degree, before it
  double lambdaMaxError = 0.0;
  double zhrMaxError = 0.0;
  double bPlusError = 0.0;
  double bMinusError = 0.0;
  // The full width at half maximum, log10(2) * (1/B+ + 1/B-), degrees.
  double fwhm() const;
};

// Why a return has no fitted profile.
enum class FitFailure {
  None,
  FewPeriods,        // fewer than 5 periods
  FewMeteors,        // fewer than 30 meteors
  FewDegrees,        // no more periods than parameters
  EdgeMaximum,       // the best maximum lies at the first or last period's L
  NotConverged,      // the search ran out of steps
  AtLimit,           // a B at its limit 0.001 or 100 per degree
  Undetermined,      // the information matrix is not positive definite
};

// "fewer than 5 periods" and so on.
std::string_view fitFailureText(FitFailure failure);

inline constexpr std::int32_t fewestFitPeriods = 5;
inline constexpr double fewestProfileMeteors = 30.0;
inline constexpr double lowestSlope = 0.001;   // B, per degree
inline constexpr double highestSlope = 100.0;

struct ProfileFit {
  FitFailure failure = FitFailure::FewPeriods;
  std::int32_t periods = 0;
  double meteors = 0.0;
  std::vector<ProfileComponent> components;  // component 1 the one with the larger B+ + B-
  double dispersion = 1.0;  // phi
  double deviance = 0.0;    // 2 sum [n ln(n / mu) - (n - mu)]
  double pearson = 0.0;     // sum (n - mu)^2 / mu
  std::int32_t evaluations = 0;  // of the likelihood, for the record
};

// The model's ZHR at `longitude` (degrees): the sum of the components.
double profileZhr(std::span<const ProfileComponent> components, double longitude);

// The fit of `components` (1 or 2) components over the periods.
//
// One component: at a given Lmax the log-likelihood is that of a Poisson regression with log
// link in (ln Z, B+, B-), concave, solved by Newton's method; Lmax itself by a scan over the
// periods' span and a golden-section search of that profile.  Converged: the bracket of Lmax
// below 1e-7 degrees, and at the Lmax found Newton's steps below 1e-10 within 100 iterations.
// Two components: a Nelder-Mead simplex over (Lmax, ln Z, ln B+, ln B-) of each, from the one
// component's optimum, restarted at its best point until a restart gains less than 1e-9 in the
// log-likelihood.  Converged: so within 40,000 evaluations.
ProfileFit fitProfile(std::span<const FitPeriod> periods, int components);

// The negative log-likelihood sum (mu - n ln mu) of the components over the periods (the
// constant sum ln n! left out), for the tests' likelihood grids.
double negativeLogLikelihood(std::span<const FitPeriod> periods,
                             std::span<const ProfileComponent> components);

// The least negative log-likelihood of one component with its maximum at `lambdaMax` (degrees),
// Z, B+ and B- at their best for it: the profile likelihood of Lmax, for a likelihood grid.
double profiledNegativeLogLikelihood(std::span<const FitPeriod> periods, double lambdaMax);

}  // namespace zhr
