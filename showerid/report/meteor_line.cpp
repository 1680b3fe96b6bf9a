#include "showerid/report/meteor_line.hpp"

#include "showerid/report/detail/sexagesimal.hpp"
#include "showerid/report/detail/speed_code.hpp"

namespace showerid {

namespace {

constexpr double lowestMagnitude = -20.0;
constexpr double highestMagnitude = 7.0;

bool inRange(double value, double low, double high) { return value >= low && value <= high; }

// Reads and checks the fields of the line into `meteor`; the code of the first fault, empty when
// there is none.
std::string_view checkFields(const ReportLine& line, MeteorLine& meteor) {
  const std::string_view text = record_io::view(line);

  meteor.timeSeconds = parseSexagesimal(text.substr(4, 6));
  if (meteor.timeSeconds < 0) return "CAS";

  // Columns 11 to 43 in one read: a comma ends its field and the next field starts behind it.
  static const record_io::Layout fieldsLayout{"10X,F4.1,A2,2X,4F6.2,A1"};
  record_io::Text<2> speedCode = record_io::blankText<2>();
  record_io::Text<1> mark = record_io::blankText<1>();
  const record_io::ReadResult fields = record_io::readFromText(
      text, fieldsLayout,
      {meteor.magnitude, speedCode, meteor.beginRa, meteor.beginDec, meteor.endRa, meteor.endDec,
       mark});
  if (fields != record_io::ReadResult::Done) return "XXX";
  meteor.mark = mark[0];

  if (!inRange(meteor.magnitude, lowestMagnitude, highestMagnitude)) return "VEL";

  const auto speed = decodeSpeed(record_io::view(speedCode));
  if (!speed) return "VEL";
  meteor.speed = *speed;

  const bool positionOk = inRange(meteor.beginRa, 0.0, 360.0) &&
                          inRange(meteor.beginDec, -90.0, 90.0) &&
                          inRange(meteor.endRa, 0.0, 360.0) && inRange(meteor.endDec, -90.0, 90.0);
  if (!positionOk) return "POS";
  return {};
}

}  // namespace

MeteorLineCheck checkMeteorLine(const ReportLine& line, std::int32_t meteorNumber) {
  // The check is built where the caller receives it, so the meteor is not copied on its way.
  MeteorLineCheck check;
  check.meteor.meteorNumber = meteorNumber;
  check.faultCode = checkFields(line, check.meteor);
  return check;
}

}  // namespace showerid
