#include "common/output/text_encoding.hpp"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace meteor_output {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

}  // namespace

// Length of the UTF-8 sequence that starts at text[at], 0 when no valid one starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

TextDecoder::TextDecoder() : converter_(reinterpret_cast<void*>(iconv_open("UTF-8", "WINDOWS-1250"))) {}

TextDecoder::~TextDecoder() {
  if (converter_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(converter_));
}

void TextDecoder::toUtf8(std::string_view text, std::string& out) {
  out.clear();
  if (isValidUtf8(text)) {
    out.assign(text);
    return;
  }
  const auto converter = static_cast<iconv_t>(converter_);
  // Windows-1250 is one byte per character, so each byte is converted on its own: a byte that
  // the code page leaves unassigned (or a C library without the code page) gives U+FFFD.
  for (char byte : text) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      out += byte;
      continue;
    }
    char in[1] = {byte};
    char buffer[8];
    char* inPointer = in;
    std::size_t inLeft = 1;
    char* outPointer = buffer;
    std::size_t outLeft = sizeof buffer;
    if (converter_ == reinterpret_cast<void*>(-1) ||
        iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      out += replacementCharacter;
      continue;
    }
    out.append(buffer, outPointer);
  }
}

namespace {

// The field without a UTF-8 character cut off at its end (its lead byte and at most two
// continuation bytes), or empty when its end is not such a cut.
std::string_view withoutCutCharacter(std::string_view field) {
  for (std::size_t cut = 1; cut <= 3 && cut < field.size(); ++cut) {
    const auto byte = static_cast<unsigned char>(field[field.size() - cut]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (needed <= cut) return {};
    return field.substr(0, field.size() - cut);
  }
  return {};
}

bool hasMultiByteCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

void TextDecoder::columnsToUtf8(std::string_view field, std::string& out) {
  const bool full = !field.empty() && field.back() != ' ';
  if (full && !isValidUtf8(field)) {
    const std::string_view kept = withoutCutCharacter(field);
    if (!kept.empty() && isValidUtf8(kept) && hasMultiByteCharacter(kept)) {
      out.assign(kept);
      return;
    }
  }
  toUtf8(field, out);
}

}  // namespace meteor_output
