// Recovery of known population indices through the real programs: meteors drawn from the
// magnitude distribution with known r and L are written as a report, tabulated by the built
// magdist and fitted by the built popindex; each r must come back within three standard errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/child_process.hpp"
#include "tests/support/csv_reader.hpp"

namespace {

constexpr int meteorsPerShower = 3000;
// magdist tabulates magnitudes from -9.5: brighter draws are among the lines it rejects.
constexpr int brightestTabulated = -9;

// The distribution written out here from its formula, apart from popindex's code:
// weights r^k p(L - k), p(x) = 1 - exp(-z(x + 0.5)), over -0.5 < L - k <= 50.
std::map<int, double> modelWeights(double r, double L) {
  std::map<int, double> weights;
  for (int k = static_cast<int>(std::floor(L)) - 51; k <= static_cast<int>(std::ceil(L)) + 1; ++k) {
    const double x = L - k;
    if (!(x > -0.5 && x <= 50.0)) continue;
    const double u = x + 0.5;
    const double z = 0.0037 * u + 0.0019 * u * u + 0.00271 * u * u * u + 0.0009 * u * u * u * u;
    weights[k] = std::pow(r, k) * (1.0 - std::exp(-z));
  }
  return weights;
}

// Whole magnitudes drawn by the inverse of the cumulative distribution, from a generator whose
// sequence the C++ standard fixes.
std::vector<int> drawMagnitudes(double r, double L, int count, std::mt19937_64& generator) {
  const std::map<int, double> weights = modelWeights(r, L);
  double total = 0.0;
  for (const auto& [k, w] : weights) total += w;
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) {
    const double u = static_cast<double>(generator() >> 11) * 0x1.0p-53 * total;
    double cumulative = 0.0;
    int magnitude = weights.rbegin()->first;
    for (const auto& [k, w] : weights) {
      cumulative += w;
      if (u < cumulative) {
        magnitude = k;
        break;
      }
    }
    drawn.push_back(magnitude);
  }
  return drawn;
}

struct Shower {
  const char* code;
  double r;
};
const Shower showers[] = {{"RLO", 1.8}, {"RMI", 2.2}, {"RHI", 3.0}};
const double limits[] = {5.5, 6.2};

struct Expected {
  double r;
  int meteors;
};

// One section per limiting magnitude, one shower per r; the meteors in one list, the showers
// taking turns.  Shower codes in columns 14-16, magnitudes in 19-22, as in the demo.
std::string recoveryReport(std::map<std::string, Expected>& expected) {
  std::mt19937_64 generator(20230812);
  std::string report;
  char line[64];
  for (double L : limits) {
    std::snprintf(line, sizeof line, "Recovery at LM %.1f", L);
    report += "====================\n" + std::string(line) + "\n--------------------\n";
    std::vector<std::vector<int>> drawn;
    for (const Shower& shower : showers) {
      drawn.push_back(drawMagnitudes(shower.r, L, meteorsPerShower, generator));
      int tabulated = 0;
      for (int k : drawn.back()) tabulated += k >= brightestTabulated ? 1 : 0;
      std::snprintf(line, sizeof line, "%.1f", L);
      expected[std::string(line) + " " + shower.code] = {shower.r, tabulated};
    }
    int number = 1;
    for (int i = 0; i < meteorsPerShower; ++i) {
      for (std::size_t s = 0; s < drawn.size(); ++s) {
        std::snprintf(line, sizeof line, "%4d  %04d   %s  %4.1f\n", number++ % 10000, 2200,
                      showers[s].code, static_cast<double>(drawn[s][static_cast<std::size_t>(i)]));
        report += line;
      }
    }
  }
  report += "====================\n";
  return report;
}

TEST(Recovery, KnownPopulationIndicesComeBackWithinThreeSigma) {
  reliability::ScratchFolder folder("popindex_recovery");
  std::map<std::string, Expected> expected;
  reliability::writeFile(folder / "report.txt", recoveryReport(expected));

  reliability::ChildSetup magdist =
      reliability::commandIn(folder.path(), reliability::magdistPath(), {"report.txt", "tables.txt"});
  magdist.consoleText = "14 19\n";
  const reliability::ChildRun tabulated = reliability::runChild(magdist);
  ASSERT_EQ(tabulated.status, 0) << tabulated.console << tabulated.errors;

  const reliability::ChildRun fitted = reliability::runChild(reliability::commandIn(
      folder.path(), POPINDEX_BINARY, {"tables.txt", "--csv", "results.csv"}));
  ASSERT_EQ(fitted.status, 0) << fitted.errors;
  EXPECT_EQ(fitted.errors, "");

  const csv_test::CsvText csv = csv_test::readCsv(reliability::readFile(folder / "results.csv"));
  ASSERT_TRUE(csv.ok()) << "line " << csv.faultLine << ": " << csv.fault;
  ASSERT_FALSE(csv.records.empty());
  EXPECT_EQ(csv.records.front(),
            (csv_test::Record{"section", "tag", "shower", "meteors", "limiting_magnitude", "r",
                              "r_error", "left_out", "note"}));
  int checked = 0;
  for (std::size_t i = 1; i < csv.records.size(); ++i) {
    const csv_test::Record& f = csv.records[i];
    ASSERT_EQ(f.size(), 9u) << "record " << i;
    const std::string key = f[4].substr(0, 3) + " " + f[2];
    ASSERT_EQ(expected.count(key), 1u) << key;
    const Expected& e = expected.at(key);
    EXPECT_EQ(std::stod(f[3]), e.meteors) << key;
    EXPECT_EQ(f[7], "0.0") << key;
    EXPECT_EQ(f[8], "") << key;
    const double r = std::stod(f[5]);
    const double sigma = std::stod(f[6]);
    EXPECT_GT(sigma, 0.0) << key;
    EXPECT_LT(sigma, 0.05 * e.r) << key << ": a few thousand meteors fix r to a few percent";
    EXPECT_LT(std::fabs(r - e.r), 3.0 * sigma) << key << ": r " << r << ", true r " << e.r;
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

}  // namespace
