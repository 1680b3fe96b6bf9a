// Readers of the IMO's Visual Meteor Database exports: rate, magnitude and session files, each
// recognised by its header line ("Rate ID", "Magnitude ID" or "Session ID" among its names).
//
// Fields are separated by ';', text fields and header names stand in double quotes, numbers
// bare; UTF-8 with or without a byte-order mark, lines ending in LF or CR LF.  Header names are
// matched without regard to case and in any order; other columns are ignored.  A faulty row is
// skipped and counted by its reason; no row stops the reading.
#pragma once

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

// Reads one file's records, fed line by line; the first record is the header.
class ImoFileReader {
 public:
  ImoFileReader(Observations& observations, const ShowerChoice& choice);

  // One line without its line end (a CR before the LF is taken off here).  False after a
  // header that is none of the three kinds or lacks a column its kind needs, with the cause in
  // fault(); the rest of the file is then not read.
  bool line(std::string_view text);
  // After the last line: false for a file without a header or whose last quoted field is not
  // closed (the open record is then counted as a faulty row).
  bool finish();

  std::optional<FileKind> kind() const { return kind_; }
  const std::string& fault() const { return fault_; }

 private:
  // The record just split into fields_: the header, or a row of the kind it named.
  bool header();
  void record();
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
  std::size_t headerFields_ = 0;
  std::vector<int> columns_;  // the column of each field the kind uses, by its role
  std::string fault_;
};

// Reads a whole file.  The fault when it cannot be read ("cannot read PATH: CAUSE"), is none of
// the three kinds or lacks a column ("PATH: CAUSE"); otherwise no value and `kind` set.
std::optional<std::string> readImoFile(const std::string& path, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind);

// The same for bytes in memory (tests and fuzzing).
std::optional<std::string> readImoText(std::string_view text, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind);

}  // namespace zhr
