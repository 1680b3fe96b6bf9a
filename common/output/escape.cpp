/*
 * Appends outside text to a caller's string, changed so that the target format reads it as plain
 * data. The XML path steps through the text by UTF-8 sequence, tests what XML admits, then
 * substitutes by character. The CSV path looks at single bytes and quotes a field as a whole.
 */
#include "common/output/escape.hpp"

#include "common/output/text_encoding.hpp"

namespace meteor_output {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Expects one valid, non-empty UTF-8 sequence. Surrogates need no test, since utf8SequenceLength
// already refuses them.
bool admittedByXml(std::string_view sequence) {
  const auto first = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return first >= 0x20 || first == '\t' || first == '\n' || first == '\r';
  // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
  return !(sequence.size() == 3 && first == 0xEF && static_cast<unsigned char>(sequence[1]) == 0xBF &&
           static_cast<unsigned char>(sequence[2]) >= 0xBE);
}

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8SequenceLength(text, at);
    if (length == 0) {
      out += replacementCharacter;
      // Skips a single byte, so the next one is still examined: E2 41 gives U+FFFD, then "A".
      ++at;
      continue;
    }
    const std::string_view sequence = text.substr(at, length);
    at += length;
    if (!admittedByXml(sequence)) {
      out += replacementCharacter;
      continue;
    }
    // The first byte decides: a multi-byte sequence starts at 0xC2 or above and cannot match these
    // ASCII cases.
    switch (sequence[0]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += sequence;
    }
  }
}

void appendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\n\r") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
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
