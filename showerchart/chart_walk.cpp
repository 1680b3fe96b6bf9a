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
  endNight();
  nightOpen_ = true;
  listOpened_ = false;
  totals_.nights += 1;

  night_.ordinal = totals_.nights;
  decoder_.columnsToUtf8(record_io::view(header.blockLabel), night_.label);
  night_.label = showerid::withoutEdgeBlanks(night_.label);
  night_.eveningDate = showerid::eveningDateText(header);
  decoder_.columnsToUtf8(record_io::view(header.localityLine), night_.locality);
  night_.locality = showerid::withoutEdgeBlanks(night_.locality);
  night_.position.reset();
  if (!header.positionFault)
    night_.position = StationPosition{header.latitudeSeconds / 3600.0,
                                      header.longitudeSeconds / 3600.0};
  night_.centreDec = block.latitude;
  night_.centreRa = 0.0;
  night_.radiants.clear();
  night_.meteors.clear();
  night_.links.clear();
  night_.showerMeteors = night_.sporadicMeteors = night_.noRadiantMeteors =
      night_.belowHorizonMeteors = night_.faultyLines = 0;
  zeroHourSiderealTime_ = block.zeroHourSiderealTime;

  columns_.night.clear();
  meteor_output::appendInteger(columns_.night, night_.ordinal);
  columns_.eveningDate = night_.eveningDate;
  columns_.label = night_.label;
  columns_.latitude = header.positionFault ? std::string() : degreesText(header.latitudeSeconds);
  columns_.longitude = header.positionFault ? std::string() : degreesText(header.longitudeSeconds);
}

void ChartWalk::meteorListOpened(const showerid::BlockValues&,
                                 const showerid::NightRadiantList& list) {
  listOpened_ = true;
  totals_.charts += 1;
  radiantCodes_.resize(static_cast<std::size_t>(list.nightRadiantCount));
  for (std::int32_t m = 1; m <= list.nightRadiantCount; ++m) {
    const showerid::NightRadiant& radiant = list.radiants[m];
    ChartRadiant chart;
    decoder_.toUtf8(showerid::withoutEdgeBlanks(record_io::view(radiant.code)), chart.code);
    chart.ra = radiant.position.ra;
    chart.dec = radiant.position.dec;
    chart.direction = radiant.direction;
    chart.radius = showerid::associationRadius[static_cast<std::size_t>(radiant.radiusClass)];
    chart.colour = meteor_output::showerColour(static_cast<std::size_t>(m - 1));
    radiantCodes_[static_cast<std::size_t>(m - 1)] = chart.code;
    night_.radiants.push_back(std::move(chart));
  }
}

void ChartWalk::meteorDecided(const showerid::MeteorOutcome& outcome) {
  const showerid::MeteorObservation& o = outcome.observation;
  mark_.clear();
  if (o.mark != ' ') decoder_.toUtf8(std::string_view(&o.mark, 1), mark_);
  appendOutcomeRows(rows_, columns_, outcome, radiantCodes_.data(), mark_);
  handOver(csv_, rows_);

  if (night_.meteors.empty()) firstSiderealTime_ = o.siderealTime;
  lastSiderealTime_ = o.siderealTime;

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
  meteor.firstLink = static_cast<std::int32_t>(night_.links.size());
  meteor.linkCount = outcome.acceptedCount;
  for (std::int32_t m = 1; m <= outcome.acceptedCount; ++m) {
    const showerid::AcceptedRadiant& accepted = outcome.accepted[m];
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

void ChartWalk::endNight() {
  if (!nightOpen_) return;
  nightOpen_ = false;
  // A night without checked meteors is centred on its zenith at 0h UT of the evening date.
  night_.centreRa = night_.meteors.empty()
                        ? skychart::middleSiderealTime(zeroHourSiderealTime_, zeroHourSiderealTime_)
                        : skychart::middleSiderealTime(firstSiderealTime_, lastSiderealTime_);
  nights_.nightEnded(night_, listOpened_);
}

}  // namespace showerchart
