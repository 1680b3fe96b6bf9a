// A strict reader of CSV texts as RFC 4180 describes them, for the tests that read back what the
// programs wrote: fields separated by commas, records ended by a line feed, a field between
// quotes when it holds a comma, a quote or a line end, with each quote inside doubled.
//
// It is strict where the programs promise more than the RFC asks: every record, the last one
// too, ends with a line feed (a carriage return outside quotes is a fault, since the files have
// LF line ends), and a quote may stand only around a whole field.  The first fault ends the
// reading with its line number and cause.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace csv_test {

using Record = std::vector<std::string>;

struct CsvText {
  std::vector<Record> records;
  std::string fault;        // empty when the whole text was read
  std::size_t faultLine = 0;  // line of the text (from 1) where the fault is
  bool ok() const { return fault.empty(); }
};

inline CsvText readCsv(std::string_view text) {
  CsvText csv;
  std::size_t line = 1;
  auto fail = [&](const char* cause) {
    csv.fault = cause;
    csv.faultLine = line;
    return csv;
  };
  std::size_t at = 0;
  Record record;
  while (at < text.size()) {
    std::string field;
    if (text[at] == '"') {
      ++at;
      for (;;) {
        if (at == text.size()) return fail("a quoted field is not closed");
        const char c = text[at++];
        if (c == '"') {
          if (at < text.size() && text[at] == '"') {
            field += '"';
            ++at;
            continue;
          }
          break;
        }
        if (c == '\n') ++line;
        field += c;
      }
      if (at < text.size() && text[at] != ',' && text[at] != '\n')
        return fail("a character follows the closing quote");
    } else {
      while (at < text.size() && text[at] != ',' && text[at] != '\n') {
        if (text[at] == '"') return fail("a quote inside an unquoted field");
        if (text[at] == '\r') return fail("a carriage return outside quotes");
        field += text[at++];
      }
    }
    record.push_back(std::move(field));
    if (at == text.size()) return fail("the last record does not end with a line feed");
    if (text[at++] == '\n') {
      csv.records.push_back(std::move(record));
      record.clear();
      ++line;
    } else if (at == text.size()) {
      return fail("the last record does not end with a line feed");
    }
  }
  return csv;
}

}  // namespace csv_test
