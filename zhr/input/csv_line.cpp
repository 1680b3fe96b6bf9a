// CsvFields::split, trimmedField, sameName: the fields of one record of the IMO's CSV exports.
//
// Given:
//   record     one record without its line end (a quoted field may hold line ends)
//   separator  ';' as the Visual Meteor Database exports, or ',' as a spreadsheet saves them
// Returned:
//   the fields with their quotes taken off (a doubled quote inside one is one quote); false
//   when a quoted field is still open at the end of the record.
//
// The quoting follows RFC 4180 (Common Format and MIME Type for CSV Files, 2005) section 2,
// rules 5 to 7, with the separator of the export in place of the comma.  Header names are
// compared as the exports' own readers do: ASCII letters without regard to case.
#include "zhr/input/csv_line.hpp"

namespace zhr {

bool CsvFields::split(std::string_view record, char separator) {
  // Unquoting never lengthens a field, so the storage holds every field of the record without
  // moving; the views are made once all are stored.
  storage_.clear();
  storage_.reserve(record.size());
  std::vector<std::size_t>& ends = ends_;
  ends.clear();
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c != '"') {
        storage_.push_back(c);
      } else if (i + 1 < record.size() && record[i + 1] == '"') {
        storage_.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      ends.push_back(storage_.size());
    } else {
      storage_.push_back(c);
    }
  }
  ends.push_back(storage_.size());
  fields_.clear();
  std::size_t start = 0;
  for (std::size_t end : ends) {
    fields_.emplace_back(storage_.data() + start, end - start);
    start = end;
  }
  return !quoted;
}

std::string_view trimmedField(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  return field;
}

bool sameName(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char a = text[i];
    char b = name[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace zhr
