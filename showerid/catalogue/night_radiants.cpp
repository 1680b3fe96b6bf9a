// The radiants of the showers active in one observing night, and their listing.

#include "showerid/catalogue/night_radiants.hpp"

#include <cstdint>

#include "common/record_io/record_io.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/units.hpp"

namespace showerid {

namespace {

constexpr std::int32_t daysPerYear = 365;

}  // namespace

// A period that runs over the end of the year has its end beyond 364; a night early in the new
// year then lies in that period one year on, and its radiant is taken on that later day.
Activity activityOn(const ShowerEntry& shower, std::int32_t nightDayNumber) {
  const std::int32_t start = shower.activityStart;
  const std::int32_t end = shower.activityEnd;
  if (start <= nightDayNumber && nightDayNumber <= end) return {true, nightDayNumber};
  const std::int32_t yearOn = nightDayNumber + daysPerYear;
  if (start <= yearOn && yearOn <= end) return {true, yearOn};
  return {};
}

// Given:
//   catalogue       the loaded catalogue
//   nightDayNumber  day of the year of the night's evening date, 1 January = 1, compared with
//                   the catalogue's day numbers (1 January = 0) as it stands: the night counts as
//                   the calendar day after its evening date
// Returned:
//   list            the first 40 active showers in catalogue order, with their radiant
//                   directions for the night; manyRadiants when more were active
void findNightRadiants(const Catalogue& catalogue, std::int32_t nightDayNumber,
                       NightRadiantList& list) {
  list.nightRadiantCount = 0;
  list.manyRadiants = false;
  const ShowerTable& showers = catalogue.showers;
  for (std::int32_t shower = 1; shower <= showers.showerCount; ++shower) {
    const ShowerEntry& entry = showers.entries[shower];
    const Activity activity = activityOn(entry, nightDayNumber);
    if (!activity.active) continue;
    if (list.nightRadiantCount == maxNightRadiants) {
      // Counted as active, but the list is full: only the overflow line tells of it.
      list.manyRadiants = true;
      continue;
    }
    list.nightRadiantCount += 1;
    NightRadiant& radiant = list.radiants[list.nightRadiantCount];
    radiant.code = entry.code;
    radiant.radiusClass = entry.radiusClass;
    radiant.velocity = static_cast<double>(entry.velocity);
    radiant.position = radiantOnDay(catalogue, shower, activity.evaluationDay);
    radiant.direction = sphere::unitVector(radiant.position.ra * sphere::radiansPerDegree,
                                           radiant.position.dec * sphere::radiansPerDegree);
  }
}

void writeNightRadiantListing(const BlockLabel& blockLabel, const NightRadiantList& list) {
  static const record_io::Layout firstRadiantLine{"/,1X,A20,3X,A3,2I5"};
  static const record_io::Layout furtherRadiantLine{"24X,A3,2I5"};
  static const record_io::Layout noRadiantLine{"/,1X,A20,3X,A"};
  static const record_io::Layout manyRadiantsLine{"24X,'Many radiants'"};

  for (std::int32_t m = 1; m <= list.nightRadiantCount; ++m) {
    const NightRadiant& radiant = list.radiants[m];
    const RadiantOnDay& position = radiant.position;
    if (m == 1) {
      record_io::writeRecord(resultUnit, firstRadiantLine,
                             {blockLabel, radiant.code, position.roundedRa, position.roundedDec});
      continue;
    }
    record_io::writeRecord(resultUnit, furtherRadiantLine,
                           {radiant.code, position.roundedRa, position.roundedDec});
  }
  if (list.nightRadiantCount == 0)
    record_io::writeRecord(resultUnit, noRadiantLine, {blockLabel, "Not radiant selected"});
  if (list.manyRadiants) record_io::writeRecord(resultUnit, manyRadiantsLine);
}

void showBlockLabel(const BlockLabel& blockLabel) {
  static const record_io::Layout consoleLabel{"1X,A"};
  record_io::writeRecord(record_io::consoleUnit, consoleLabel, {blockLabel});
}

void selectNightRadiants(const Catalogue& catalogue, std::int32_t nightDayNumber,
                         const BlockLabel& blockLabel, NightRadiantList& list) {
  showBlockLabel(blockLabel);
  findNightRadiants(catalogue, nightDayNumber, list);
  writeNightRadiantListing(blockLabel, list);
}

}  // namespace showerid
