// The four meteor records of the result file, as they reach the file.
#include "showerid/association/detail/result_records.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "record_capture.hpp"

namespace showerid {
namespace {

// The clock number is hours times 10000 plus minutes times 100 plus seconds: 8130 s is 2 h 15 min
// 30 s, so 21530. Hours do not wrap at 24; 359999 s gives 995959, the largest value of six digits.
TEST(ClockTime, IsTheTimeAsTheNumberHhmmss) {
  struct Case {
    std::int32_t seconds;
    std::int32_t clock;
  } const cases[] = {
      {0, 0},           {59, 59},         {60, 100},       {3599, 5959},     {3600, 10000},
      {8130, 21530},    {43200, 120000},  {86399, 235959}, {359999, 995959},
  };
  for (const Case& c : cases) EXPECT_EQ(clockTime(c.seconds), c.clock) << c.seconds;
}

MeteorObservation meteor(std::int32_t number, std::int32_t seconds, double magnitude, char mark,
                         std::int32_t speed) {
  MeteorObservation m;
  m.meteorNumber = number;
  m.timeSeconds = seconds;
  m.magnitude = magnitude;
  m.mark = mark;
  m.speed = speed;
  return m;
}

// The numeric arguments follow the order of the columns in the line, so a case can be read against
// its expected text from left to right.
ShowerResult shower(const char* code, std::int32_t angularSpeed, double length, double path,
                    double direction, double offset, double distance) {
  ShowerResult r;
  r.code = record_io::makeText<3>(code);
  r.angularSpeed = angularSpeed;
  r.expectedLength = length;
  r.pathDistance = path;
  r.directionAngle = direction;
  r.beginOffset = offset;
  r.radiantDistance = distance;
  return r;
}

TEST(ResultRecords, FieldsStandInTheirColumns) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so each case builds its meteor
    // and shower inside its own body.
    void (*write)();
    std::string line;
  } const cases[] = {
      {"first shower line of the reference meteor",
       [] {
         writeFirstShowerRecord(meteor(12, 8130, 1.0, 'X', 40), 12.003,
                                shower("ABC", 12, 5.2679, 0.045, 0.118, 16.234, 22.235));
       },
       "  12  21530  1.0 X 40 12.0   ABC   12   5.3    .0    .1  16.2  22.2"},
      {"next shower line of the reference meteor",
       [] { writeNextShowerRecord(shower("GHI", 6, 5.2855, 11.593, 35.662, 10.611, 20.163)); },
       "                             GHI    6   5.3  11.6  35.7  10.6  20.2"},
      {"negative begin offset, blank mark, negative magnitude",
       [] {
         // Values round to one decimal and lose the zero before the point: 0.04 becomes .0, 0.05
         // becomes .1 and -10.55 becomes -10.6. The blank mark still takes up its column.
         writeFirstShowerRecord(meteor(3, 0, -2.5, ' ', 5), 0.04,
                                shower("PER", -3, 0.0, 0.0, 0.0, -10.55, 0.05));
       },
       "   3      0 -2.5    5   .0   PER   -3    .0    .0    .0 -10.6    .1"},
      {"fields too wide for their columns",
       [] {
         // A number too wide for its field turns into asterisks of the field's width and leaves
         // its neighbours in place. The eleven after GEM are five for the angular speed and six
         // for the length 12345.6.
         writeFirstShowerRecord(meteor(12345, 359999, -20.0, 'Z', 1000), 180.0,
                                shower("GEM", INT_MAX, 12345.6, 99.96, 179.99, -99.99, 100.0));
       },
       "**** 995959-20.0 Z***180.0   GEM*********** 100.0 180.0-100.0 100.0"},
      {"sporadic line",
       [] { writeSporadicRecord(meteor(12, 8130, 1.0, 'X', 40), 12.003); },
       "  12  21530  1.0 X 40 12.0   Sporadic"},
      {"sporadic stationary meteor",
       [] { writeSporadicRecord(meteor(7, 72000, 0.5, '*', 0), 0.0); },
       "   7 200000   .5 *  0   .0   Sporadic"},
      {"below-horizon line carries no trail length",
       [] { writeBelowHorizonRecord(meteor(12, 8130, 1.0, 'X', 40)); },
       "  12  21530  1.0 X 40  Meteor pod obzorem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const capture::Captured out = capture::captureRecords(c.write);
    // Checked apart from the text, because a child that failed early would otherwise show up only
    // as a puzzling difference in the line.
    EXPECT_TRUE(out.childEndedNormally);
    // Comparing the whole file, not just its start, also proves that one call writes exactly one
    // record, closed by carriage return and line feed.
    EXPECT_EQ(out.result, c.line + "\r\n");
  }
}

}  // namespace
}  // namespace showerid
