// The Poisson maximum-likelihood fit of Jenniskens' profile (Astron. Astrophys. 287, 990, 1994)
// over a return's periods.  Solar longitudes in degrees, measured here on an axis of the
// return's own (u = L - L of the first period, within +-180), Z in meteors per hour, B in powers
// of ten per degree; the log-likelihood is sum (n ln mu - mu), mu = T * ZHR(L), T in hours.
#include "zhr/rates/activity_fit.hpp"
#include "common/sphere/sphere.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zhr {
namespace {

constexpr double ln10 = 2.302585092994045684;
constexpr double infinity = std::numeric_limits<double>::infinity();


// A difference of solar longitudes brought within -180..180 degrees.
double within180(double degrees) { return sphere::reducedDegrees(degrees + 180.0) - 180.0; }

// The periods on an axis of their own: u = L - reference within +-180 degrees, so that a
// return across 0 degrees runs on.
struct AxisPeriod {
  double u = 0.0;
  double meteors = 0.0;
  double correctedTime = 0.0;
  double logTime = 0.0;  // ln T, worked out once
};

AxisPeriod onAxis(const FitPeriod& p, double reference) {
  return {within180(p.solarLongitude - reference), p.meteors, p.correctedTime, std::log(p.correctedTime)};
}

// A component on that axis: at u, Z * 10^(-B (distance)).
struct Component {
  double u = 0.0;
  double zhr = 0.0;
  double bPlus = 0.0;
  double bMinus = 0.0;
};

double componentZhr(const Component& c, double u) {
  const double d = u - c.u;
  return c.zhr * std::exp(-ln10 * (d >= 0.0 ? c.bPlus * d : -c.bMinus * d));
}

// sum (mu - n ln mu); infinite where a mean is not a positive number.
double negativeLogLikelihoodOn(std::span<const AxisPeriod> periods, std::span<const Component> components) {
  double sum = 0.0;
  for (const AxisPeriod& p : periods) {
    double zhr = 0.0;
    for (const Component& c : components) zhr += componentZhr(c, p.u);
    const double mu = p.correctedTime * zhr;
    if (!(mu > 0.0) || !std::isfinite(mu)) return infinity;
    sum += mu - (p.meteors > 0.0 ? p.meteors * std::log(mu) : 0.0);
  }
  return sum;
}

// ---------------------------------------------------------------- small dense algebra
template <std::size_t N>
using Matrix = std::array<std::array<double, N>, N>;

// The inverse of a symmetric positive definite matrix by Cholesky's factors; false when it is
// not positive definite.
template <std::size_t N>
bool invertPositiveDefinite(const Matrix<N>& a, Matrix<N>& inverse, std::size_t n) {
  Matrix<N> l{};
  for (std::size_t j = 0; j < n; ++j) {
    double diagonal = a[j][j];
    for (std::size_t k = 0; k < j; ++k) diagonal -= l[j][k] * l[j][k];
    if (!(diagonal > 0.0) || !std::isfinite(diagonal)) return false;
    l[j][j] = std::sqrt(diagonal);
    for (std::size_t i = j + 1; i < n; ++i) {
      double value = a[i][j];
      for (std::size_t k = 0; k < j; ++k) value -= l[i][k] * l[j][k];
      l[i][j] = value / l[j][j];
    }
  }
  // Columns of the inverse: solve L L^T x = e_c.
  for (std::size_t c = 0; c < n; ++c) {
    std::array<double, N> y{};
    for (std::size_t i = 0; i < n; ++i) {
      double value = i == c ? 1.0 : 0.0;
      for (std::size_t k = 0; k < i; ++k) value -= l[i][k] * y[k];
      y[i] = value / l[i][i];
    }
    for (std::size_t i = n; i-- > 0;) {
      double value = y[i];
      for (std::size_t k = i + 1; k < n; ++k) value -= l[k][i] * inverse[k][c];
      inverse[i][c] = value / l[i][i];
    }
  }
  return true;
}

// ---------------------------------------------------------------- one component at a given maximum
// At a fixed maximum u0, ln mu = ln T + a - ln10 (B+ p + B- q) with p, q the distances after and
// before u0: a Poisson regression with log link in (a = ln Z, B+, B-), whose log-likelihood is
// concave, solved by Newton's method with halved steps.
struct Regression {
  std::array<double, 3> beta{};  // ln Z, B+, B-
  double value = infinity;       // sum (mu - n ln mu)
  bool converged = false;
};

double regressionValue(std::span<const AxisPeriod> periods, double u0, const std::array<double, 3>& beta) {
  double sum = 0.0;
  for (const AxisPeriod& p : periods) {
    const double d = p.u - u0;
    const double eta = beta[0] - ln10 * (d >= 0.0 ? beta[1] * d : -beta[2] * d);
    const double logMu = p.logTime + eta;
    const double mu = std::exp(logMu);
    if (!std::isfinite(mu)) return infinity;
    sum += mu - p.meteors * logMu;
  }
  return sum;
}

void solveRegression(std::span<const AxisPeriod> periods, double u0, Regression& fit) {
  fit.converged = false;
  fit.value = regressionValue(periods, u0, fit.beta);
  if (!std::isfinite(fit.value)) {
    fit.beta[1] = fit.beta[2] = 0.2;
    fit.value = regressionValue(periods, u0, fit.beta);
  }
  for (int iteration = 0; iteration < 100; ++iteration) {
    std::array<double, 3> gradient{};
    Matrix<3> hessian{};
    for (const AxisPeriod& p : periods) {
      const double d = p.u - u0;
      const std::array<double, 3> x{1.0, d >= 0.0 ? -ln10 * d : 0.0, d < 0.0 ? ln10 * d : 0.0};
      const double mu = std::exp(p.logTime + fit.beta[0] + fit.beta[1] * x[1] + fit.beta[2] * x[2]);
      for (std::size_t i = 0; i < 3; ++i) {
        gradient[i] += (mu - p.meteors) * x[i];
        for (std::size_t j = 0; j < 3; ++j) hessian[i][j] += mu * x[i] * x[j];
      }
    }
    // A side without periods leaves its slope as it is.
    for (std::size_t i = 1; i < 3; ++i) {
      if (hessian[i][i] > 0.0) continue;
      gradient[i] = 0.0;
      for (std::size_t j = 0; j < 3; ++j) hessian[i][j] = hessian[j][i] = 0.0;
      hessian[i][i] = 1.0;
    }
    Matrix<3> inverse{};
    if (!invertPositiveDefinite(hessian, inverse, 3)) return;
    std::array<double, 3> step{};
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) step[i] -= inverse[i][j] * gradient[j];
    double scale = 1.0;
    for (int halving = 0; halving < 40; ++halving, scale *= 0.5) {
      std::array<double, 3> trial = fit.beta;
      for (std::size_t i = 0; i < 3; ++i) trial[i] += scale * step[i];
      const double value = regressionValue(periods, u0, trial);
      if (value <= fit.value) {
        fit.beta = trial;
        fit.value = value;
        break;
      }
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < 3; ++i)
      largest = std::max(largest, std::fabs(scale * step[i]) / (1.0 + std::fabs(fit.beta[i])));
    if (largest < 1e-10) {
      fit.converged = true;
      return;
    }
  }
}

