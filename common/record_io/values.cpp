// Free-form reading.  Values are separated by blanks, tabs, line ends and commas; a comma with
// blanks or line ends around it is one separator.  A comma that follows no value (at the start
// of the read, or right after another comma, also across a line end) stands for a null value:
// the item keeps its value.  "r*v" is r copies of v and "r*" is r null values.  A "/" ends the
// read; the items not reached keep their values.
#include "common/record_io/values.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/record_io/fields.hpp"

namespace record_io::values {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsValue(char c) { return isBlank(c) || c == ',' || c == '/'; }

void noteFault(ValueFault& fault, std::string_view value, bool forInteger) {
  fault.length = std::min(value.size(), sizeof fault.text);
  std::copy_n(value.data(), fault.length, fault.text);
  fault.forInteger = forInteger;
}

bool convertValue(const InItem& item, std::string_view value) {
  if (value.size() > static_cast<std::size_t>(maxNumericWidth)) return false;
  if (item.kind() == InItem::Kind::Integer) {
    std::int32_t converted = 0;
    if (!fields::convertInteger(value, converted)) return false;
    item.integer() = converted;
    return true;
  }
  double converted = 0.0;
  if (!fields::convertReal(value, 0, converted)) return false;
  item.real() = converted;
  return true;
}

// The repeat count of "r*v": positive decimal digits.
bool repeatCount(std::string_view digits, std::size_t& count) {
  if (digits.empty()) return false;
  count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(c - '0'), 1u << 30);
  }
  return count > 0;
}

}  // namespace

ReadResult readFreeForm(records::LineSource& lines, std::span<const InItem> items,
                        ValueFault& fault) {
  for (const InItem& item : items) {
    if (item.kind() == InItem::Kind::Text) {
      std::fprintf(stderr, "free-form reading takes integers and reals, not texts\n");
      std::abort();
    }
  }
  std::size_t next = 0;
  bool valueOpen = false;  // a value was read and no comma has closed it yet
  if (items.empty()) {
    std::string_view line;
    return lines.nextLine(line);
  }
  while (true) {
    std::string_view line;
    if (const ReadResult got = lines.nextLine(line); got != ReadResult::Done) return got;
    std::size_t at = 0;
    while (at < line.size()) {
      const char c = line[at];
      if (isBlank(c)) {
        ++at;
        continue;
      }
      if (c == '/') return ReadResult::Done;
      if (c == ',') {
        ++at;
        if (valueOpen) {
          valueOpen = false;
          continue;
        }
        if (++next == items.size()) return ReadResult::Done;  // a null value
        continue;
      }
      std::size_t end = at;
      while (end < line.size() && !endsValue(line[end])) ++end;
      std::string_view value = line.substr(at, end - at);
      at = end;
      valueOpen = true;

      std::size_t copies = 1;
      if (const std::size_t star = value.find('*'); star != std::string_view::npos) {
        if (!repeatCount(value.substr(0, star), copies)) {
          noteFault(fault, value, items[next].kind() == InItem::Kind::Integer);
          return ReadResult::Fault;
        }
        value = value.substr(star + 1);
        if (value.empty()) {  // r null values
          next = std::min(next + copies, items.size());
          if (next == items.size()) return ReadResult::Done;
          continue;
        }
      }
      for (; copies > 0 && next < items.size(); --copies, ++next) {
        if (!convertValue(items[next], value)) {
          noteFault(fault, value, items[next].kind() == InItem::Kind::Integer);
          return ReadResult::Fault;
        }
      }
      if (next == items.size()) return ReadResult::Done;
    }
  }
}

}  // namespace record_io::values
