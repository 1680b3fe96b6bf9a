/*
 * Derives the values a night's meteors share once from its header, then combines them with the
 * fields of each meteor line into an observation.
 */
#include "showerid/report/block_values.hpp"

#include "showerid/report/calendar.hpp"
#include "showerid/report/sidereal_time.hpp"

namespace showerid {

BlockValues blockValuesOf(const BlockHeader& header) {
  BlockValues block;
  block.blockLabel = header.blockLabel;
  block.daysSince2000 = daysSince2000(header.year, header.month, header.firstDay);
  block.nightDayNumber = nightDayNumber(header.month, header.firstDay);
  // Needs daysSince2000 from above, so the order of these assignments matters.
  block.zeroHourSiderealTime = zeroHourSiderealTime(block.daysSince2000, header.longitudeSeconds);
  // The floating divisor keeps the fraction of a degree: 181800 arc-seconds give 50.5.
  block.latitude = header.latitudeSeconds / 3600.0;
  return block;
}

MeteorObservation observationOf(const MeteorLine& meteor, const BlockValues& block) {
  MeteorObservation observation;
  observation.meteorNumber = meteor.meteorNumber;
  observation.timeSeconds = meteor.timeSeconds;
  observation.magnitude = meteor.magnitude;
  observation.speed = meteor.speed;
  observation.mark = meteor.mark;
  // Every meteor of the block starts from the same zero-hour value; only its own time differs.
  observation.siderealTime = meteorSiderealTime(meteor.timeSeconds, block.zeroHourSiderealTime);
  observation.latitude = block.latitude;
  observation.beginRa = meteor.beginRa;
  observation.beginDec = meteor.beginDec;
  observation.endRa = meteor.endRa;
  observation.endDec = meteor.endDec;
  return observation;
}

}  // namespace showerid