struct Search {
  std::vector<Component> components;
  FitFailure failure = FitFailure::None;
  std::int32_t evaluations = 0;
};

Search fitOneComponent(std::span<const AxisPeriod> periods) {
  Search search;
  double low = infinity, high = -infinity, meteors = 0.0, time = 0.0;
  for (const AxisPeriod& p : periods) {
    low = std::min(low, p.u);
    high = std::max(high, p.u);
    meteors += p.meteors;
    time += p.correctedTime;
  }
  if (!(high > low)) {
    search.failure = FitFailure::EdgeMaximum;
    return search;
  }
  Regression start;
  start.beta = {std::log(meteors / time), 0.2, 0.2};
  const auto profile = [&](double u0, Regression& fit) {
    solveRegression(periods, u0, fit);
    ++search.evaluations;
    return fit.value;
  };
  // The scan: the maximum among 40 places spread over the periods' span.
  constexpr int places = 40;
  const auto place = [&](int j) { return low + (high - low) * j / (places + 1); };
  Regression current = start;
  Regression best;
  int bestPlace = 1;
  for (int j = 1; j <= places; ++j) {
    if (profile(place(j), current) < best.value) {
      best = current;
      bestPlace = j;
    }
  }
  // Golden-section search between the neighbouring places.
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = place(bestPlace - 1), b = place(bestPlace + 1);
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  Regression atC = best, atD = best;
  double fc = profile(c, atC), fd = profile(d, atD);
  while (b - a > 1e-7) {
    if (fc <= fd) {
      b = d;
      d = c;
      fd = fc;
      atD = atC;
      c = b - ratio * (b - a);
      fc = profile(c, atC);
    } else {
      a = c;
      c = d;
      fc = fd;
      atC = atD;
      d = a + ratio * (b - a);
      fd = profile(d, atD);
    }
  }
  const double u = fc <= fd ? c : d;
  // Newton must have settled at the maximum found; elsewhere on the scan a slope may run off
  // where the periods do not hold it, which says nothing of the optimum.
  Regression found = fc <= fd ? atC : atD;
  solveRegression(periods, u, found);
  ++search.evaluations;
  if (!found.converged) search.failure = FitFailure::NotConverged;
  if (u - low < 1e-6 || high - u < 1e-6) search.failure = FitFailure::EdgeMaximum;
  search.components.push_back({u, std::exp(found.beta[0]), found.beta[1], found.beta[2]});
  return search;
}

