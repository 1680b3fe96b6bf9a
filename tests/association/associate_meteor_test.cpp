// What associateMeteor writes to the result file for one meteor.
#include "showerid/association/associate_meteor.hpp"
#include "showerid/association/detail/result_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "record_capture.hpp"
#include "reference_meteor.hpp"

namespace showerid {
namespace {

// The list is filled from index 1, because the count is raised before the radiant is stored; slot
// 0 stays unused.
NightRadiantList nightOf(const std::vector<NightRadiant>& radiants) {
  NightRadiantList night;
  for (const NightRadiant& r : radiants) {
    night.nightRadiantCount += 1;
    night.radiants[night.nightRadiantCount] = r;
  }
  return night;
}

// Runs association and writing together inside the capture, so the tests compare the exact bytes
// of the result file, line ends included.
std::string resultOf(const MeteorObservation& meteor, const std::vector<NightRadiant>& radiants) {
  const NightRadiantList night = nightOf(radiants);
  const capture::Captured out = capture::captureRecords(
      [&] {
        MeteorOutcome outcome;
        associateMeteor(meteor, night, reference_meteor::corrections(), outcome);
        writeResultRecords(outcome);
      });
  // An EXPECT rather than an ASSERT, since a fatal assertion cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(out.childEndedNormally);
  // A marker text keeps "no file was written" distinct from a file that is empty.
  if (!out.resultWritten) return "(no result file)";
  return out.result;
}

const std::string referenceFirstLine =
    "  12  21530  1.0 X 40 12.0   ABC   12   5.3    .0    .1  16.2  22.2\r\n";
// A further accepted radiant repeats none of the meteor's own columns: 29 blanks bring its name
// under the name in the first line.
const std::string referenceNextLine =
    "                             GHI    6   5.3  11.6  35.7  10.6  20.2\r\n";
const std::string referenceSporadicLine = "  12  21530  1.0 X 40 12.0   Sporadic\r\n";
// This line has no trail length; the text follows the speed directly, unlike in the sporadic line.
const std::string referenceBelowHorizonLine = "  12  21530  1.0 X 40  Meteor pod obzorem\r\n";

// Swapping the ends keeps the same arc in the sky but turns the direction of motion round, so
// radiants that accepted the meteor no longer do.
MeteorObservation reversed(MeteorObservation m) {
  std::swap(m.beginRa, m.endRa);
  std::swap(m.beginDec, m.endDec);
  return m;
}

MeteorObservation atLatitude(MeteorObservation m, double latitude) {
  m.latitude = latitude;
  return m;
}

// Sets the speed as it stands after decoding, where -1 to -5 are the letters A to E.
MeteorObservation withSpeed(MeteorObservation m, std::int32_t speed) {
  m.speed = speed;
  return m;
}

NightRadiant withRadiusClass(NightRadiant r, std::int16_t radiusClass) {
  r.radiusClass = radiusClass;
  return r;
}

// The reference meteor is never matched to DEF, so DEF alone yields a sporadic line in which the
// speed column can be checked. Letter A is written as 15 and E as 70, while -7, which decodeSpeed
// would refuse, is written unchanged. The order of the night's list decides which radiant takes
// the first line, and a night without radiants writes nothing, even for a meteor below the
// horizon.
TEST(AssociateMeteor, WritesOneOutcomePerMeteor) {
  using reference_meteor::abc;
  using reference_meteor::def;
  using reference_meteor::ghi;
  const MeteorObservation meteor = reference_meteor::meteor();
  struct Case {
    const char* name;
    MeteorObservation meteor;
    std::vector<NightRadiant> radiants;
    std::string result;
  } const cases[] = {
      {"reference meteor: ABC first, GHI next", meteor, {abc(), def(), ghi()},
       referenceFirstLine + referenceNextLine},
      {"the first accepting radiant takes the first line", meteor, {def(), ghi(), abc()},
       "  12  21530  1.0 X 40 12.0   GHI    6   5.3  11.6  35.7  10.6  20.2\r\n"
       "                             ABC   12   5.3    .0    .1  16.2  22.2\r\n"},
      {"DEF alone", meteor, {def()}, referenceSporadicLine},
      {"trail reversed", reversed(meteor), {abc(), def(), ghi()}, referenceSporadicLine},
      {"southern site", atLatitude(meteor, -50.0), {abc(), def(), ghi()},
       referenceBelowHorizonLine},
      {"empty night", meteor, {}, "(no result file)"},
      {"empty night, below the horizon", atLatitude(meteor, -50.0), {}, "(no result file)"},
      {"speed letter A", withSpeed(meteor, -1), {def()},
       "  12  21530  1.0 X 15 12.0   Sporadic\r\n"},
      {"speed letter E", withSpeed(meteor, -5), {def()},
       "  12  21530  1.0 X 70 12.0   Sporadic\r\n"},
      {"speed in digits", withSpeed(meteor, 33), {def()},
       "  12  21530  1.0 X 33 12.0   Sporadic\r\n"},
      {"speed below the letters kept", withSpeed(atLatitude(meteor, -50.0), -7), {abc()},
       "  12  21530  1.0 X -7  Meteor pod obzorem\r\n"},
      {"a radius class without radius is passed over", meteor,
       {withRadiusClass(abc(), 5), ghi()},
       "  12  21530  1.0 X 40 12.0   GHI    6   5.3  11.6  35.7  10.6  20.2\r\n"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message; the loop then goes on to the remaining cases.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resultOf(c.meteor, c.radiants), c.result);
  }
}

TEST(AssociateMeteor, StationaryMeteor) {
  // A point meteor 2 degrees north of the radiant ABC, which its zenith correction moves 0.07
  // degrees farther away: trail length, direction angle and begin offset are 0, and the path
  // distance is the radiant distance; within the radius of 20 degrees it is accepted.
  MeteorObservation m = reference_meteor::meteor();
  // Equal ends make the trail a single point, which has no direction of its own.
  m.beginRa = m.endRa = 46.0;
  m.beginDec = m.endDec = 60.0;
  // The distance of 2 degrees plus the correction of 0.07 is 2.07, written as 2.1.
  EXPECT_EQ(resultOf(m, {reference_meteor::abc()}),
            "  12  21530  1.0 X 40   .0   ABC    1    .5   2.1    .0    .0   2.1\r\n");
}

TEST(AssociateMeteor, LongTrailShowsItsTrueLength) {
  // From declination 30 over the zenith of a polar site down to declination 30 beyond it.
  MeteorObservation m = reference_meteor::meteor();
  // At latitude 90 the zenith is the celestial pole, so declination 30 lies 60 degrees from it.
  // Right ascensions 0 and 180 are opposite, and the trail measures 60 + 60 = 120 degrees.
  m.latitude = 90.0;
  m.beginRa = 0.0;
  m.beginDec = 30.0;
  m.endRa = 180.0;
  m.endDec = 30.0;
  // The night needs a radiant, because an empty one would write no line at all; this one does not
  // accept the meteor.
  NightRadiant far = reference_meteor::radiant("FAR", 90.0, 10.0, 35.0, 0);
  // The length 120.0 fills its five columns, so it stands against the speed 40 with no blank
  // between them.
  EXPECT_EQ(resultOf(m, {far}), "  12  21530  1.0 X 40120.0   Sporadic\r\n");
}

}  // namespace
}  // namespace showerid
