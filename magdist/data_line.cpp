#include "magdist/data_line.hpp"

#include <array>
#include <cstring>

namespace magdist {
namespace {

// The character in a column counted from 1; columns off the line read as blanks.
char characterAt(const InputLine& line, std::int32_t column) {
  if (column < 1 || column > static_cast<std::int32_t>(line.size())) return ' ';
  return line[static_cast<std::size_t>(column - 1)];
}

// Clearing the case bit folds a to z onto A to Z; exactly the letters of either case land
// there, so the folded character alone tells whether it was a letter.
constexpr char caseBit = 0x20;

char foldedCase(char c) { return static_cast<char>(c & ~caseBit); }

bool isUpperCaseLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The shower code at `showerColumn` folded to upper case into `code`; false when one of its
// characters is not a letter.
bool foldShowerCode(const InputLine& line, std::int32_t showerColumn, ShowerCode& code) {
  const char first = foldedCase(characterAt(line, showerColumn));
  const char second = foldedCase(characterAt(line, showerColumn + 1));
  const char third = foldedCase(characterAt(line, showerColumn + 2));
  if (!(isUpperCaseLetter(first) && isUpperCaseLetter(second) && isUpperCaseLetter(third)))
    return false;
  // The first two letters go in as one store: the row search reads them as one, and a read
  // that spans two separate byte stores waits for both to reach the cache.
  const std::array<char, 2> firstTwo{first, second};
  std::memcpy(code.data(), firstTwo.data(), firstTwo.size());
  code[2] = third;
  return true;
}

}  // namespace

std::string_view faultMessage(LineFault fault) {
  switch (fault) {
    case LineFault::None: return {};
    case LineFault::ShowerCode: return "Nepripustny popis roje";
    case LineFault::ShowerOverflow: return "Prekroceni poctu roju";
    case LineFault::Magnitude: return "Chybne udani jasnosti";
  }
  return {};
}

std::optional<ShowerCode> readShowerCode(const InputLine& line, std::int32_t showerColumn) {
  ShowerCode code;
  if (!foldShowerCode(line, showerColumn, code)) return std::nullopt;
  return code;
}

std::optional<std::int32_t> readMagnitudeTenths(const InputLine& line,
                                                std::int32_t magnitudeColumn) {
  static const record_io::Layout threeDigits{"I3"};
  // The decimal point at magnitudeColumn+2 is left out.
  const char field[3] = {characterAt(line, magnitudeColumn), characterAt(line, magnitudeColumn + 1),
                         characterAt(line, magnitudeColumn + 3)};
  std::int32_t tenths = 0;
  if (record_io::readFromText(std::string_view(field, 3), threeDigits, {tenths}) !=
      record_io::ReadResult::Done) {
    return std::nullopt;
  }
  return tenths;
}

LineFault tallyDataLine(const InputLine& line, const ColumnSettings& columns,
                        SectionTally& tally) {
  ShowerCode code;
  if (!foldShowerCode(line, columns.showerColumn, code)) return LineFault::ShowerCode;

  const std::int32_t row = showerRow(tally, code);
  if (row == 0) return LineFault::ShowerOverflow;

  const std::optional<std::int32_t> tenths = readMagnitudeTenths(line, columns.magnitudeColumn);
  if (!tenths) return LineFault::Magnitude;

  const std::int32_t magnitudeClass = halfMagnitudeClass(*tenths);
  if (!isValidClass(magnitudeClass)) return LineFault::Magnitude;

  countMeteor(tally, row, magnitudeClass);
  return LineFault::None;
}

}  // namespace magdist
