#include "common/output/escape.hpp"

#include <algorithm>

#include "common/output/text_encoding.hpp"

namespace meteor_output {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// A character that may stand in an output as it is: not a control character other than tab,
// line feed and carriage return (the C0 controls, DEL, the C1 controls U+0080 to U+009F), and
// not U+FFFE or U+FFFF, which XML does not admit.
bool admittedInOutput(std::string_view sequence) {
  const auto first = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1)
    return (first >= 0x20 && first != 0x7F) || first == '\t' || first == '\n' || first == '\r';
  const auto second = static_cast<unsigned char>(sequence[1]);
  if (sequence.size() == 2) return !(first == 0xC2 && second < 0xA0);  // C2 80 to C2 9F
  // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
  return !(sequence.size() == 3 && first == 0xEF && second == 0xBF &&
           static_cast<unsigned char>(sequence[2]) >= 0xBE);
}

// Calls `take` with each character of `text` that may stand as it is, and appends U+FFFD for
// each that may not and for each byte that is not UTF-8.
template <typename Take>
void forEachAdmitted(std::string& out, std::string_view text, Take take) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8SequenceLength(text, at);
    if (length == 0) {
      out += replacementCharacter;
      ++at;
      continue;
    }
    const std::string_view sequence = text.substr(at, length);
    at += length;
    if (admittedInOutput(sequence)) take(sequence);
    else out += replacementCharacter;
  }
}

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view text) {
  forEachAdmitted(out, text, [&out](std::string_view sequence) {
    switch (sequence[0]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += sequence;
    }
  });
}

void appendCsvField(std::string& out, std::string_view field) {
  const bool plain = std::all_of(field.begin(), field.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F && c != ',' && c != '"';
  });
  if (plain) {
    out += field;
    return;
  }
  const bool quoted = field.find_first_of(",\"\n\r") != std::string_view::npos;
  if (quoted) out += '"';
  forEachAdmitted(out, field, [&out](std::string_view sequence) {
    if (sequence[0] == '"') out += '"';
    out += sequence;
  });
  if (quoted) out += '"';
}

void appendCsvRecord(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += ',';
    first = false;
    appendCsvField(out, field);
  }
  out += '\n';
}

}  // namespace meteor_output
