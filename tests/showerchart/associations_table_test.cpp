// The rows of associations.csv built from hand-made outcomes: one per accepted radiant, else one
// sporadic, below_horizon or no_radiants row, and one row for a meteor line of the error log.
#include "showerchart/associations_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/csv_reader.hpp"

namespace showerchart {
namespace {

using showerid::MeteorOutcome;
using showerid::MeteorVerdict;

// The fields stand in the order of the first five CSV columns, and all are texts: the trailing
// zeros of 49.9100 must come through unchanged. perseidColumns spells out the same values, so
// change the two together.
NightColumns perseidNight() {
  return NightColumns{"2", "1995-08-12", "1995 08 12 13 PER-95", "49.9100", "14.7811"};
}

// Meteor 2 of the demo's Perseid night as the association hands it on.
MeteorOutcome outcomeOf(MeteorVerdict verdict) {
  // acceptedCount is not set here. A test that wants shower rows must set it and fill `accepted`
  // from index 1; the other fields give the row start held in meteorTwoColumns.
  MeteorOutcome outcome;
  outcome.verdict = verdict;
  showerid::MeteorObservation& o = outcome.observation;
  o.meteorNumber = 2;
  // 79548 seconds after midnight, which has to come out as 22:05:48.
  o.timeSeconds = 22 * 3600 + 5 * 60 + 48;
  o.magnitude = 0.5;
  o.speed = 70;
  o.mark = '*';
  o.beginRa = 87.75;
  o.beginDec = 62.52;
  o.endRa = 115.06;
  o.endDec = 58.32;
  outcome.trailLength = 14.0;
  return outcome;
}

// The arguments follow the order of the last six columns, shower_speed to radiant_distance, so a
// call reads like the end of its expected row.
showerid::ShowerResult result(std::int32_t speed, double length, double path, double angle,
                              double offset, double distance) {
  showerid::ShowerResult r;
  r.angularSpeed = speed;
  r.expectedLength = length;
  r.pathDistance = path;
  r.directionAngle = angle;
  r.beginOffset = offset;
  r.radiantDistance = distance;
  return r;
}

// A radiant number counts from 1 while this array counts from 0: radiant 1 is CAP and radiant 3 is
// PER.
const std::string codes[] = {"CAP", "SDA", "PER", "KCG"};

// The mark is passed beside the outcome because the mark column is taken from this argument and
// not from the observation's own `mark`.
std::string rows(const MeteorOutcome& outcome, const NightColumns& night = perseidNight(),
                 std::string_view mark = "*") {
  std::string out;
  appendOutcomeRows(out, night, outcome, codes, mark);
  return out;
}

// Both prefixes end in a comma, so an expected row goes on directly with trail_length, the
// fifteenth column.
const std::string perseidColumns = "2,1995-08-12,1995 08 12 13 PER-95,49.9100,14.7811,";
const std::string meteorTwoColumns = "2,22:05:48,0.5,70,*,87.75,62.52,115.06,58.32,";

// The order matters beyond this test: later tests pick fields by index, such as 6 for the time, 15
// for the outcome and 17 for the shower, and a column put in earlier would shift them.
TEST(AssociationsHeader, NamesTheColumnsInOrder) {
  std::string out;
  appendAssociationsHeader(out);
  EXPECT_EQ(out,
            "night,evening_date,night_label,latitude,longitude,meteor,time_ut,magnitude,speed,"
            "mark,begin_ra,begin_dec,end_ra,end_dec,trail_length,outcome,fault,shower,"
            "shower_speed,shower_length,path_distance,direction_angle,begin_offset,"
            "radiant_distance\n");
}

TEST(OutcomeRows, OneRowPerAcceptedRadiantInListOrder) {
  MeteorOutcome outcome = outcomeOf(MeteorVerdict::Shower);
  outcome.acceptedCount = 2;
  // Radiants 1 and 3 of the night's list accepted it; the codes come from the list.
  outcome.accepted[1].radiant = 1;
  // 27.25 is an exact tie in binary and must give 27.3, so halves round away from zero; rounding
  // half to even would give 27.2.
  outcome.accepted[1].result = result(6, 12.65, 27.25, 29.96, 109.45, 113.44);
  outcome.accepted[2].radiant = 3;
  // -0.04 rounds to zero and must be written 0.0, without a minus sign.
  outcome.accepted[2].result = result(6, 5.5, 0.04, -0.04, 20.0, 27.0);
  // A stale entry beyond the count is not a row.
  outcome.accepted[3].radiant = 4;
  outcome.accepted[3].result = result(99, 1.0, 1.0, 1.0, 1.0, 1.0);
  EXPECT_EQ(rows(outcome),
            perseidColumns + meteorTwoColumns + "14.0,shower,,CAP,6,12.7,27.3,30.0,109.5,113.4\n" +
                perseidColumns + meteorTwoColumns + "14.0,shower,,PER,6,5.5,0.0,0.0,20.0,27.0\n");
}

TEST(OutcomeRows, SporadicBelowHorizonAndNoRadiants) {
  struct Case {
    MeteorVerdict verdict;
    double trailLength;
    std::string decision;  // trail_length to radiant_distance
  } const cases[] = {
      {MeteorVerdict::Sporadic, 17.35, "17.4,sporadic,,,,,,,,"},
      {MeteorVerdict::Sporadic, 0.0, "0.0,sporadic,,,,,,,,"},
      // No trail length where the result file has none.
      {MeteorVerdict::BelowHorizon, 12.0, ",below_horizon,,,,,,,,"},
      {MeteorVerdict::NoRadiants, 12.0, ",no_radiants,,,,,,,,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decision);
    MeteorOutcome outcome = outcomeOf(c.verdict);
    outcome.trailLength = c.trailLength;
    // An accepted table left over from an earlier meteor gives no shower row.
    outcome.acceptedCount = 0;
    // Radiant 2 would show as SDA if this entry were used; the shower columns must stay empty.
    outcome.accepted[1].radiant = 2;
    EXPECT_EQ(rows(outcome), perseidColumns + meteorTwoColumns + c.decision + "\n");
  }
}

TEST(OutcomeRows, ValuesInFullWhereTheResultColumnsOverflow) {
  MeteorOutcome outcome = outcomeOf(MeteorVerdict::Shower);
  showerid::MeteorObservation& o = outcome.observation;
  o.meteorNumber = 123456;
  o.timeSeconds = 0;
  o.magnitude = -12.34;
  o.speed = 1234;
  o.mark = ' ';
  // Rounding to two decimals does not wrap the right ascension: 359.999 becomes 360.00, not 0.00.
  // The end declination of -0.004 loses its sign and becomes 0.00.
  o.beginRa = 359.999;
  o.beginDec = -89.995;
  o.endRa = 0.004;
  o.endDec = -0.004;
  outcome.trailLength = 179.96;
  outcome.acceptedCount = 1;
  outcome.accepted[1].radiant = 4;
  outcome.accepted[1].result = result(-123456, 12345.67, -999.95, 180.0, -1234.56, 0.05);
  // The empty mark argument leaves the column empty although the observation holds a blank.
  EXPECT_EQ(rows(outcome, perseidNight(), ""),
            perseidColumns +
                "123456,00:00:00,-12.3,1234,,360.00,-90.00,0.00,0.00,180.0,shower,,KCG,-123456,"
                "12345.7,-1000.0,180.0,-1234.6,0.1\n");
}

TEST(OutcomeRows, ClockTimes) {
  struct Case {
    std::int32_t seconds;
    const char* text;
  } const cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {60, "00:01:00"}, {3821, "01:03:41"},
      {36000, "10:00:00"}, {86399, "23:59:59"},
  };
  // For example, 3821 = 1 * 3600 + 3 * 60 + 41 gives 01:03:41, each part padded to two digits.
  for (const Case& c : cases) {
    MeteorOutcome outcome = outcomeOf(MeteorVerdict::BelowHorizon);
    outcome.observation.timeSeconds = c.seconds;
    const csv_test::CsvText csv = csv_test::readCsv(rows(outcome));
    ASSERT_TRUE(csv.ok()) << csv.fault;
    ASSERT_EQ(csv.records.size(), 1u);
    EXPECT_EQ(csv.records[0][6], c.text);
  }
}

TEST(OutcomeRows, OutsideTextsAreQuoted) {
  const NightColumns night{"1", "", "a \"quoted\", label", "", ""};
  // One code each with a comma, quotes and a line feed, then a plain PER that no row uses, since
  // only radiants 1 to 3 are accepted.
  const std::string odd[] = {"A,B", "\"Q\"", "x\ny", "PER"};
  MeteorOutcome outcome = outcomeOf(MeteorVerdict::Shower);
  outcome.acceptedCount = 3;
  for (int m = 1; m <= 3; ++m) {
    outcome.accepted[m].radiant = m;
    outcome.accepted[m].result = result(m, 1.0, 2.0, 3.0, 4.0, 5.0);
  }
  std::string out;
  appendOutcomeRows(out, night, outcome, odd, ",");
  const csv_test::CsvText csv = csv_test::readCsv(out);
  ASSERT_TRUE(csv.ok()) << csv.fault << " at line " << csv.faultLine;
  // The line feed in the third code must stay inside its quoted field; unquoted, it would split
  // that row and give a fourth record.
  ASSERT_EQ(csv.records.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const csv_test::Record& row = csv.records[i];
    ASSERT_EQ(row.size(), 24u);
    EXPECT_EQ(row[1], "");
    EXPECT_EQ(row[2], "a \"quoted\", label");
    EXPECT_EQ(row[3], "");
    EXPECT_EQ(row[4], "");
    EXPECT_EQ(row[9], ",");
    // Row i comes from accepted[i + 1], whose radiant is i + 1, which leads back to odd[i].
    EXPECT_EQ(row[17], odd[i]);
  }
  // The first row as written: nothing in it holds a line feed.
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "1,,\"a \"\"quoted\"\", label\",,,2,22:05:48,0.5,70,\",\",87.75,62.52,115.06,58.32,"
            "14.0,shower,,\"A,B\",1,1.0,2.0,3.0,4.0,5.0");
}

TEST(FaultRow, OnlyTheNightTheNumberAndTheCode) {
  struct Case {
    std::int32_t meteor;
    const char* code;
  } const cases[] = {{12, "CAS"}, {13, "XXX"}, {14, "VEL"}, {15, "POS"}, {10000, "CAS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string out;
    appendFaultRow(out, perseidNight(), c.meteor, c.code);
    // Ten commas follow the number, leaving the nine columns from time_ut to trail_length empty;
    // the seven after the code leave shower to radiant_distance empty, which makes 24 fields.
    EXPECT_EQ(out, perseidColumns + std::to_string(c.meteor) + ",,,,,,,,,,fault," + c.code +
                       ",,,,,,,\n");
    const csv_test::CsvText csv = csv_test::readCsv(out);
    ASSERT_TRUE(csv.ok()) << csv.fault;
    ASSERT_EQ(csv.records.size(), 1u);
    EXPECT_EQ(csv.records[0].size(), 24u);
  }
}

TEST(OutcomeRows, EveryRowHasTwentyFourFields) {
  std::string out;
  appendAssociationsHeader(out);
  for (const MeteorVerdict verdict : {MeteorVerdict::NoRadiants, MeteorVerdict::BelowHorizon,
                                      MeteorVerdict::Sporadic, MeteorVerdict::Shower}) {
    MeteorOutcome outcome = outcomeOf(verdict);
    if (verdict == MeteorVerdict::Shower) {
      outcome.acceptedCount = 4;
      // The radiants run 4, 3, 2, 1, so the rows must come out as KCG, PER, SDA, CAP: the order of
      // the accepted table counts, not that of the code list.
      for (int m = 1; m <= 4; ++m) outcome.accepted[m].radiant = 5 - m;
    }
    appendOutcomeRows(out, perseidNight(), outcome, codes, "*");
  }
  appendFaultRow(out, perseidNight(), 3, "POS");
  const csv_test::CsvText csv = csv_test::readCsv(out);
  ASSERT_TRUE(csv.ok()) << csv.fault;
  // The header, one row for each of the three verdicts without a shower, four shower rows and the
  // fault row: nine records.
  ASSERT_EQ(csv.records.size(), 1u + 1 + 1 + 1 + 4 + 1);
  for (const csv_test::Record& row : csv.records) EXPECT_EQ(row.size(), 24u);
  const std::vector<std::string> outcomes = {"no_radiants", "below_horizon", "sporadic", "shower",
                                             "shower",      "shower",        "shower",   "fault"};
  const std::vector<std::string> showers = {"", "", "", "KCG", "PER", "SDA", "CAP", ""};
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    // Record 0 is the header, so the expected lists start at record 1.
    EXPECT_EQ(csv.records[i + 1][15], outcomes[i]) << i;
    EXPECT_EQ(csv.records[i + 1][17], showers[i]) << i;
  }
}

}  // namespace
}  // namespace showerchart
