// The radiants of the showers active in one observing night, and their listing.

#include "showerid/catalogue/night_radiants.hpp"

#include <cstdint>

#include "common/record_io/record_io.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/units.hpp"

namespace showerid {

namespace {

constexpr std::int32_t daysPerYear = 365;

// The day at which an active shower's radiant is computed, or no value when the shower is not
// active.  A period that runs over the end of the year has its end beyond 364; a night early in
// the new year then lies in that period one year on, and its radiant is taken on that later day.
struct Activity {
  bool active = false;
  std::int32_t evaluationDay = 0;
};

Activity activityOn(const ShowerEntry& shower, std::int32_t nightDayNumber) {
  const std::int32_t start = shower.activityStart;
  const std::int32_t end = shower.activityEnd;
  if (start <= nightDayNumber && nightDayNumber <= end) return {true, nightDayNumber};
  const std::int32_t yearOn = nightDayNumber + daysPerYear;
  if (start <= yearOn && yearOn <= end) return {true, yearOn};
  return {};
}

void writeRadiantLine(std::int32_t entry, const BlockLabel& blockLabel, const ShowerCode& code,
                      const RadiantOnDay& radiant) {
  static const record_io::Layout firstRadiantLine{"/,1X,A20,3X,A3,2I5"};
  static const record_io::Layout furtherRadiantLine{"24X,A3,2I5"};
  if (entry == 1) {
    record_io::writeRecord(resultUnit, firstRadiantLine,
                           {blockLabel, code, radiant.roundedRa, radiant.roundedDec});
    return;
  }
  record_io::writeRecord(resultUnit, furtherRadiantLine,
                         {code, radiant.roundedRa, radiant.roundedDec});
}

}  // namespace

// Given:
//   catalogue       the loaded catalogue
//   nightDayNumber  day of the year of the night's evening date, 1 January = 1, compared with
//                   the catalogue's day numbers (1 January = 0) as it stands: the night counts as
//                   the calendar day after its evening date
//   blockLabel      columns 1-20 of the block's header line
// Returned:
//   list            the first 40 active showers in catalogue order, with their radiant
//                   directions for the night
//
// Shows the block label on the console and writes the night's radiant listing to the result
// file: an empty line, then one line per listed radiant (or the no-radiant line), then the
// overflow line when more than 40 showers are active.
void selectNightRadiants(const Catalogue& catalogue, std::int32_t nightDayNumber,
                         const BlockLabel& blockLabel, NightRadiantList& list) {
  static const record_io::Layout consoleLabel{"1X,A"};
  static const record_io::Layout noRadiantLine{"/,1X,A20,3X,A"};
  static const record_io::Layout manyRadiantsLine{"24X,'Many radiants'"};

  record_io::writeRecord(record_io::consoleUnit, consoleLabel, {blockLabel});

  list.nightRadiantCount = 0;
  bool manyRadiants = false;
  const ShowerTable& showers = catalogue.showers;
  for (std::int32_t shower = 1; shower <= showers.showerCount; ++shower) {
    const ShowerEntry& entry = showers.entries[shower];
    const Activity activity = activityOn(entry, nightDayNumber);
    if (!activity.active) continue;
    if (list.nightRadiantCount == maxNightRadiants) {
      // Counted as active, but the list is full: only the overflow line tells of it.
      manyRadiants = true;
      continue;
    }
    list.nightRadiantCount += 1;
    const std::int32_t m = list.nightRadiantCount;
    NightRadiant& radiant = list.radiants[m];
    radiant.code = entry.code;
    radiant.radiusClass = entry.radiusClass;
    radiant.velocity = static_cast<double>(entry.velocity);

    const RadiantOnDay position = radiantOnDay(catalogue, shower, activity.evaluationDay);
    radiant.direction =
        sphere::unitVector(position.ra * sphere::radiansPerDegree, position.dec * sphere::radiansPerDegree);
    writeRadiantLine(m, blockLabel, radiant.code, position);
  }

  if (list.nightRadiantCount == 0)
    record_io::writeRecord(resultUnit, noRadiantLine, {blockLabel, "Not radiant selected"});
  if (manyRadiants) record_io::writeRecord(resultUnit, manyRadiantsLine);
}

}  // namespace showerid
