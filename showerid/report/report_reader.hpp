// The walk through an observation report, block by block.
//
// A block is: a separator of twenty "=", the header line (label and date of the night), the
// locality line (station position), ignored text lines, a separator of twenty "-" that opens
// the meteor list, the meteor lines, and optionally a "-" separator followed by ignored lines.
// The next "=" separator ends the block and opens the next one.  The report ends in order only
// when its end comes right after a "=" separator.
//
// The reader hands every fault it finds to its fault listener (the error log, in showerid) and
// goes on; only the end of the
// report and a line that cannot be read end the walk.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/report_faults.hpp"
#include "showerid/report/meteor_line.hpp"
#include "showerid/units.hpp"

namespace showerid {

struct BlockHeader {
  BlockLabel blockLabel = record_io::blankText<20>();
  // The date fields as far as they were converted; the fields after an unreadable one are 0.
  std::int32_t year = 0, month = 0, firstDay = 0, secondDay = 0;
  bool dateFault = false;
  // The date fails the same rule over the years 1901 to 2099 (checkCalendarNightDate): the
  // companion programs then give no evening date and no solar longitude.
  bool calendarDateFault = false;
  // Arc-seconds, north and east positive; both 0 when the position could not be found.
  std::int32_t latitudeSeconds = 0, longitudeSeconds = 0;
  bool positionFault = false;
  // The locality line as read, columns 1-80.
  ReportLine localityLine = record_io::blankText<80>();
};

enum class EndKind { Complete, Incomplete, Unreadable };

struct BlockOpened {
  BlockHeader header;
};
struct MeteorListOpened {};
struct MeteorRead {
  MeteorLine meteor;
};
struct ReportEnded {
  EndKind kind = EndKind::Complete;
};

using ReportEvent = std::variant<BlockOpened, MeteorListOpened, MeteorRead, ReportEnded>;

enum class ReaderState { SeekBlock, ExpectHeader, ExpectLocality, SeekMeteorList, InMeteorList };

class ReportReader {
 public:
  // Reads the report from `unit` (bound to its file by the first read) and hands its faults to
  // `faults`.
  explicit ReportReader(ReportFaultListener& faults, int unit = reportUnit)
      : faults_(faults), unit_(unit) {}

  // Reads as many lines as the next event needs.  After ReportEnded every further call
  // returns the same end without reading.
  ReportEvent next();

  ReaderState state() const { return state_; }

 private:
  enum class LineClass { BlockSeparator, ListSeparator, Text };

  // The transition of the current state on one line; an event when the line completes one.
  std::optional<ReportEvent> onLine(LineClass lineClass, const ReportLine& line);
  std::optional<ReportEvent> onMeteorLine(const ReportLine& line);
  ReportEvent onEndOfFile();

  void acceptHeader(const ReportLine& line);
  BlockOpened acceptLocality(const ReportLine& line);
  ReportEvent end(EndKind kind);

  ReportFaultListener& faults_;
  int unit_;
  ReaderState state_ = ReaderState::SeekBlock;
  bool ended_ = false;
  EndKind endKind_ = EndKind::Complete;
  // The label of the latest accepted header line, blank before the first one.
  BlockLabel label_ = record_io::blankText<20>();
  BlockHeader header_;
  std::int32_t meteorCounter_ = 0;
};

}  // namespace showerid