// ---------------------------------------------------------------- two components
constexpr std::size_t twoParameters = 8;
using Point = std::array<double, twoParameters>;

std::array<Component, 2> componentsOf(const Point& x) {
  return {Component{x[0], std::exp(x[1]), std::exp(x[2]), std::exp(x[3])},
          Component{x[4], std::exp(x[5]), std::exp(x[6]), std::exp(x[7])}};
}

// A Nelder-Mead simplex from `best`, restarted about its best point until a restart gains less
// than 1e-9; false when `budget` evaluations did not get it there.
template <typename Value>
bool simplexSearch(Point& best, double& bestValue, double lambdaStep, std::int32_t budget, Value value) {
  std::int32_t used = 0;
  const auto evaluate = [&](const Point& x) {
    ++used;
    return value(x);
  };
  while (used < budget) {
    std::array<Point, twoParameters + 1> simplex;
    std::array<double, twoParameters + 1> values;
    simplex[0] = best;
    values[0] = bestValue;
    for (std::size_t i = 0; i < twoParameters; ++i) {
      simplex[i + 1] = best;
      simplex[i + 1][i] += (i % 4 == 0) ? lambdaStep : 0.3;
      values[i + 1] = evaluate(simplex[i + 1]);
    }
    while (used < budget) {
      std::array<std::size_t, twoParameters + 1> order;
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
      const std::size_t lowest = order.front(), highest = order.back(), second = order[order.size() - 2];
      double size = 0.0;
      for (std::size_t v = 0; v < simplex.size(); ++v)
        for (std::size_t i = 0; i < twoParameters; ++i)
          size = std::max(size, std::fabs(simplex[v][i] - simplex[lowest][i]));
      if (values[highest] - values[lowest] <= 1e-12 * (1.0 + std::fabs(values[lowest])) && size < 1e-8)
        break;
      Point centroid{};
      for (std::size_t v = 0; v < simplex.size(); ++v)
        if (v != highest)
          for (std::size_t i = 0; i < twoParameters; ++i) centroid[i] += simplex[v][i] / twoParameters;
      const auto along = [&](double t) {
        Point x;
        for (std::size_t i = 0; i < twoParameters; ++i)
          x[i] = centroid[i] + t * (simplex[highest][i] - centroid[i]);
        return x;
      };
      const Point reflected = along(-1.0);
      const double fr = evaluate(reflected);
      if (fr < values[lowest]) {
        const Point expanded = along(-2.0);
        const double fe = evaluate(expanded);
        simplex[highest] = fe < fr ? expanded : reflected;
        values[highest] = std::min(fe, fr);
      } else if (fr < values[second]) {
        simplex[highest] = reflected;
        values[highest] = fr;
      } else {
        const Point contracted = fr < values[highest] ? along(-0.5) : along(0.5);
        const double fk = evaluate(contracted);
        if (fk < std::min(fr, values[highest])) {
          simplex[highest] = contracted;
          values[highest] = fk;
        } else {
          for (std::size_t v = 0; v < simplex.size(); ++v) {
            if (v == lowest) continue;
            for (std::size_t i = 0; i < twoParameters; ++i)
              simplex[v][i] = simplex[lowest][i] + 0.5 * (simplex[v][i] - simplex[lowest][i]);
            values[v] = evaluate(simplex[v]);
          }
        }
      }
    }
    std::size_t lowest = 0;
    for (std::size_t v = 1; v < simplex.size(); ++v)
      if (values[v] < values[lowest]) lowest = v;
    const double gain = bestValue - values[lowest];
    if (values[lowest] <= bestValue) {
      best = simplex[lowest];
      bestValue = values[lowest];
    }
    if (gain < 1e-9) return true;
  }
  return false;
}

