/*
 * Turns the events of the report reader into CSV rows, a Night for the listener and running
 * totals. Opening a block ends the previous night and resets the shared night_ and columns_; the
 * radiant list, the decided meteors and the faults then fill them. The listener receives night_ by
 * reference and the next block overwrites it, so it must copy whatever it wants to keep. After the
 * last event finish() has to be called, or the last night never reaches the listener.
 */
#include "showerchart/chart_walk.hpp"

#include "common/output/palette.hpp"
#include "common/record_io/record_io.hpp"
#include "common/output/decimal_text.hpp"
#include "showerchart/result_field_decimal.hpp"
#include "common/skychart/skychart.hpp"
#include "showerchart/output_fault.hpp"
#include "showerid/association.hpp"
#include "showerid/report.hpp"

namespace showerchart {

namespace {

// Dividing by 3600.0 keeps the fraction: 179676 arc seconds are 49.91 degrees.
std::string degreesText(std::int32_t arcSeconds) {
  std::string text;
  appendResultFieldDecimal(text, arcSeconds / 3600.0, 4);
  return text;
}

sphere::Vector3 directionOf(double ra, double dec) {
  return sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
}

ChartOutcome chartOutcomeOf(showerid::MeteorVerdict verdict) {
  switch (verdict) {
    case showerid::MeteorVerdict::NoRadiants: return ChartOutcome::NoRadiants;
    case showerid::MeteorVerdict::BelowHorizon: return ChartOutcome::BelowHorizon;
    case showerid::MeteorVerdict::Sporadic: return ChartOutcome::Sporadic;
    case showerid::MeteorVerdict::Shower: return ChartOutcome::Shower;
  }
  return ChartOutcome::Sporadic;
}

}  // namespace

ChartWalk::ChartWalk(meteor_output::ReplacedFile& csv, NightListener& nights)
    : csv_(csv), nights_(nights) {
  appendAssociationsHeader(rows_);
}

void ChartWalk::blockOpened(const showerid::BlockHeader& header,
                            const showerid::BlockValues& block) {
  // The previous night must go out before anything below changes night_, listOpened_ or the
  // ordinal.
  endNight();
  nightOpen_ = true;
  listOpened_ = false;
  totals_.nights += 1;

  fill_.blockOpened(night_, totals_.nights, header, block);
  night_.meteors.clear();
  night_.links.clear();
  // night_ is reused from block to block, so counts left standing here would be added to those of
  // the next night.
  night_.showerMeteors = night_.sporadicMeteors = night_.noRadiantMeteors =
      night_.belowHorizonMeteors = night_.faultyLines = 0;

  columns_.night.clear();
  meteor_output::appendInteger(columns_.night, night_.ordinal);
  columns_.eveningDate = night_.eveningDate;
  columns_.label = night_.label;
  // A position fault leaves both coordinate columns empty, so that the rows do not show a false
  // position.
  columns_.latitude = header.positionFault ? std::string() : degreesText(header.latitudeSeconds);
  columns_.longitude = header.positionFault ? std::string() : degreesText(header.longitudeSeconds);
}

void ChartWalk::meteorListOpened(const showerid::BlockValues&,
                                 const showerid::NightRadiantList& list) {
  listOpened_ = true;
  totals_.charts += 1;
  fill_.meteorListOpened(night_, list);
  // The codes stand in the order of night_.radiants, so one radiant number serves for both lists.
  // They are collected once per list, ready for the row of every meteor.
  radiantCodes_.clear();
  for (const showerid::ChartedRadiant& radiant : night_.radiants) radiantCodes_.push_back(radiant.code);
}

void ChartWalk::meteorDecided(const showerid::MeteorOutcome& outcome) {
  const showerid::MeteorObservation& o = outcome.observation;
  mark_.clear();
  // A blank mark stays an empty string; any other byte is decoded to UTF-8 before it enters the
  // row.
  if (o.mark != ' ') fill_.decoder().toUtf8(std::string_view(&o.mark, 1), mark_);
  appendOutcomeRows(rows_, columns_, outcome, radiantCodes_.data(), mark_);
  handOver(csv_, rows_);

  fill_.meteorChecked(o.siderealTime);

  ChartMeteor meteor;
  meteor.number = o.meteorNumber;
  meteor.timeSeconds = o.timeSeconds;
  meteor.magnitude = o.magnitude;
  meteor.beginRa = o.beginRa;
  meteor.beginDec = o.beginDec;
  meteor.endRa = o.endRa;
  meteor.endDec = o.endDec;
  meteor.begin = directionOf(o.beginRa, o.beginDec);
  meteor.end = directionOf(o.endRa, o.endDec);
  meteor.trailLength = outcome.trailLength;
  meteor.outcome = chartOutcomeOf(outcome.verdict);
  // A meteor refers to its links by a range in the night's common list, so the start is taken
  // before its own links are added. With 5 links present and 2 accepted radiants, firstLink is 5
  // and the links are numbers 5 and 6.
  meteor.firstLink = static_cast<std::int32_t>(night_.links.size());
  meteor.linkCount = outcome.acceptedCount;
  for (std::int32_t m = 1; m <= outcome.acceptedCount; ++m) {
    const showerid::AcceptedRadiant& accepted = outcome.accepted[m];
    // Accepted entries and radiant numbers both count from 1, while night_.radiants counts from 0:
    // radiant 3 is element 2. A meteor accepted for two radiants raises the count of both, but
    // showerMeteors only once.
    night_.links.push_back(ChartLink{accepted.radiant - 1, accepted.footPoint});
    night_.radiants[static_cast<std::size_t>(accepted.radiant - 1)].meteorCount += 1;
  }
  night_.meteors.push_back(meteor);

  totals_.meteors += 1;
  switch (meteor.outcome) {
    case ChartOutcome::Shower:
      night_.showerMeteors += 1;
      totals_.showerMeteors += 1;
      break;
    case ChartOutcome::Sporadic:
      night_.sporadicMeteors += 1;
      totals_.sporadicMeteors += 1;
      break;
    case ChartOutcome::NoRadiants:
      night_.noRadiantMeteors += 1;
      totals_.noRadiantMeteors += 1;
      break;
    case ChartOutcome::BelowHorizon:
      night_.belowHorizonMeteors += 1;
      totals_.belowHorizonMeteors += 1;
      break;
  }
}

// Block faults change no row: the CSV is a table of meteor lines.  Those of the header and the
// locality line come before the block opens and show in its columns (an empty date or site).
void ChartWalk::blockFault(const showerid::BlockLabel&, std::string_view) {}

// A faulty line gets a row and is counted apart; it never joins night_.meteors or the count of
// checked meteors.
void ChartWalk::meteorFault(const showerid::BlockLabel&, std::int32_t meteorNumber,
                            std::string_view faultCode) {
  appendFaultRow(rows_, columns_, meteorNumber, faultCode);
  handOver(csv_, rows_);
  night_.faultyLines += 1;
  totals_.faultyLines += 1;
}

void ChartWalk::finish() {
  endNight();
  handOver(csv_, rows_);
}

// Clearing nightOpen_ makes a repeated call harmless, and the call from the first block does
// nothing because no night is open yet.
void ChartWalk::endNight() {
  if (!nightOpen_) return;
  nightOpen_ = false;
  fill_.nightEnded(night_);
  nights_.nightEnded(night_, listOpened_);
}

}  // namespace showerchart
