#include "magdist/data_line.hpp"

namespace magdist {
namespace {

// The character in a column counted from 1; columns off the line read as blanks.
char characterAt(const InputLine& line, std::int32_t column) {
  if (column < 1 || column > static_cast<std::int32_t>(line.size())) return ' ';
  return line[static_cast<std::size_t>(column - 1)];
}

std::optional<char> upperCaseLetter(char c) {
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return std::nullopt;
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
  bool allLetters = true;
  for (std::int32_t i = 0; i < 3; ++i) {
    const std::optional<char> letter = upperCaseLetter(characterAt(line, showerColumn + i));
    allLetters = allLetters && letter.has_value();
    code[static_cast<std::size_t>(i)] = letter.value_or(' ');
  }
  if (!allLetters) return std::nullopt;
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
  const std::optional<ShowerCode> code = readShowerCode(line, columns.showerColumn);
  if (!code) return LineFault::ShowerCode;

  const std::int32_t row = showerRow(tally, *code);
  if (row == 0) return LineFault::ShowerOverflow;

  const std::optional<std::int32_t> tenths = readMagnitudeTenths(line, columns.magnitudeColumn);
  if (!tenths) return LineFault::Magnitude;

  const std::int32_t magnitudeClass = halfMagnitudeClass(*tenths);
  if (!isValidClass(magnitudeClass)) return LineFault::Magnitude;

  countMeteor(tally, row, magnitudeClass);
  return LineFault::None;
}

}  // namespace magdist
