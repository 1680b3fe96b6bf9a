/*
 * Reads a fixed-column shower catalogue and answers on which nights a shower is active and where
 * its radiant then stands. The file gives the shower records first and their dated positions after
 * a blank code. Dates become day numbers that run on past 364 for a shower crossing the new year.
 * isActiveOnNight returns its day on that same scale, and this day is the one to pass to
 * radiantOnDay.
 */
#include "bench/shower_catalogue.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace bench {
namespace {

std::int32_t monthOf(const std::string& text) {
  static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  for (int m = 0; m < 12; ++m) {
    if (text.compare(0, 3, kMonths + 3 * m, 3) == 0) return m + 1;
  }
  return -1;
}

// Columns `first` to `first + width - 1` (from 1) of a line, blank-padded.
std::string columns(const std::string& line, std::size_t first, std::size_t width) {
  // Short lines are allowed: missing columns read as blanks, which integerOf turns into 0.
  std::string field(width, ' ');
  for (std::size_t i = 0; i < width && first - 1 + i < line.size(); ++i) field[i] = line[first - 1 + i];
  return field;
}

std::int32_t integerOf(const std::string& field) {
  return static_cast<std::int32_t>(std::strtol(field.c_str(), nullptr, 10));
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string withoutLineEnd(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::int32_t catalogueDay(std::int32_t month, std::int32_t day) {
  // The integer divisions give the day of a 365-day year counted from 0: 1 January is 0, 1 March
  // is 59 and 31 December is 364.
  return 275 * month / 9 - 7 * (1 + (month + 9) / 12) / 4 + day - 30;
}

bool loadShowerCatalogue(const std::string& path, std::vector<CatalogueShower>& showers) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  // Shower records up to the one with a blank code.
  while (std::getline(in, line)) {
    line = withoutLineEnd(line);
    const std::string code = columns(line, 1, 3);
    if (isBlank(code)) break;
    CatalogueShower shower;
    shower.code = code;
    const std::int32_t startMonth = monthOf(columns(line, 6, 3));
    const std::int32_t endMonth = monthOf(columns(line, 13, 3));
    if (startMonth < 0 || endMonth < 0) return false;
    shower.activityStart = catalogueDay(startMonth, integerOf(columns(line, 10, 2)));
    shower.activityEnd = catalogueDay(endMonth, integerOf(columns(line, 17, 2)));
    // An activity from 28 December to 12 January has the days 361 and 11; the end becomes 376, so
    // start <= end holds for the range tests.
    if (shower.activityEnd < shower.activityStart) shower.activityEnd += 365;
    shower.velocity = integerOf(columns(line, 21, 2));
    showers.push_back(shower);
  }
  // Position blocks: a header naming the shower, then its dated positions.
  CatalogueShower* current = nullptr;
  while (std::getline(in, line)) {
    line = withoutLineEnd(line);
    const std::string first = columns(line, 1, 3);
    // A position line has its day in columns 5-6. Anything that reads as 0 there, a blank line
    // included, counts as a header.
    if (integerOf(columns(line, 5, 2)) == 0) {
      current = nullptr;
      for (CatalogueShower& shower : showers) {
        // This pointer into the vector stays valid because no shower is added during this loop.
        if (shower.code == first) current = &shower;
      }
      continue;
    }
    const std::int32_t month = monthOf(first);
    if (current == nullptr || month < 0) return false;
    DatedPosition position;
    position.day = catalogueDay(month, integerOf(columns(line, 5, 2)));
    // Positions dated up to five days before the start stay in the old year. With a start of 361,
    // 5 January is day 4 and becomes 369.
    if (current->activityEnd > 364 && position.day < current->activityStart - 5) position.day += 365;
    position.ra = integerOf(columns(line, 9, 3));
    position.dec = integerOf(columns(line, 13, 3));
    current->positions.push_back(position);
  }
  for (const CatalogueShower& shower : showers) {
    if (shower.positions.empty()) return false;
  }
  return !showers.empty();
}

bool isActiveOnNight(const CatalogueShower& shower, std::int32_t night, std::int32_t& evaluationDay) {
  if (shower.activityStart <= night && night <= shower.activityEnd) {
    evaluationDay = night;
    return true;
  }
  // The second test finds January nights of a shower that began in December: night 4 is tried as
  // 369. An inactive shower leaves `evaluationDay` unchanged.
  if (shower.activityStart <= night + 365 && night + 365 <= shower.activityEnd) {
    evaluationDay = night + 365;
    return true;
  }
  return false;
}

void radiantOnDay(const CatalogueShower& shower, std::int32_t day, double& ra, double& dec) {
  const std::vector<DatedPosition>& p = shower.positions;
  if (p.size() == 1) {
    ra = p[0].ra;
    dec = p[0].dec;
    return;
  }
  // Needs at least one position, which a successful load guarantees. Days outside the dated range
  // continue the line of the nearest pair: with 100 degrees on day 10 and 110 on day 20, day 25
  // gives 115.
  std::size_t b = 1;
  while (b + 1 < p.size() && p[b].day < day) ++b;
  const DatedPosition& before = p[b - 1];
  const DatedPosition& after = p[b];
  const double span = after.day - before.day;
  // Two positions with the same date would otherwise cause a division by zero.
  if (span == 0.0) {
    ra = after.ra;
    dec = after.dec;
    return;
  }
  const double weightAfter = (day - before.day) / span;
  ra = before.ra + (after.ra - before.ra) * weightAfter;
  dec = before.dec + (after.dec - before.dec) * weightAfter;
}

}  // namespace bench
