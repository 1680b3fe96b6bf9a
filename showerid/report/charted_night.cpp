/*
 * Builds one night for charting from the events of the report walk. The calls must come in the
 * order block, meteor list, checked meteors, end of night: opening a block resets what the object
 * remembers of the night before, the meteors leave only their first and last sidereal times, and
 * the end of the night turns these into the chart's centre.
 */
#include "showerid/report/charted_night.hpp"

#include "common/output/palette.hpp"
#include "common/record_io/record_io.hpp"
#include "common/skychart/chart_centre.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/report/block_text.hpp"

namespace showerid {

void ChartedNightFill::blockOpened(ChartedNight& night, std::int32_t ordinal,
                                   const BlockHeader& header, const BlockValues& block) {
  night.ordinal = ordinal;
  decoder_.columnsToUtf8(record_io::view(header.blockLabel), night.label);
  night.label = std::string(withoutEdgeBlanks(night.label));
  night.eveningDate = eveningDateText(header);
  decoder_.columnsToUtf8(record_io::view(header.localityLine), night.locality);
  night.locality = std::string(withoutEdgeBlanks(night.locality));
  // The same night object may be filled again, so a block with a position fault must not keep the
  // former station. Otherwise 180000 arc-seconds become 50.0 degrees.
  night.position.reset();
  if (!header.positionFault)
    night.position = StationDegrees{header.latitudeSeconds / 3600.0,
                                     header.longitudeSeconds / 3600.0};
  night.centreDec = block.latitude;
  night.centreRa = 0.0;
  night.radiants.clear();
  anyMeteor_ = false;
  zeroHourSiderealTime_ = block.zeroHourSiderealTime;
}

void ChartedNightFill::meteorListOpened(ChartedNight& night, const NightRadiantList& list) {
  night.radiants.clear();
  for (std::int32_t m = 1; m <= list.nightRadiantCount; ++m) {
    const NightRadiant& radiant = list.radiants[m];
    ChartedRadiant charted;
    decoder_.toUtf8(withoutEdgeBlanks(record_io::view(radiant.code)), charted.code);
    charted.ra = radiant.position.ra;
    charted.dec = radiant.position.dec;
    charted.direction = radiant.direction;
    charted.radius = associationRadius[static_cast<std::size_t>(radiant.radiusClass)];
    // The list counts from 1 and the colours from 0, so the first radiant takes colour 0.
    charted.colour = meteor_output::showerColour(static_cast<std::size_t>(m - 1));
    night.radiants.push_back(std::move(charted));
  }
}

void ChartedNightFill::meteorChecked(double siderealTime) {
  // Set once per night, while the last time moves on with each meteor; a single meteor gives both.
  if (!anyMeteor_) firstSiderealTime_ = siderealTime;
  lastSiderealTime_ = siderealTime;
  anyMeteor_ = true;
}

void ChartedNightFill::nightEnded(ChartedNight& night) {
  // Without meteors the zero-hour time stands for both ends.
  night.centreRa = anyMeteor_ ? skychart::middleSiderealTime(firstSiderealTime_, lastSiderealTime_)
                              : skychart::middleSiderealTime(zeroHourSiderealTime_,
                                                             zeroHourSiderealTime_);
}

}  // namespace showerid