Search fitTwoComponents(std::span<const AxisPeriod> periods) {
  Search search = fitOneComponent(periods);
  if (search.components.empty()) return search;
  const Component one = search.components.front();
  search.failure = FitFailure::None;
  search.components.clear();
  const auto value = [&](const Point& x) {
    ++search.evaluations;
    const std::array<Component, 2> c = componentsOf(x);
    return negativeLogLikelihoodOn(periods, c);
  };
  const double bPlus = std::max(one.bPlus, 0.01), bMinus = std::max(one.bMinus, 0.01);
  const double width = std::log10(2.0) * (1.0 / bPlus + 1.0 / bMinus);
  const double lambdaStep = std::min(0.2 * width, 1.0);
  // Starts: a narrow peak (2 or 5 times as steep) at places about the one component's maximum,
  // over a broad background (a third as steep) at that maximum or half its width to either side.  Each searched a while, the
  // best of them to the end.
  Point best{};
  double bestValue = infinity;
  for (const double steeper : {2.0, 5.0}) {
    for (int place = -2; place <= 2; ++place) {
      for (int background = -1; background <= 1; ++background) {
        Point start{one.u + place * 0.25 * width, std::log(0.6 * one.zhr), std::log(steeper * bPlus),
                    std::log(steeper * bMinus), one.u + background * 0.5 * width,
                    std::log(0.4 * one.zhr), std::log(bPlus / 3.0), std::log(bMinus / 3.0)};
        double startValue = value(start);
        simplexSearch(start, startValue, lambdaStep, 1500, value);
        if (startValue < bestValue) {
          best = start;
          bestValue = startValue;
        }
      }
    }
  }
  if (!simplexSearch(best, bestValue, lambdaStep, 40000, value)) search.failure = FitFailure::NotConverged;
  const std::array<Component, 2> found = componentsOf(best);
  search.components.assign(found.begin(), found.end());
  // Component 1: the narrower one, the larger B+ + B-.
  if (search.components[1].bPlus + search.components[1].bMinus >
      search.components[0].bPlus + search.components[0].bMinus)
    std::swap(search.components[0], search.components[1]);
  return search;
}

// ---------------------------------------------------------------- errors
constexpr std::size_t mostParameters = 8;

