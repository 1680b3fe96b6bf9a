// Writes seeded IMO-style exports for zhr's benchmark: a rate, a magnitude and a session file.
//
//   imo_generator YEARS RATE_ROWS MAGNITUDE_ROWS SEED FOLDER
//
// Sessions on the nights around the maxima of seven major showers, over YEARS years from 2011,
// at sites spread over the northern mid-latitudes; every period has a row for each shower
// watched (SPO included), and magnitude rows follow some of the periods.  The counts of a
// night's own shower follow a profile peaked at the maximum's date (ZHR 10^(-0.25 |days|) of
// 40, Poisson counts), so that zhr's fitted profile has a maximum to find; the others are flat.  The rows are written
// in the IMO's column order and quoting.  A one-line summary goes to the standard output.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/splitmix64.hpp"

namespace {

struct Maximum {
  const char* code;
  int month;
  int day;
};
// Showers of the IMO working list with the calendar dates of their maxima.
constexpr Maximum maxima[] = {{"QUA", 1, 3},  {"LYR", 4, 22},  {"ETA", 5, 6},  {"PER", 8, 12},
                              {"ORI", 10, 21}, {"LEO", 11, 17}, {"GEM", 12, 14}};

int daysInMonth(int year, int month) {
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

// The date `offset` days from year-month-day.
void shiftDate(int& year, int& month, int& day, int offset) {
  day += offset;
  while (day < 1) {
    if (--month < 1) { month = 12; --year; }
    day += daysInMonth(year, month);
  }
  while (day > daysInMonth(year, month)) {
    day -= daysInMonth(year, month);
    if (++month > 12) { month = 1; ++year; }
  }
}

void writeTime(std::FILE* out, int year, int month, int day, int hour) {
  if (hour >= 24) {
    hour -= 24;
    shiftDate(year, month, day, 1);
  }
  std::fprintf(out, "\"%04d-%02d-%02d %02d:00:00\"", year, month, day, hour);
}

// A Poisson count of mean `mean` (Knuth's product of uniforms; the means here stay below 60).
long long poisson(bench::SplitMix64& random, double mean) {
  const double limit = std::exp(-mean);
  double product = 1.0;
  long long count = -1;
  do {
    ++count;
    product *= (static_cast<double>(random.below(1u << 30)) + 0.5) / static_cast<double>(1u << 30);
  } while (product > limit);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: imo_generator YEARS RATE_ROWS MAGNITUDE_ROWS SEED FOLDER\n");
    return 2;
  }
  const int years = std::atoi(argv[1]);
  const long long rateRows = std::atoll(argv[2]);
  const long long magnitudeRows = std::atoll(argv[3]);
  bench::SplitMix64 random(std::strtoull(argv[4], nullptr, 10));
  const std::string folder = argv[5];
  std::FILE* rates = std::fopen((folder + "/rate.csv").c_str(), "wb");
  std::FILE* magnitudes = std::fopen((folder + "/magnitude.csv").c_str(), "wb");
  std::FILE* sessions = std::fopen((folder + "/session.csv").c_str(), "wb");
  if (!rates || !magnitudes || !sessions || years < 1) {
    std::fprintf(stderr, "imo_generator: cannot write into %s\n", folder.c_str());
    return 1;
  }
  std::fputs("\"Rate ID\";\"User ID\";\"Obs Session ID\";\"Start Date\";\"End Date\";Ra;Decl;"
             "Teff;F;Lm;Shower;Method;Number\n", rates);
  std::fputs("\"Magnitude ID\";\"User ID\";\"Obs Session ID\";Shower;\"Start Date\";\"End Date\";"
             "\"Mag N6\";\"Mag N5\";\"Mag N4\";\"Mag N3\";\"Mag N2\";\"Mag N1\";\"Mag 0\";\"Mag 1\";"
             "\"Mag 2\";\"Mag 3\";\"Mag 4\";\"Mag 5\";\"Mag 6\";\"Mag 7\"\n", magnitudes);
  std::fputs("\"Session ID\";\"Start Date\";\"Observer ID\";\"Submitter ID\";\"Actual Observer Name\";"
             "\"Submitted by\";City;Country;Latitude;Longitude;Elevation\n", sessions);

  constexpr int showersPerPeriod = 3;  // the shower of the night, one other, SPO
  long long rateId = 1000000, magnitudeId = 300000, sessionId = 50000;
  long long writtenRates = 0, writtenMagnitudes = 0, sessionCount = 0;
  // Magnitude rows per rate row of a night's own shower, to reach the number asked for.
  const double magnitudeShare =
      static_cast<double>(magnitudeRows) / (static_cast<double>(rateRows) / showersPerPeriod);
  double magnitudeDebt = 0.0;
  while (writtenRates < rateRows) {
    const long long done = writtenRates;
    const int year = 2011 + static_cast<int>(done * years / rateRows);
    const Maximum& shower = maxima[random.below(std::size(maxima))];
    const Maximum& other = maxima[(&shower - maxima + 1) % std::size(maxima)];
    int y = year, m = shower.month, d = shower.day;
    const int daysFromMaximum = random.between(-3, 2);
    shiftDate(y, m, d, daysFromMaximum);
    const double latitude = 30.0 + random.below(30000) / 1000.0;
    const double longitude = -120.0 + random.below(160000) / 1000.0;
    const int user = 1000 + static_cast<int>(random.below(3000));
    ++sessionId;
    ++sessionCount;
    std::fprintf(sessions, "%lld;", sessionId);
    writeTime(sessions, y, m, d, 20);
    std::fprintf(sessions, ";%d;%d;\"Observer %d\";\"Observer %d\";\"Site %lld\";\"Country\";"
                 "%.10f;%.10f;%d\n", user, user, user, user, sessionId, latitude, longitude,
                 static_cast<int>(random.below(2000)));
    const int periods = random.between(3, 8);
    const double lm = 5.4 + random.below(160) / 100.0;
    for (int p = 0; p < periods && writtenRates < rateRows; ++p) {
      const int hour = 20 + p;
      const double teff = 0.5 + random.below(51) / 100.0;
      const double f = 1.0 + random.below(4) * 0.05;
      const char* codes[showersPerPeriod] = {shower.code, other.code, "SPO"};
      long long ownMeteors = 0;
      for (const char* code : codes) {
        const double days = daysFromMaximum + (hour + 0.5) / 24.0 - 1.0;
        const long long number = code == shower.code
                                     ? poisson(random, teff * 40.0 * std::pow(10.0, -0.25 * std::fabs(days)))
                                     : static_cast<long long>(random.below(8));
        if (code == shower.code) ownMeteors = number;
        std::fprintf(rates, "%lld;%d;%lld;", ++rateId, user, sessionId);
        writeTime(rates, y, m, d, hour);
        std::fputc(';', rates);
        writeTime(rates, y, m, d, hour + 1);
        std::fprintf(rates, ";0.0000;0.0000;%.4f;%.4f;%.2f;\"%s\";\"C\";%lld\n", teff, f, lm, code,
                     number);
        ++writtenRates;
      }
      for (magnitudeDebt += magnitudeShare; magnitudeDebt >= 1.0 && writtenMagnitudes < magnitudeRows;
           magnitudeDebt -= 1.0) {
        std::fprintf(magnitudes, "%lld;%d;%lld;\"%s\";", ++magnitudeId, user, sessionId, shower.code);
        writeTime(magnitudes, y, m, d, hour);
        std::fputc(';', magnitudes);
        writeTime(magnitudes, y, m, d, hour + 1);
        // The meteors over magnitudes -1 to 6, more of the fainter ones.
        long long left = ownMeteors;
        for (int magnitude = -6; magnitude <= 7; ++magnitude) {
          long long n = 0;
          if (magnitude >= -1 && magnitude <= 6 && left > 0) {
            n = magnitude == 6 ? left : static_cast<long long>(random.below(static_cast<std::uint32_t>(left / 3 + 2)));
            if (n > left) n = left;
            left -= n;
          }
          std::fprintf(magnitudes, ";%lld.00", n);
        }
        std::fputc('\n', magnitudes);
        ++writtenMagnitudes;
      }
    }
  }
  const bool closed = std::fclose(rates) == 0 && std::fclose(magnitudes) == 0 && std::fclose(sessions) == 0;
  if (!closed) {
    std::fprintf(stderr, "imo_generator: cannot write into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%s: %lld rate rows, %lld magnitude rows, %lld sessions over %d years\n",
              folder.c_str(), writtenRates, writtenMagnitudes, sessionCount, years);
  return 0;
}
