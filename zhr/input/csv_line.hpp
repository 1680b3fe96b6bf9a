// The fields of one record of the IMO's CSV exports (RFC 4180 as the exports write it): fields
// separated by ';' (by ',' in an export saved so), text fields between double quotes (a quote
// inside one doubled), numbers bare.  A quoted field may hold the separator and line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zhr {

// The fields of a record, their quotes taken off.  Reused from record to record: the views
// point into the object's own storage and stay valid until the next split.
class CsvFields {
 public:
  // Splits `record` (without its line end) at `separator` outside quotes.  False when a quoted
  // field is not closed: the record goes on on the next line.
  bool split(std::string_view record, char separator = ';');

  std::size_t size() const { return fields_.size(); }
  std::string_view operator[](std::size_t index) const { return fields_[index]; }

 private:
  std::string storage_;
  std::vector<std::size_t> ends_;  // where each field ends in storage_
  std::vector<std::string_view> fields_;
};

// The field with blanks and tabs taken off both ends.
std::string_view trimmedField(std::string_view field);

// Whether `text` equals `name`, ASCII letters compared without regard to case.
bool sameName(std::string_view text, std::string_view name);

}  // namespace zhr
