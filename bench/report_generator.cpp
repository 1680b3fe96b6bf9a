/*
 * Simulates watches of meteors, writes them as a fixed-column text report and keeps the values of
 * the unspoiled lines in memory. writeReport first collects the dates that suit the request, then
 * repeats openBlock, which draws a station and a night and writes the block's heading, followed by
 * that block's meteor lines. Each meteor gets a time, from which its zenith follows, and then a
 * trail from showerTrail or sporadicTrail that stays above that zenith's horizon. One random
 * generator and one line buffer pass through all these steps, so adding, removing or moving a draw
 * changes everything generated after it.
 */
#include "bench/report_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "bench/sky.hpp"
#include "bench/splitmix64.hpp"
#include "bench/text_line.hpp"

namespace bench {
namespace {

// Observatories with their positions in degrees, minutes and seconds; south and west negative
// through the hemisphere letters.
struct Station {
  const char* name;
  const char* tag;  // six characters for the block label
  // The degree fields hold no sign, so a new station in the south or west needs its letter here.
  char latitudeHemisphere;
  int latDeg, latMin, latSec;
  char longitudeSide;
  int lonDeg, lonMin, lonSec;
};

constexpr Station kStations[] = {
    {"Ondrejov", "ONDREJ", 'N', 49, 54, 38, 'E', 14, 46, 51},
    {"Skalnate Pleso", "SKALPL", 'N', 49, 11, 21, 'E', 20, 14, 2},
    {"Greenwich", "GREENW", 'N', 51, 28, 40, 'W', 0, 0, 5},
    {"Pic du Midi", "PICMID", 'N', 42, 56, 12, 'E', 0, 8, 32},
    {"Calar Alto", "CALALT", 'N', 37, 13, 25, 'W', 2, 32, 46},
    {"Roque de los Muchachos", "LAPALM", 'N', 28, 45, 36, 'W', 17, 53, 31},
    {"Sutherland", "SUTHER", 'S', 32, 22, 46, 'E', 20, 48, 39},
    {"La Silla", "LASILL", 'S', 29, 15, 27, 'W', 70, 44, 15},
};

// Both separators are 20 characters long, so the column titles that openBlock puts at column 21
// follow the list separator directly.
constexpr const char* kBlockSeparator = "====================";
constexpr const char* kListSeparator = "--------------------";

struct NightDate {
  std::int32_t month = 0;
  std::int32_t day = 0;
};

// The month lengths of the report's date check: February always has 29 days.
std::int32_t checkedMonthLength(std::int32_t month) {
  // Gives the second date of a block heading: 28 February is followed by 29 in every year, and 31
  // December by 1. The month must be 1 to 12, as it is used as an index without a check.
  static constexpr std::int32_t kLengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kLengths[month - 1];
}

// Evening dates (28 February at the latest in February) of the nights wanted.
std::vector<NightDate> candidateNights(const std::vector<CatalogueShower>& showers,
                                       NightChoice choice) {
  // With 28 days here, 29 February is never an evening date, whatever year is drawn later.
  static constexpr std::int32_t kRealLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<NightDate> nights;
  for (std::int32_t month = 1; month <= 12; ++month) {
    for (std::int32_t day = 1; day <= kRealLengths[month - 1]; ++day) {
      const std::int32_t night = nightDayNumber(month, day);
      bool anyActive = false;
      for (const CatalogueShower& shower : showers) {
        std::int32_t evaluationDay = 0;
        anyActive = anyActive || isActiveOnNight(shower, night, evaluationDay);
      }
      // Keeps active nights for ShowerNights and the others for QuietNights. With an empty
      // catalogue the first choice yields no night and the second all 365.
      if (anyActive == (choice == NightChoice::ShowerNights)) nights.push_back({month, day});
    }
  }
  return nights;
}

// A unit vector perpendicular to `v` in a random direction.
Vec3 randomPerpendicular(SplitMix64& rng, const Vec3& v) {
  // The helper axis must not be nearly parallel to `v`, or the cross product would shrink towards
  // zero and its normalised direction would be unreliable. Near the poles, with |z| from 0.9 up,
  // the x axis is taken instead of the z axis.
  const Vec3 helper = std::fabs(v[2]) < 0.9 ? Vec3{0.0, 0.0, 1.0} : Vec3{1.0, 0.0, 0.0};
  const Vec3 first = normalised(cross(v, helper));
  // `v` and `first` are perpendicular unit vectors, so this product has unit length already and
  // needs no normalising.
  const Vec3 second = cross(v, first);
  return along(first, second, rng.uniform(0.0, 2.0 * std::numbers::pi));
}

// The direction nudged by up to about `degrees` in each component: the plotting error.
Vec3 scattered(SplitMix64& rng, const Vec3& v, double degrees) {
  const double s = degrees * radiansPerDegree;
  // The draws stand in a braced list, which C++ evaluates from left to right, so they go to x, y
  // and z in that order.
  return normalised({v[0] + rng.uniform(-s, s), v[1] + rng.uniform(-s, s), v[2] + rng.uniform(-s, s)});
}

// The dot product of a direction and the zenith, both unit vectors, is the sine of the altitude.
// Comparing it with the sine of the limit, about 0.052 for 3 degrees, saves an arcsine for each
// trail.
const double kLowestEnd = std::sin(3.0 * radiansPerDegree);

struct Trail {
  Vec3 begin{};
  Vec3 end{};
};

// A trail on a great circle through the radiant, moving away from it, with both ends at least
// 3 degrees above the horizon; false when no such trail was found in a few tries.
bool showerTrail(SplitMix64& rng, const Vec3& radiant, const Vec3& zenith, Trail& trail) {
  // The tries are limited because a radiant far below the horizon may allow no visible trail at
  // all. After a failure `trail` holds the last rejected attempt, which the caller must replace.
  for (int attempt = 0; attempt < 24; ++attempt) {
    const Vec3 away = randomPerpendicular(rng, radiant);
    const double start = rng.uniform(3.0, 40.0) * radiansPerDegree;
    // The end lies at start + length from the radiant, hence 5 to 62 degrees before the scatter.
    // Altitudes are tested after the scatter, so the limit holds for the trail as it is kept.
    const double length = rng.uniform(2.0, 22.0) * radiansPerDegree;
    trail.begin = scattered(rng, along(radiant, away, start), 0.6);
    trail.end = scattered(rng, along(radiant, away, start + length), 0.6);
    if (dot(trail.begin, zenith) > kLowestEnd && dot(trail.end, zenith) > kLowestEnd) return true;
  }
  return false;
}

// A trail in a random direction with its begin point at least 12 degrees high; now and then a
// stationary one (both ends the same).
void sporadicTrail(SplitMix64& rng, const Vec3& zenith, Trail& trail) {
  const double lowestBegin = std::sin(12.0 * radiansPerDegree);
  for (;;) {
    // A uniform z together with a uniform azimuth spreads the points evenly over the sphere; a
    // uniform declination would crowd them at the poles.
    const double z = rng.uniform(-1.0, 1.0);
    const double azimuth = rng.uniform(0.0, 2.0 * std::numbers::pi);
    const double r = std::sqrt(1.0 - z * z);
    trail.begin = {r * std::sin(azimuth), r * std::cos(azimuth), z};
    // About 40 percent of the sphere lies higher than 12 degrees, so a begin point is found after
    // two or three draws on average.
    if (dot(trail.begin, zenith) <= lowestBegin) continue;
    if (rng.chance(0.003)) {
      trail.end = trail.begin;
      return;
    }
    const double length = rng.uniform(1.5, 25.0) * radiansPerDegree;
    trail.end = along(trail.begin, randomPerpendicular(rng, trail.begin), length);
    // When the end is too low the loop draws a new begin point as well, not just another
    // direction.
    if (dot(trail.end, zenith) > kLowestEnd) return;
  }
}

// Right ascension and declination in hundredths of a degree, as the report writes them.
struct PlottedPoint {
  std::int32_t ra = 0;
  std::int32_t dec = 0;
};

PlottedPoint plotted(const Vec3& v) {
  const RaDec p = raDecOf(v);
  PlottedPoint point{static_cast<std::int32_t>(std::lround(p.ra * 100.0)),
                     static_cast<std::int32_t>(std::lround(p.dec * 100.0))};
  // Rounding can reach a full circle: 359.996 degrees becomes 36000 hundredths, which is turned
  // into 0 so that the report shows 0.00 and not 360.00.
  if (point.ra >= 36000) point.ra -= 36000;
  return point;
}

// The format must take exactly one double, and the column width is whatever that format produces;
// longer text is cut at 15 characters.
void putNumber(TextLine& line, int column, const char* format, double value) {
  char field[16];
  std::snprintf(field, sizeof field, format, value);
  line.put(column, field);
}

struct Block {
  const Station* station = nullptr;
  std::int32_t year = 0;
  NightDate date;
  std::int32_t night = 0;
  double zeroHour = 0.0;
  double latitude = 0.0;
  std::vector<Vec3> radiants;  // the active showers' radiants of the night
};

Block openBlock(SplitMix64& rng, const std::vector<CatalogueShower>& showers,
                const std::vector<NightDate>& nights, int observer, TextLine& line,
                std::FILE* out) {
  Block block;
  block.station = &kStations[rng.below(std::size(kStations))];
  block.year = rng.between(1951, 2010);
  // `nights` must not be empty; writeReport returns before its first block if it is.
  block.date = nights[rng.below(static_cast<std::uint32_t>(nights.size()))];
  block.night = nightDayNumber(block.date.month, block.date.day);
  const Station& s = *block.station;
  // The sign is applied to the whole sum and not to the degrees, because zero degrees cannot carry
  // one: Greenwich, 0 0 5 W, becomes -5 seconds. Sutherland's latitude becomes -116566 seconds, or
  // about -32.38 degrees.
  const std::int32_t latitudeSeconds =
      (s.latDeg * 3600 + s.latMin * 60 + s.latSec) * (s.latitudeHemisphere == 'S' ? -1 : 1);
  const std::int32_t longitudeSeconds =
      (s.lonDeg * 3600 + s.lonMin * 60 + s.lonSec) * (s.longitudeSide == 'W' ? -1 : 1);
  block.latitude = latitudeSeconds / 3600.0;
  block.zeroHour = zeroHourSiderealTime(
      daysSince2000(block.year, block.date.month, block.date.day), longitudeSeconds);
  for (const CatalogueShower& shower : showers) {
    std::int32_t evaluationDay = 0;
    if (!isActiveOnNight(shower, block.night, evaluationDay)) continue;
    double ra = 0.0, dec = 0.0;
    // The radiant moves during the activity, so it is taken for the day that isActiveOnNight
    // returned, which can lie past the year's end.
    radiantOnDay(shower, evaluationDay, ra, dec);
    block.radiants.push_back(directionOf(ra, dec));
  }

  const std::int32_t secondDay =
      block.date.day == checkedMonthLength(block.date.month) ? 1 : block.date.day + 1;
  char text[128];
  line.put(1, kBlockSeparator);
  line.write(out);
  // The observer number is kept to three digits, so the thousandth block shows 000.
  std::snprintf(text, sizeof text, "%04d %02d %02d %02d %-6.6s  visual watch, observer %03d",
                block.year, block.date.month, block.date.day, secondDay, s.tag, observer % 1000);
  line.put(1, text);
  line.write(out);
  std::snprintf(text, sizeof text, "%s %c%02d%02d%02d %c%02d%02d%02d  reported by observer %03d",
                s.name, s.latitudeHemisphere, s.latDeg, s.latMin, s.latSec, s.longitudeSide,
                s.lonDeg, s.lonMin, s.lonSec, observer % 1000);
  line.put(1, text);
  line.write(out);
  const std::uint32_t remarks = rng.below(3);
  for (std::uint32_t i = 0; i < remarks; ++i) {
    std::snprintf(text, sizeof text, "Limiting magnitude 6.%d, clouds %d %%", rng.between(0, 9),
                  rng.between(0, 30));
    line.put(1, text);
    line.write(out);
  }
  line.put(1, kListSeparator);
  line.put(21, "   time  mag sp    begin ra dec   end ra dec");
  line.write(out);
  return block;
}

// The speed code of columns 15-16 and the value the reader makes of it.
void speedCode(SplitMix64& rng, char code[3], std::int32_t& value) {
  // Six codes in ten have the letter in the first column, one in ten has it in the second, and
  // three in ten are numbers from 3 to 40. Letter 2 gives C and the value -3 in either column.
  const std::uint32_t kind = rng.below(10);
  const std::int32_t letter = rng.between(0, 4);
  if (kind < 6) {
    code[0] = static_cast<char>('A' + letter);
    code[1] = ' ';
    value = -(letter + 1);
  } else if (kind < 7) {
    code[0] = ' ';
    code[1] = static_cast<char>('A' + letter);
    value = -(letter + 1);
  } else {
    value = rng.between(3, 40);
    std::snprintf(code, 3, "%2d", value);
  }
  code[2] = '\0';
}

// Spoils one field of a finished meteor line: the time, the magnitude, the speed code or a
// trail coordinate.
void spoil(SplitMix64& rng, TextLine& line) {
  // Each replacement is as wide as the field it covers, so the rest of the line keeps its columns.
  // The values lie outside what the generator itself writes: magnitudes from 7.1 where it stops at
  // 6.0, declinations above 90 and right ascensions above 360.
  char field[16];
  switch (rng.below(4)) {
    case 0:  // minutes 60 to 69
      std::snprintf(field, sizeof field, "%2d6%d%02d", rng.between(0, 23), rng.between(0, 9),
                    rng.between(0, 59));
      line.put(5, field);
      break;
    case 1:
      if (rng.chance(0.5)) {
        putNumber(line, 11, "%4.1f", rng.between(71, 99) / 10.0);
      } else {
        line.put(11, "1..5");
      }
      break;
    case 2:
      line.put(15, rng.chance(0.5) ? "EX" : "c ");
      break;
    default:
      if (rng.chance(0.5)) {
        putNumber(line, 25, "%6.2f", rng.between(9001, 9999) / 100.0);
      } else {
        putNumber(line, 31, "%6.2f", rng.between(36001, 39999) / 100.0);
      }
      break;
  }
}

}  // namespace

bool writeReport(const std::vector<CatalogueShower>& showers, const ReportRequest& request,
                 const std::string& reportPath, std::vector<StoredObservation>& observations,
                 ReportSummary& summary) {
  const std::vector<NightDate> nights = candidateNights(showers, request.nights);
  if (nights.empty()) return false;
  std::FILE* out = std::fopen(reportPath.c_str(), "wb");
  if (out == nullptr) return false;
  static char buffer[1 << 20];
  // The buffer must be set before the first output and must last until fclose. Being static it is
  // shared between calls, so two reports must not be written at the same time.
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);

