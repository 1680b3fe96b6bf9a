#include "showerid/report/report_reader.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include "showerid/report/detail/night_date.hpp"
#include "showerid/report/detail/station_position.hpp"

namespace showerid {

namespace {

constexpr std::size_t separatorColumns = 20;

constexpr std::string_view missingHeader = "Chybi zahlavi po =";
constexpr std::string_view wrongDate = "Chybne datum";
constexpr std::string_view missingLocality = "Chybi radek lokality";
constexpr std::string_view wrongPosition = "Chybna poloha stanice";
constexpr std::string_view missingMeteorData = "Chybi data meteoru";
constexpr std::string_view incompleteReport = "Neuplny soubor";
constexpr std::string_view readFault = "Chyba cteni dat";

bool separatorOf(const ReportLine& line, char c) {
  return std::all_of(line.begin(), line.begin() + separatorColumns, [c](char x) { return x == c; });
}

}  // namespace

ReportEvent ReportReader::next() {
  if (ended_) return ReportEnded{endKind_};

  static const record_io::Layout lineLayout{"A80"};
  for (;;) {
    ReportLine line = record_io::blankText<80>();
    const record_io::ReadResult read = record_io::readRecord(unit_, lineLayout, {line});
    if (read == record_io::ReadResult::EndOfFile) return onEndOfFile();
    if (read == record_io::ReadResult::Fault) {
      faults_.blockFault(label_, readFault);
      return end(EndKind::Unreadable);
    }

    const LineClass lineClass = separatorOf(line, '=')   ? LineClass::BlockSeparator
                                : separatorOf(line, '-') ? LineClass::ListSeparator
                                                         : LineClass::Text;
    if (auto event = onLine(lineClass, line)) return *event;
  }
}

std::optional<ReportEvent> ReportReader::onLine(LineClass lineClass, const ReportLine& line) {
  switch (state_) {
    case ReaderState::SeekBlock:
      // Lines before the first block and after a closed meteor list are skipped.
      if (lineClass == LineClass::BlockSeparator) state_ = ReaderState::ExpectHeader;
      return std::nullopt;

    case ReaderState::ExpectHeader:
      if (lineClass == LineClass::Text) {
        acceptHeader(line);
        state_ = ReaderState::ExpectLocality;
        return std::nullopt;
      }
      // A second "=" separator is taken as the start of the block; a "-" one drops it.
      faults_.blockFault(label_, missingHeader);
      if (lineClass == LineClass::ListSeparator) state_ = ReaderState::SeekBlock;
      return std::nullopt;

    case ReaderState::ExpectLocality:
      if (lineClass == LineClass::Text) {
        state_ = ReaderState::SeekMeteorList;
        return acceptLocality(line);
      }
      faults_.blockFault(label_, missingLocality);
      state_ = lineClass == LineClass::BlockSeparator ? ReaderState::ExpectHeader
                                                      : ReaderState::SeekBlock;
      return std::nullopt;

    case ReaderState::SeekMeteorList:
      if (lineClass == LineClass::ListSeparator) {
        meteorCounter_ = 0;
        state_ = ReaderState::InMeteorList;
        return MeteorListOpened{};
      }
      if (lineClass == LineClass::BlockSeparator) {
        faults_.blockFault(label_, missingMeteorData);
        state_ = ReaderState::ExpectHeader;
      }
      return std::nullopt;

    case ReaderState::InMeteorList:
      if (lineClass == LineClass::Text) return onMeteorLine(line);
      state_ = lineClass == LineClass::BlockSeparator ? ReaderState::ExpectHeader
                                                      : ReaderState::SeekBlock;
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ReportEvent> ReportReader::onMeteorLine(const ReportLine& line) {
  // Faulty lines count too.  The counter stops at the largest 32-bit value instead of
  // overflowing; the log shows "****" for any number beyond four columns anyway.
  if (meteorCounter_ < std::numeric_limits<std::int32_t>::max()) ++meteorCounter_;

  const MeteorLineCheck check = checkMeteorLine(line, meteorCounter_);
  if (!check.faultCode.empty()) {
    faults_.meteorFault(label_, meteorCounter_, check.faultCode);
    return std::nullopt;
  }
  return MeteorRead{check.meteor};
}

ReportEvent ReportReader::onEndOfFile() {
  // Only right after a "=" separator is the end of the report the orderly one.
  if (state_ == ReaderState::ExpectHeader) return end(EndKind::Complete);
  faults_.blockFault(label_, incompleteReport);
  return end(EndKind::Incomplete);
}

void ReportReader::acceptHeader(const ReportLine& line) {
  std::copy(line.begin(), line.begin() + label_.size(), label_.begin());

  // The date fields are zeroed first: a header whose date cannot be fully converted keeps the
  // fields converted before the fault and 0 for the rest, and the block is processed with
  // those values (its results carry no meaning, but they stay defined).
  header_ = BlockHeader{};
  header_.blockLabel = label_;
  static const record_io::Layout dateLayout{"I4,1X,I2,1X,I2,1X,I2"};
  const record_io::ReadResult read =
      record_io::readFromText(record_io::view(label_), dateLayout,
                              {header_.year, header_.month, header_.firstDay, header_.secondDay});
  const bool converted = read == record_io::ReadResult::Done;
  header_.dateFault = !converted || !checkNightDate(header_.year, header_.month,
                                                    header_.firstDay, header_.secondDay);
  header_.calendarDateFault =
      !converted || !checkCalendarNightDate(header_.year, header_.month, header_.firstDay,
                                            header_.secondDay);
  if (header_.dateFault) faults_.blockFault(label_, wrongDate);
}

BlockOpened ReportReader::acceptLocality(const ReportLine& line) {
  header_.localityLine = line;
  const auto position = findStationPosition(record_io::view(line));
  if (position) {
    header_.latitudeSeconds = position->latitudeSeconds;
    header_.longitudeSeconds = position->longitudeSeconds;
  } else {
    // A block without a readable station position is processed for latitude 0 and longitude
    // 0; its results carry no meaning.
    header_.positionFault = true;
    header_.latitudeSeconds = 0;
    header_.longitudeSeconds = 0;
    faults_.blockFault(label_, wrongPosition);
  }
  return BlockOpened{header_};
}

ReportEvent ReportReader::end(EndKind kind) {
  ended_ = true;
  endKind_ = kind;
  return ReportEnded{kind};
}

}  // namespace showerid
