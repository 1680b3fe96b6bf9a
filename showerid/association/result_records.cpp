// The meteor records of the result file, unit 11.

#include "showerid/association/detail/result_records.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include "common/record_io/record_io.hpp"
#include "showerid/units.hpp"

namespace showerid {

namespace {

// The view points at the mark inside the caller's observation and copies nothing, so it must not
// outlive that object. The writers below use it only within the writeRecord call, while their
// observation reference is still valid.
std::string_view markText(const MeteorObservation& observation) {
  return std::string_view(&observation.mark, 1);
}

}  // namespace

// t + 40 (t div 60) + 4000 (t div 3600).  The report admits times up to 99:59:59; the sum is
// formed in 64 bits and held to the 32-bit range so that no time can overflow it.
std::int32_t clockTime(std::int32_t timeSeconds) {
  const std::int64_t t = timeSeconds;
  // Both divisions must drop their remainders: every full minute adds 40, turning 60 seconds into
  // 100, and every full hour adds 4000 more, turning 6000 into 10000. For 3661 s this is 3661 + 40
  // * 61 + 4000 * 1 = 10101, read as 1:01:01.
  const std::int64_t clock = t + 40 * (t / 60) + 4000 * (t / 3600);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      clock, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void writeFirstShowerRecord(const MeteorObservation& observation, double trailLength,
                            const ShowerResult& result) {
  // The values below must keep the order of these fields; 5F6.1 takes the last five, from the
  // expected length to the radiant distance. The layout is built on the first call and reused
  // afterwards.
  static const record_io::Layout layout{"I4,I7,F5.1,1X,A1,I3,F5.1,3X,A3,I5,5F6.1"};
  record_io::writeRecord(
      resultUnit, layout,
      {observation.meteorNumber, clockTime(observation.timeSeconds), observation.magnitude,
       markText(observation), observation.speed, trailLength, result.code, result.angularSpeed,
       result.expectedLength, result.pathDistance, result.directionAngle, result.beginOffset,
       result.radiantDistance});
}

void writeNextShowerRecord(const ShowerResult& result) {
  // The 29 blanks match the width of the meteor's fields in the first record (4+7+5+1+1+3+5+3), so
  // the shower code again starts in column 30.
  static const record_io::Layout layout{"29X,A3,I5,5F6.1"};
  record_io::writeRecord(resultUnit, layout,
                         {result.code, result.angularSpeed, result.expectedLength,
                          result.pathDistance, result.directionAngle, result.beginOffset,
                          result.radiantDistance});
}

void writeSporadicRecord(const MeteorObservation& observation, double trailLength) {
  // The text starts in column 30, where a shower line has its code.
  static const record_io::Layout layout{"I4,I7,F5.1,1X,A1,I3,F5.1,3X,A"};
  record_io::writeRecord(resultUnit, layout,
                         {observation.meteorNumber, clockTime(observation.timeSeconds),
                          observation.magnitude, markText(observation), observation.speed,
                          trailLength, "Sporadic"});
}

void writeBelowHorizonRecord(const MeteorObservation& observation) {
  // There is no trail length field, because associateMeteor returns before measuring the trail;
  // the text starts in column 24.
  static const record_io::Layout layout{"I4,I7,F5.1,1X,A1,I3,2X,A"};
  record_io::writeRecord(resultUnit, layout,
                         {observation.meteorNumber, clockTime(observation.timeSeconds),
                          observation.magnitude, markText(observation), observation.speed,
                          "Meteor pod obzorem"});
}

void writeResultRecords(const MeteorOutcome& outcome) {
  switch (outcome.verdict) {
    case MeteorVerdict::NoRadiants:
      return;
    case MeteorVerdict::BelowHorizon:
      writeBelowHorizonRecord(outcome.observation);
      return;
    case MeteorVerdict::Sporadic:
      writeSporadicRecord(outcome.observation, outcome.trailLength);
      return;
    case MeteorVerdict::Shower:
      // The table counts from 1, and associateMeteor gives the Shower verdict only when
      // acceptedCount is at least 1, so this entry is filled. The loop must stop at acceptedCount,
      // as later entries may belong to an earlier meteor.
      writeFirstShowerRecord(outcome.observation, outcome.trailLength, outcome.accepted[1].result);
      for (std::int32_t m = 2; m <= outcome.acceptedCount; ++m)
        writeNextShowerRecord(outcome.accepted[m].result);
      return;
  }
}

}  // namespace showerid