  SplitMix64 rng(request.seed);
  TextLine line;
  line.put(1, "Visual meteor observations, collected reports");
  line.write(out);

  std::int64_t remaining = request.meteorLines;
  std::vector<double> hours;
  while (remaining > 0) {
    const Block block = openBlock(rng, showers, nights, static_cast<int>(summary.blocks + 1), line, out);
    ++summary.blocks;
    // The last block takes what is left and may therefore have fewer than 50 lines.
    const std::int64_t count = std::min<std::int64_t>(remaining, rng.between(50, 300));
    remaining -= count;

    // Universal times of a watch of 1 to 6 hours that starts between 20:30 and 23:30 local
    // solar time; before noon they belong to the morning date.
    const double longitudeHours =
        (block.station->longitudeSide == 'W' ? -1.0 : 1.0) *
        (block.station->lonDeg + block.station->lonMin / 60.0 + block.station->lonSec / 3600.0) / 15.0;
    const double start = rng.uniform(20.5, 23.5) - longitudeHours;
    const double duration = rng.uniform(1.0, 6.0);
    hours.clear();
    for (std::int64_t i = 0; i < count; ++i) hours.push_back(start + duration * rng.unit());
    // Sorting comes before the times are reduced to one day, so a watch that passes midnight keeps
    // its order, with 23:59 ahead of 00:01.
    std::sort(hours.begin(), hours.end());

    for (std::int64_t i = 0; i < count; ++i) {
      StoredObservation meteor;
      meteor.nightDayNumber = block.night;
      meteor.meteorNumber = static_cast<std::int32_t>(i + 1);
      // West of Greenwich the hours can run past 24: 25.75 h is 92700 s, which becomes 6300 s and
      // is written as 1:45:00.
      meteor.timeSeconds = static_cast<std::int32_t>(hours[i] * 3600.0) % 86400;
      meteor.latitude = block.latitude;
      meteor.siderealTime = meteorSiderealTime(meteor.timeSeconds, block.zeroHour);
      // The zenith's right ascension is the local sidereal time and its declination is the
      // latitude.
      const Vec3 zenith = directionOf(meteor.siderealTime, meteor.latitude);

      Trail trail;
      // Four meteors in ten are sporadic by choice; a night without radiants or a failed
      // showerTrail adds to them.
      const bool fromShower = !block.radiants.empty() && rng.chance(0.6) &&
                              showerTrail(rng, block.radiants[rng.below(static_cast<std::uint32_t>(
                                                   block.radiants.size()))],
                                          zenith, trail);
      if (!fromShower) sporadicTrail(rng, zenith, trail);
      const PlottedPoint begin = plotted(trail.begin);
      const PlottedPoint end = plotted(trail.end);
      // The stored positions come from the rounded hundredths, so they equal what the report shows
      // and not the exact trail.
      meteor.beginRa = begin.ra / 100.0;
      meteor.beginDec = begin.dec / 100.0;
      meteor.endRa = end.ra / 100.0;
      meteor.endDec = end.dec / 100.0;

      // Seven in ten magnitudes are whole or half steps, the others any tenth; both kinds run from
      // -3.0 to 6.0.
      const std::int32_t tenths = rng.chance(0.7) ? 5 * rng.between(-6, 12) : rng.between(-30, 60);
      meteor.magnitude = tenths / 10.0;
      char speed[3];
      speedCode(rng, speed, meteor.speed);
      static constexpr char kMarks[] = "      XTS";
      // Six of the nine characters are blanks, so two thirds of the meteors have no mark. The -1
      // leaves out the terminating zero.
      meteor.mark = kMarks[rng.below(sizeof kMarks - 1)];

      char field[16];
      std::snprintf(field, sizeof field, "%4d", meteor.meteorNumber);
      line.put(1, field);
      const std::int32_t t = meteor.timeSeconds;
      std::snprintf(field, sizeof field, "%2d%02d%02d", t / 3600, t / 60 % 60, t % 60);
      line.put(5, field);
      putNumber(line, 11, "%4.1f", meteor.magnitude);
      line.put(15, speed);
      putNumber(line, 19, "%6.2f", meteor.beginRa);
      putNumber(line, 25, "%6.2f", meteor.beginDec);
      putNumber(line, 31, "%6.2f", meteor.endRa);
      putNumber(line, 37, "%6.2f", meteor.endDec);
      line.put(43, std::string_view(&meteor.mark, 1));

      // The line is spoiled only after it is complete, and its meteor is then not stored. Every
      // meteor line thus counts either as faulty or as one of the two trail kinds.
      if (rng.chance(request.faultyShare)) {
        spoil(rng, line);
        ++summary.faultyLines;
      } else {
        observations.push_back(meteor);
        ++(fromShower ? summary.showerTrails : summary.sporadicTrails);
      }
      line.write(out);
      ++summary.meteorLines;
    }
    if (rng.chance(0.5)) {
      line.put(1, kListSeparator);
      line.write(out);
      line.put(1, "End of watch, sky clear");
      line.write(out);
    }
  }
  line.put(1, kBlockSeparator);
  line.write(out);
  const bool written = std::ferror(out) == 0;
  // fclose stands first so that the file is closed even after a write error; it also reports a
  // failure to write out the last buffered text.
  return std::fclose(out) == 0 && written;
}

}  // namespace bench
