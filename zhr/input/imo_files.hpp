// Readers of the IMO's Visual Meteor Database exports: rate, magnitude and session files, each
// recognised by its header line ("Rate ID", "Magnitude ID" or "Session ID" among its names).
//
// Fields are separated by ';' (or by ',' when the header line is split so: the separator is
// taken from the header), text fields and header names stand in double quotes, numbers bare;
// UTF-8 with or without a byte-order mark, or UTF-16 with its mark (Notepad's "Unicode"), lines
// ending in LF, CR LF or CR.  Header names are matched without regard to case and in any order;
// other columns are ignored.  A faulty row is skipped and counted by its reason; no row stops
// the reading:
//   - a line longer than maxLineBytes is a faulty row (only its first megabyte is ever held);
//   - a quoted field still open at the end of the line after its own (a stray double quote)
//     makes its row faulty, and that next line is read as a record of its own;
//   - a Rate ID, Magnitude ID or Session ID met before (in any file of its kind) is a faulty row,
//     the first one kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zhr/input/csv_line.hpp"
#include "zhr/input/observations.hpp"

namespace zhr {

// Which showers' rows are kept: the codes given, or (none given) every code except SPO.
struct ShowerChoice {
  std::vector<std::string> codes;
  bool keeps(std::string_view code) const;
};

inline constexpr std::string_view sporadicCode = "SPO";

// The longest line read as a record, without its line end: 1 MB (2^20 bytes).  The exports' rows
// are some hundred bytes long; a longer line is no row of theirs (a file of another kind, a
// device such as /dev/zero), and holding it whole could exhaust the memory.
inline constexpr std::size_t maxLineBytes = std::size_t{1} << 20;

// Reads one file's records, fed line by line; the first record is the header.
class ImoFileReader {
 public:
  ImoFileReader(Observations& observations, const ShowerChoice& choice);

  // One line without its line end (a CR before the LF is taken off here).  False after a
  // header that is none of the three kinds or lacks a column its kind needs, with the cause in
  // fault(); the rest of the file is then not read.  A line longer than maxLineBytes counts as
  // overlongLine() does.
  bool line(std::string_view text);
  // A line longer than maxLineBytes, told as soon as its length is known (a reader of a stream
  // then skips the rest of it): a faulty row, or a fault when it is the header line.  The value
  // as for line().
  bool overlongLine();
  // After the last line: false for a file without a header or whose last quoted field is not
  // closed (the open record is then counted as a faulty row).
  bool finish();

  std::optional<FileKind> kind() const { return kind_; }
  const std::string& fault() const { return fault_; }

 private:
  // The record just split into fields_: the header, or a row of the kind it named.
  bool startRecord(std::string_view text);
  bool header(std::string_view record);
  bool findHeaderKind();
  void record();
  // False for a row whose ID (the kind's ID column) was met before; it is counted.
  bool firstOfItsId(FileKind kind, IdSet& ids);
  void rateRow();
  void magnitudeRow();
  void sessionRow();
  std::string_view field(int column) const { return trimmedField(fields_[static_cast<std::size_t>(column)]); }

  Observations& observations_;
  const ShowerChoice& choice_;
  std::optional<FileKind> kind_;
  bool firstLine_ = true;
  std::string pending_;  // a record whose quoted field goes on on the next line
  bool continuing_ = false;
  CsvFields fields_;
  char separator_ = ';';
  std::size_t headerFields_ = 0;
  int idColumn_ = -1;  // the field of the kind's ID
  std::vector<int> columns_;  // the column of each field the kind uses, by its role
  std::string fault_;
};

// Reads a whole file, decoded from UTF-16 when it begins with the mark of UTF-16.  The fault
// when it cannot be read ("cannot read PATH: CAUSE"), is none of the three kinds or lacks a
// column ("PATH: CAUSE"); otherwise no value and `kind` set.
std::optional<std::string> readImoFile(const std::string& path, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind);

// The same for bytes in memory (tests and fuzzing).
std::optional<std::string> readImoText(std::string_view text, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind);

}  // namespace zhr
