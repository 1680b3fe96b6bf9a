/*
 * Builds the rows of a CSV table as text added to the end of a string. A Row lives for one line:
 * its field calls place the commas and end closes the line. Outcome rows share the night's and the
 * meteor's columns and then differ by verdict, while a fault row leaves most columns empty.
 * Nothing checks a row against the header, so the calls must run in the header's order and fill
 * all 24 columns, with empty fields where there is nothing to say.
 */
#include "showerchart/associations_table.hpp"

#include "common/output/escape.hpp"
#include "common/output/decimal_text.hpp"
#include "showerchart/result_field_decimal.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

namespace {

using showerid::MeteorOutcome;
using showerid::MeteorVerdict;
using showerid::ShowerResult;

// The hours are not wrapped at 24: 5025 seconds give 01:23:45 and 86400 give 24:00:00.
void appendClockTime(std::string& out, std::int32_t seconds) {
  const std::int32_t parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += ':';
    if (parts[i] < 10) out += '0';
    meteor_output::appendInteger(out, parts[i]);
  }
}

// Appends the fields of one row, each behind a comma but the first.
class Row {
 public:
  explicit Row(std::string& out) : out_(out) {}

  void text(std::string_view value) {
    separate();
    meteor_output::appendCsvField(out_, value);
  }
  void decimal(double value, int decimals) {
    separate();
    appendResultFieldDecimal(out_, value, decimals);
  }
  void integer(std::int32_t value) {
    separate();
    meteor_output::appendInteger(out_, value);
  }
  void clockTime(std::int32_t seconds) {
    separate();
    appendClockTime(out_, seconds);
  }
  void empty(int count = 1) {
    // An empty field is just its separator. As the first field of a row it writes nothing, but the
    // next field then starts with a comma.
    for (int i = 0; i < count; ++i) separate();
  }
  void end() { out_ += '\n'; }

 private:
  void separate() {
    // A flag tells the first field, not a look at out_, because out_ may already hold earlier
    // rows.
    if (!first_) out_ += ',';
    first_ = false;
  }

  std::string& out_;
  bool first_ = true;
};

void nightFields(Row& row, const NightColumns& night) {
  row.text(night.night);
  row.text(night.eveningDate);
  row.text(night.label);
  row.text(night.latitude);
  row.text(night.longitude);
}

// From meteor to end_dec.
void meteorFields(Row& row, const MeteorOutcome& outcome, std::string_view mark) {
  const showerid::MeteorObservation& o = outcome.observation;
  row.integer(o.meteorNumber);
  row.clockTime(o.timeSeconds);
  row.decimal(o.magnitude, 1);
  row.integer(o.speed);
  row.text(mark);
  row.decimal(o.beginRa, 2);
  row.decimal(o.beginDec, 2);
  row.decimal(o.endRa, 2);
  row.decimal(o.endDec, 2);
}

void showerFields(Row& row, std::string_view code, const ShowerResult& result) {
  row.text(code);
  row.integer(result.angularSpeed);
  row.decimal(result.expectedLength, 1);
  row.decimal(result.pathDistance, 1);
  row.decimal(result.directionAngle, 1);
  row.decimal(result.beginOffset, 1);
  row.decimal(result.radiantDistance, 1);
}

// Must equal the number of fields showerFields writes, since rows without a shower are padded with
// it.
constexpr int showerColumns = 7;

}  // namespace

void appendAssociationsHeader(std::string& out) {
  out +=
      "night,evening_date,night_label,latitude,longitude,meteor,time_ut,magnitude,speed,mark,"
      "begin_ra,begin_dec,end_ra,end_dec,trail_length,outcome,fault,shower,shower_speed,"
      "shower_length,path_distance,direction_angle,begin_offset,radiant_distance\n";
}

void appendOutcomeRows(std::string& out, const NightColumns& night, const MeteorOutcome& outcome,
                       const std::string* showerCodes, std::string_view mark) {
  auto beginRow = [&](Row& row) {
    nightFields(row, night);
    meteorFields(row, outcome, mark);
  };
  switch (outcome.verdict) {
    case MeteorVerdict::NoRadiants:
    case MeteorVerdict::BelowHorizon: {
      Row row(out);
      beginRow(row);
      row.empty();  // trail_length
      row.text(outcome.verdict == MeteorVerdict::NoRadiants ? "no_radiants" : "below_horizon");
      // The fault column and the shower's columns, which brings the row to 5 + 9 + 1 + 1 + 8 = 24
      // fields.
      row.empty(1 + showerColumns);
      row.end();
      return;
    }
    case MeteorVerdict::Sporadic: {
      Row row(out);
      beginRow(row);
      row.decimal(outcome.trailLength, 1);
      row.text("sporadic");
      row.empty(1 + showerColumns);
      row.end();
      return;
    }
    case MeteorVerdict::Shower:
      // Accepted radiants are counted from 1, so element 0 is not read; a count of 0 writes no
      // row.
      for (std::int32_t m = 1; m <= outcome.acceptedCount; ++m) {
        const showerid::AcceptedRadiant& accepted = outcome.accepted[m];
        Row row(out);
        beginRow(row);
        row.decimal(outcome.trailLength, 1);
        row.text("shower");
        row.empty();  // fault
        // The radiant's number starts at 1 and the codes at index 0, so radiant 3 takes
        // showerCodes[2].
        showerFields(row, showerCodes[accepted.radiant - 1], accepted.result);
        row.end();
      }
      return;
  }
}

void appendFaultRow(std::string& out, const NightColumns& night, std::int32_t meteorNumber,
                    std::string_view faultCode) {
  Row row(out);
  nightFields(row, night);
  row.integer(meteorNumber);
  row.empty(8);  // time_ut to end_dec
  row.empty();   // trail_length
  row.text("fault");
  row.text(faultCode);
  row.empty(showerColumns);
  row.end();
}

}  // namespace showerchart