// The observed information, the second derivatives of sum (mu - n ln mu) in (u, Z, B+, B-) of
// each component, by differences over about one standard error: the log-likelihood has kinks
// where Lmax passes a period, and differences that wide see them as a likelihood grid does.
bool standardErrors(std::span<const AxisPeriod> periods, std::span<const Component> found,
                    std::vector<double>& errors) {
  const std::size_t n = found.size() * 4;
  std::array<double, mostParameters> x{};
  for (std::size_t k = 0; k < found.size(); ++k) {
    x[4 * k] = found[k].u;
    x[4 * k + 1] = found[k].zhr;
    x[4 * k + 2] = found[k].bPlus;
    x[4 * k + 3] = found[k].bMinus;
  }
  std::vector<Component> trial(found.begin(), found.end());
  const auto value = [&](const std::array<double, mostParameters>& at) {
    for (std::size_t k = 0; k < found.size(); ++k)
      trial[k] = {at[4 * k], at[4 * k + 1], at[4 * k + 2], at[4 * k + 3]};
    return negativeLogLikelihoodOn(periods, trial);
  };
  const double centre = value(x);
  std::array<double, mostParameters> h{};
  std::array<double, mostParameters> cap{};
  for (std::size_t i = 0; i < n; ++i) {
    cap[i] = i % 4 == 0 ? 5.0 : 0.5 * std::fabs(x[i]);
    h[i] = i % 4 == 0 ? 1e-3 : 1e-3 * std::fabs(x[i]);
  }
  const auto shifted = [&](std::size_t i, double by, std::size_t j, double by2) {
    std::array<double, mostParameters> at = x;
    at[i] += by;
    at[j] += by2;
    return value(at);
  };
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < n; ++i) {
      const double second = (shifted(i, h[i], i, 0.0) - 2.0 * centre + shifted(i, -h[i], i, 0.0)) / (h[i] * h[i]);
      if (second > 0.0 && std::isfinite(second)) h[i] = std::min(cap[i], 1.0 / std::sqrt(second));
    }
  }
  Matrix<mostParameters> information{};
  for (std::size_t i = 0; i < n; ++i) {
    information[i][i] = (shifted(i, h[i], i, 0.0) - 2.0 * centre + shifted(i, -h[i], i, 0.0)) / (h[i] * h[i]);
    for (std::size_t j = 0; j < i; ++j) {
      const double mixed = (shifted(i, h[i], j, h[j]) - shifted(i, h[i], j, -h[j]) -
                            shifted(i, -h[i], j, h[j]) + shifted(i, -h[i], j, -h[j])) /
                           (4.0 * h[i] * h[j]);
      information[i][j] = information[j][i] = mixed;
    }
  }
  Matrix<mostParameters> covariance{};
  if (!invertPositiveDefinite(information, covariance, n)) return false;
  errors.resize(n);
  for (std::size_t i = 0; i < n; ++i) errors[i] = std::sqrt(covariance[i][i]);
  return true;
}

}  // namespace

double ProfileComponent::fwhm() const { return std::log10(2.0) * (1.0 / bPlus + 1.0 / bMinus); }

std::string_view fitFailureText(FitFailure failure) {
  switch (failure) {
    case FitFailure::None: return {};
    case FitFailure::FewPeriods: return "fewer than 5 periods";
    case FitFailure::FewMeteors: return "fewer than 30 meteors";
    case FitFailure::FewDegrees: return "no more periods than parameters";
    case FitFailure::EdgeMaximum: return "the maximum lies at the first or last period";
    case FitFailure::NotConverged: return "the search did not converge";
    case FitFailure::AtLimit: return "a slope B at its limit 0.001 or 100 per degree";
    case FitFailure::Undetermined: return "the periods do not determine every parameter";
  }
  return {};
}

double profileZhr(std::span<const ProfileComponent> components, double longitude) {
  double zhr = 0.0;
  for (const ProfileComponent& c : components)
    zhr += componentZhr({0.0, c.zhrMax, c.bPlus, c.bMinus}, within180(longitude - c.lambdaMax));
  return zhr;
}

