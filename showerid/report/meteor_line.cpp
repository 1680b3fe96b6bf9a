#include "showerid/report/meteor_line.hpp"

#include "showerid/report/sexagesimal.hpp"
#include "showerid/report/speed_code.hpp"

namespace showerid {

namespace {

constexpr double lowestMagnitude = -20.0;
constexpr double highestMagnitude = 7.0;

bool inRange(double value, double low, double high) { return value >= low && value <= high; }

MeteorLineCheck faulty(const MeteorLine& meteor, std::string_view code) { return {meteor, code}; }

}  // namespace

MeteorLineCheck checkMeteorLine(const ReportLine& line, std::int32_t meteorNumber) {
  const std::string_view text = record_io::view(line);
  MeteorLine meteor;
  meteor.meteorNumber = meteorNumber;

  meteor.timeSeconds = parseSexagesimal(text.substr(4, 6));
  if (meteor.timeSeconds < 0) return faulty(meteor, "CAS");

  // Columns 11 to 43 in one read: a comma ends its field and the next field starts behind it.
  static const record_io::Layout fieldsLayout{"10X,F4.1,A2,2X,4F6.2,A1"};
  record_io::Text<2> speedCode = record_io::blankText<2>();
  record_io::Text<1> mark = record_io::blankText<1>();
  const record_io::ReadResult fields = record_io::readFromText(
      text, fieldsLayout,
      {meteor.magnitude, speedCode, meteor.beginRa, meteor.beginDec, meteor.endRa, meteor.endDec,
       mark});
  if (fields != record_io::ReadResult::Done) return faulty(meteor, "XXX");
  meteor.mark = mark[0];

  if (!inRange(meteor.magnitude, lowestMagnitude, highestMagnitude)) return faulty(meteor, "VEL");

  const auto speed = decodeSpeed(record_io::view(speedCode));
  if (!speed) return faulty(meteor, "VEL");
  meteor.speed = *speed;

  const bool positionOk = inRange(meteor.beginRa, 0.0, 360.0) &&
                          inRange(meteor.beginDec, -90.0, 90.0) &&
                          inRange(meteor.endRa, 0.0, 360.0) && inRange(meteor.endDec, -90.0, 90.0);
  if (!positionOk) return faulty(meteor, "POS");

  return {meteor, {}};
}

}  // namespace showerid
