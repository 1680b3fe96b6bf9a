/*
 * Builds a pseudo-random observation report from a seed and, alongside its text, records what a
 * program reading it should produce. Field values are drawn first, then written as a fixed-column
 * input line and, for clean meteors, also as the start of the expected output record, so both
 * sides come from the same numbers. Heading faults and fault codes are noted as the faulty lines
 * are written. One generator is passed by reference through all the helpers, so adding, dropping
 * or reordering a draw changes everything after it for a given seed.
 */
#include "tests/reliability/report_generator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace reliability {

// Xorshift step: each shifted copy is folded into the state in turn, so the three lines can't be
// swapped without changing the sequence. A state of zero would stay zero. The lowest 16 bits are
// dropped from the result.
std::uint32_t Rng::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return static_cast<std::uint32_t>(state_ >> 16);
}

namespace {

const char blockSeparator[] = "====================";
const char listSeparator[] = "--------------------";
const int daysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Text beyond 255 characters is cut off by the buffer. The values go to a C variadic call, so a
// std::string must be passed as c_str().
std::string format(const char* pattern, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// A magnitude of `tenths` tenths as a five-column field with one decimal.
std::string magnitudeField(int tenths) {
  // The sign is written separately because the whole part is left out below 1: -5 gives "  -.5", 0
  // gives "   .0", 25 gives "  2.5". The text must not exceed five characters, or the unsigned
  // padding count wraps around.
  const int size = std::abs(tenths);
  std::string text = (tenths < 0 ? "-" : "") + (size >= 10 ? std::to_string(size / 10) : "") + "." +
                     std::to_string(size % 10);
  return std::string(5 - text.size(), ' ') + text;
}

struct SpeedCode {
  const char* code;
  int value;  // the speed value; -1 to -5 stand for the class values of the letters
};

// A negative value is an index in disguise, so the numeric code "-3" ends up with the same class
// value as "C ".
const SpeedCode speedCodes[] = {{"A ", -1}, {"B ", -2}, {"C ", -3}, {"D ", -4}, {"E ", -5},
                                {" A", -1}, {" C", -3}, {" E", -5}, {"A5", -1}, {"  ", 0},
                                {"12", 12}, {"30", 30}, {" 7", 7},  {"-3", -3}, {"-5", -5}};

struct MeteorFields {
  int hours, minutes, seconds;
  bool blankSeconds;
  int magnitudeTenths;
  bool impliedMagnitude;
  SpeedCode speed;
  int beginRa, beginDec, endRa, endDec;  // hundredths of a degree
  char mark;
};

// All values stay inside the accepted limits, so a line made from them is clean until something
// spoils it.
MeteorFields randomFields(Rng& rng) {
  MeteorFields f{};
  f.hours = rng.below(24);
  f.minutes = rng.below(60);
  f.blankSeconds = rng.percent(20);
  // Blank seconds count as zero in the expected clock value, so the field has to agree.
  f.seconds = f.blankSeconds ? 0 : rng.below(60);
  f.magnitudeTenths = rng.between(-99, 70);
  f.impliedMagnitude = rng.percent(20);
  f.speed = speedCodes[rng.below(static_cast<int>(std::size(speedCodes)))];
  f.beginRa = rng.between(0, 36000);
  f.beginDec = rng.between(-9000, 9000);
  const int shape = rng.below(20);
  if (shape == 0) {  // stationary
    f.endRa = f.beginRa;
    f.endDec = f.beginDec;
  } else if (shape == 1) {  // anywhere, also far beyond 90 degrees
    f.endRa = rng.between(0, 36000);
    f.endDec = rng.between(-9000, 9000);
  } else {
    // The usual path, 18 in 20, ends within 20 degrees of the start in each coordinate; clamping
    // keeps it within the limits.
    f.endRa = std::clamp(f.beginRa + rng.between(-2000, 2000), 0, 36000);
    f.endDec = std::clamp(f.beginDec + rng.between(-2000, 2000), -9000, 9000);
  }
  const char marks[] = "XYZ *ab1";
  f.mark = marks[rng.below(8)];
  return f;
}

// The implied form leaves out the decimal point: 4500 is written "  4500" instead of " 45.00".
// Both are six columns wide.
std::string coordinate(int hundredths, bool implied) {
  if (implied) return format("%6d", hundredths);
  return format("%6.2f", hundredths / 100.0);
}

// Fixed layout, counted from 0: number 0-3, time 4-9, magnitude 10-13, speed code 14-15, filler
// 16-17, four coordinates 18-41, mark 42. faultyLine overwrites fields by these offsets, so a
// changed width must be changed there too.
std::string meteorLine(int number, const MeteorFields& f, Rng& rng) {
  std::string line = format("%4d", number % 10000);
  if (f.hours < 10 && rng.percent(50)) line += format(" %d", f.hours);
  else line += format("%02d", f.hours);
  line += format("%02d", f.minutes);
  line += f.blankSeconds ? std::string("  ") : format("%02d", f.seconds);
  line += f.impliedMagnitude ? format("%4d", f.magnitudeTenths) : format("%4.1f", f.magnitudeTenths / 10.0);
  line += f.speed.code;
  line += rng.percent(80) ? "  " : "xy";  // columns 17-18 are not read
  const bool implied = rng.percent(15);
  line += coordinate(f.beginRa, implied) + coordinate(f.beginDec, implied) +
          coordinate(f.endRa, implied) + coordinate(f.endDec, implied);
  line += f.mark;
  return line;
}

std::string recordStart(int number, const MeteorFields& f, const int (&classValues)[5]) {
  // Speed -3 picks classValues[2]; zero and positive speeds are used as they are.
  const int speed = f.speed.value < 0 ? classValues[-f.speed.value - 1] : f.speed.value;
  const int clock = f.hours * 10000 + f.minutes * 100 + f.seconds;
  // Number 2 at 22:15:00, magnitude 10 tenths, mark X and speed 40 give "   2 221500  1.0 X 40".
  return format("%4d%7d", number, clock) + magnitudeField(f.magnitudeTenths) + " " + f.mark +
         format("%3d", speed);
}

// A clean line with one field made faulty; the fault code it must give.
std::string faultyLine(int number, MeteorFields f, Rng& rng, std::string& code) {
  std::string line;
  switch (rng.below(6)) {
    case 0:  // minutes 60 to 69
      f.minutes = rng.between(60, 69);
      code = "CAS";
      return meteorLine(number, f, rng);
    case 1:  // a second decimal point in the magnitude
      line = meteorLine(number, f, rng);
      line.replace(10, 4, "1..2");
      code = "XXX";
      return line;
    case 2:  // magnitude above 7
      // Clean magnitudes stop at 70 tenths, so 7.1 is the first value too large; 9.9 still fits
      // its columns.
      f.magnitudeTenths = rng.between(71, 99);
      f.impliedMagnitude = false;
      code = "VEL";
      return meteorLine(number, f, rng);
    case 3:  // a speed code that is neither a letter nor a number
      line = meteorLine(number, f, rng);
      line.replace(14, 2, rng.percent(50) ? "EX" : "ab");
      code = "VEL";
      return line;
    case 4:  // right ascension beyond 360
      // The upper bound, 999.99, is the widest value that keeps the field at six columns and the
      // later fields in place.
      f.endRa = rng.between(36001, 99999);
      code = "POS";
      return meteorLine(number, f, rng);
    default:  // declination beyond -90
      f.beginDec = rng.between(-9999, -9001);
      code = "POS";
      return meteorLine(number, f, rng);
  }
}

// A clean line changed in one to three places at random (never a line feed).
std::string mutatedLine(std::string line, Rng& rng) {
  // Without a line feed here, a changed line can never split in two and upset the count of
  // meteors.
  static const char pool[] = " 0123456789.,+-EeDdABCX\t\r\x01:/\x7f\xff";
  const int changes = rng.between(1, 3);
  for (int i = 0; i < changes; ++i) {
    switch (rng.below(4)) {
      case 0:
        // The + 1 lets the cut fall at the very end, leaving the line whole; a cut at 0 empties
        // it, which the overwriting case below has to check for.
        line.resize(static_cast<std::size_t>(rng.below(static_cast<int>(line.size()) + 1)));
        break;
      case 1:
        line.insert(static_cast<std::size_t>(rng.below(static_cast<int>(line.size()) + 1)), 1,
                    pool[rng.below(sizeof pool - 1)]);
        break;
      default:
        if (!line.empty())
          line[static_cast<std::size_t>(rng.below(static_cast<int>(line.size())))] =
              pool[rng.below(sizeof pool - 1)];
        break;
    }
  }
  return line;
}

std::string randomRemark(Rng& rng) {
  static const char* const remarks[] = {"  train 3 s", "  yellow, bright", "\tnote",
                                        "  ======================", "  -----------------------"};
  std::string remark = remarks[rng.below(5)];
  // With at least 40 more characters after a 43-column meteor line and its remark, the line runs
  // past column 80.
  if (rng.percent(5)) remark += std::string(static_cast<std::size_t>(rng.between(40, 300)), 'r');
  return remark;
}

class ReportText {
 public:
  explicit ReportText(Rng& rng) : rng_(rng) {}
  // Takes text without a line end and spends one draw on choosing it, so even a constant line
  // moves the random sequence on.
  void line(const std::string& text) {
    text_ += text;
    text_ += rng_.percent(85) ? "\r\n" : "\n";
  }
  std::string take() { return std::move(text_); }

 private:
  Rng& rng_;
  std::string text_;
};

std::string nightDate(Rng& rng, bool& faulty) {
  int year = rng.between(1951, 2010);
  int month = rng.between(1, 12);
  const int first = rng.between(1, daysInMonth[month - 1]);
  // The second day wraps to 1 after the last of the month: 31 August gives "08 31 01".
  const int second = first == daysInMonth[month - 1] ? 1 : first + 1;
  faulty = rng.percent(8);
  if (faulty) {
    // The days were picked from the valid month above; month 0 or 13 would index outside
    // daysInMonth. The faulty years lie just outside the range drawn for good ones.
    if (rng.percent(50)) year = rng.percent(50) ? 1950 : 2011;
    else month = rng.percent(50) ? 0 : 13;
  }
  return format("%04d %02d %02d %02d", year, month, first, second);
}

std::string locality(Rng& rng, bool& faulty) {
  faulty = rng.percent(8);
  if (faulty) return "Site N4954 E1447 (one blank)";
  const char hemisphere = rng.percent(70) ? 'N' : 'S';
  const char side = rng.percent(60) ? 'E' : 'W';
  // Blank seconds keep their two columns, so three blanks then separate latitude from longitude,
  // unlike the single one in the faulty line.
  const std::string seconds = rng.percent(30) ? std::string("  ") : format("%02d", rng.below(60));
  const std::string longSeconds = rng.percent(30) ? std::string("  ") : format("%02d", rng.below(60));
  return format("Station %s %c%02d%02d%s %c%02d%02d%s altitude %d m", rng.percent(50) ? "A" : "Bb",
                hemisphere, rng.below(90), rng.below(60), seconds.c_str(), side, rng.below(100),
                rng.below(60), longSeconds.c_str(), rng.below(2000));
}

}  // namespace

// Uses the same columns as meteorLine with everything but number and time fixed, so callers can
// predict the record.
std::string cleanMeteorLine(int number, int hours, int minutes, int seconds) {
  return format("%4d%02d%02d%02d 1.0C    30.00 45.00 22.45 34.48X", number % 10000, hours, minutes,
                seconds);
}

GeneratedReport generateReport(std::uint64_t seed, int blockCount, int meteorsPerBlock,
                               const int (&speedClassValues)[5]) {
  Rng rng(seed);
  ReportText text(rng);
  GeneratedReport report;
  const std::string blankLabel(20, ' ');

  text.line("Observation report, generated from seed " + std::to_string(seed));
  text.line("--------------------  lines before the first block are ignored");
  for (int b = 0; b < blockCount; ++b) {
    // Refers into report.blocks, so it must not be used after the push_back that ends this pass.
    const std::string& previousLabel = b == 0 ? blankLabel : report.blocks.back().label;
    if (rng.percent(5)) {
      text.line(blockSeparator);
      // The missing heading is expected under the label of the block before, or 20 blanks at the
      // start, as no new heading has been read yet. Faults are pushed in the order their lines
      // appear in the text.
      report.blockFaults.push_back({previousLabel, "Chybi zahlavi po ="});
    }
    text.line(std::string(blockSeparator) + (rng.percent(20) ? "  next night" : ""));

    GeneratedBlock block;
    bool dateFault = false;
    // The 13-character date and the 7 characters of " B00001" make a 20-character label, unique by
    // block number.
    block.label = nightDate(rng, dateFault) + format(" B%05d", b);
    text.line(block.label + " observer " + std::to_string(rng.below(100)));
    if (dateFault) report.blockFaults.push_back({block.label, "Chybne datum"});
    bool positionFault = false;
    text.line(locality(rng, positionFault));
    if (positionFault) report.blockFaults.push_back({block.label, "Chybna poloha stanice"});
    // Taken before any meteor of the first block is written, so only heading faults count.
    if (b == 0) report.errorLogFirst = !report.blockFaults.empty();
    for (int i = rng.below(3); i > 0; --i) text.line("limiting magnitude 6." + std::to_string(rng.below(10)));
    text.line(std::string(listSeparator) + (rng.percent(20) ? " No  UT   mag" : ""));

    const int meteorCount = rng.between(0, 2 * meteorsPerBlock);
    for (int n = 1; n <= meteorCount; ++n) {
      GeneratedMeteor meteor;
      meteor.number = n;
      const MeteorFields fields = randomFields(rng);
      // Of 100 meteors about 60 are clean, 15 faulty and 25 mutated.
      const int choice = rng.below(100);
      if (choice < 60) {
        meteor.kind = GeneratedMeteor::Kind::Clean;
        meteor.recordStart = recordStart(n, fields, speedClassValues);
        text.line(meteorLine(n, fields, rng) + (rng.percent(30) ? randomRemark(rng) : ""));
      } else if (choice < 75) {
        meteor.kind = GeneratedMeteor::Kind::Faulty;
        text.line(faultyLine(n, fields, rng, meteor.faultCode));
      } else {
        meteor.kind = GeneratedMeteor::Kind::Mutated;
        // No expected record or code is stored, since a random change may leave the line valid or
        // spoil it in any way.
        text.line(mutatedLine(meteorLine(n, fields, rng), rng));
      }
      block.meteors.push_back(std::move(meteor));
    }
    if (rng.percent(40)) {
      // A closing list separator: what follows up to the next block is ignored, even lines
      // that look like meteors.
      text.line(listSeparator);
      for (int i = rng.below(3); i > 0; --i) text.line(cleanMeteorLine(i, 22, 10, 0));
    }
    report.blocks.push_back(std::move(block));
  }
  text.line(blockSeparator);
  report.text = text.take();
  return report;
}

}  // namespace reliability