double negativeLogLikelihood(std::span<const FitPeriod> periods,
                             std::span<const ProfileComponent> components) {
  double sum = 0.0;
  for (const FitPeriod& p : periods) {
    const double mu = p.correctedTime * profileZhr(components, p.solarLongitude);
    if (!(mu > 0.0) || !std::isfinite(mu)) return infinity;
    sum += mu - (p.meteors > 0.0 ? p.meteors * std::log(mu) : 0.0);
  }
  return sum;
}

double profiledNegativeLogLikelihood(std::span<const FitPeriod> periods, double lambdaMax) {
  std::vector<AxisPeriod> axis;
  double meteors = 0.0, time = 0.0;
  for (const FitPeriod& p : periods) {
    axis.push_back(onAxis(p, lambdaMax));
    meteors += p.meteors;
    time += p.correctedTime;
  }
  Regression fit;
  fit.beta = {std::log(meteors / time), 0.2, 0.2};
  solveRegression(axis, 0.0, fit);
  return fit.value;
}

ProfileFit fitProfile(std::span<const FitPeriod> periods, int components) {
  ProfileFit fit;
  fit.periods = static_cast<std::int32_t>(periods.size());
  for (const FitPeriod& p : periods) fit.meteors += p.meteors;
  const std::int32_t parameters = 4 * components;
  if (fit.periods < fewestFitPeriods) return fit;
  fit.failure = FitFailure::FewMeteors;
  if (fit.meteors < fewestProfileMeteors) return fit;
  fit.failure = FitFailure::FewDegrees;
  if (fit.periods <= parameters) return fit;

  const double reference = periods.front().solarLongitude;
  std::vector<AxisPeriod> axis;
  axis.reserve(periods.size());
  for (const FitPeriod& p : periods)
    axis.push_back(onAxis(p, reference));
  const Search search = components == 2 ? fitTwoComponents(axis) : fitOneComponent(axis);
  fit.evaluations = search.evaluations;
  // A maximum at the end of the periods, then a slope outside its limits, say more than a
  // search that did not settle there.
  fit.failure = search.failure;
  if (fit.failure == FitFailure::EdgeMaximum) return fit;
  for (const Component& c : search.components) {
    if (!(c.zhr > 0.0) || !(c.bPlus > lowestSlope && c.bPlus < highestSlope) ||
        !(c.bMinus > lowestSlope && c.bMinus < highestSlope)) {
      fit.failure = FitFailure::AtLimit;
      return fit;
    }
  }
  fit.failure = search.failure;
  if (fit.failure != FitFailure::None) return fit;

  for (const AxisPeriod& p : axis) {
    double zhr = 0.0;
    for (const Component& c : search.components) zhr += componentZhr(c, p.u);
    const double mu = p.correctedTime * zhr;
    fit.pearson += (p.meteors - mu) * (p.meteors - mu) / mu;
    fit.deviance += 2.0 * ((p.meteors > 0.0 ? p.meteors * std::log(p.meteors / mu) : 0.0) - (p.meteors - mu));
  }
  fit.dispersion = std::max(1.0, fit.pearson / (fit.periods - parameters));

  std::vector<double> errors;
  if (!standardErrors(axis, search.components, errors)) {
    fit.failure = FitFailure::Undetermined;
    return fit;
  }
  const double widening = std::sqrt(fit.dispersion);
  for (std::size_t k = 0; k < search.components.size(); ++k) {
    const Component& c = search.components[k];
    ProfileComponent out;
    out.lambdaMax = sphere::reducedDegrees(reference + c.u);
    out.zhrMax = c.zhr;
    out.bPlus = c.bPlus;
    out.bMinus = c.bMinus;
    out.lambdaMaxError = errors[4 * k] * widening;
    out.zhrMaxError = errors[4 * k + 1] * widening;
    out.bPlusError = errors[4 * k + 2] * widening;
    out.bMinusError = errors[4 * k + 3] * widening;
    fit.components.push_back(out);
  }
  fit.failure = FitFailure::None;
  return fit;
}

}  // namespace zhr
