/*
 * Turns UTF-16 bytes into UTF-8 in two stages: decode joins bytes into 16-bit units, and take
 * joins units into code points, which appendCodePointUtf8 writes out. What a piece leaves
 * unfinished, an odd byte or a first surrogate, stays in the decoder until the next piece or
 * finish. The whole-text functions look for a mark, skip it and run one decoder over the rest.
 */
#include "common/output/utf16_text.hpp"

namespace meteor_output {

namespace {

constexpr std::uint32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

Utf16Order utf16Order(std::string_view bytes) {
  if (bytes.size() < 2) return Utf16Order::None;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (first == 0xFF && second == 0xFE) return Utf16Order::LittleEndian;
  if (first == 0xFE && second == 0xFF) return Utf16Order::BigEndian;
  return Utf16Order::None;
}

void appendCodePointUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void Utf16Decoder::decode(std::string_view bytes, std::string& out) {
  std::size_t at = 0;
  // An odd byte kept from an earlier piece comes first in this unit, whichever the byte order: 01
  // kept and 59 next give 0x0159 in big endian. An empty piece leaves it waiting.
  if (haveOddByte_ && !bytes.empty()) {
    const auto second = static_cast<unsigned char>(bytes[0]);
    haveOddByte_ = false;
    at = 1;
    take(order_ == Utf16Order::BigEndian ? (oddByte_ << 8 | second) : (second << 8 | oddByte_),
         out);
  }
  for (; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    take(order_ == Utf16Order::BigEndian ? (first << 8 | second) : (second << 8 | first), out);
  }
  if (at < bytes.size()) {
    haveOddByte_ = true;
    oddByte_ = static_cast<unsigned char>(bytes[at]);
  }
}

void Utf16Decoder::take(std::uint16_t unit, std::string& out) {
  if (highSurrogate_ != 0) {
    const std::uint32_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (isLowSurrogate(unit)) {
      // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      appendCodePointUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00u), out);
      return;
    }
    // Only the lone first half is replaced; the unit in hand goes on below, as it may be a
    // character or begin a new pair.
    appendCodePointUtf8(replacementCharacter, out);
  }
  if (isHighSurrogate(unit)) {
    highSurrogate_ = unit;
    return;
  }
  appendCodePointUtf8(isLowSurrogate(unit) ? replacementCharacter : unit, out);
}

void Utf16Decoder::finish(std::string& out) {
  // One U+FFFD stands for the whole remainder, even when a first half and an odd byte both wait.
  if (highSurrogate_ != 0 || haveOddByte_) appendCodePointUtf8(replacementCharacter, out);
  highSurrogate_ = 0;
  haveOddByte_ = false;
}

bool decodeUtf16Text(std::string& bytes) {
  const Utf16Order order = utf16Order(bytes);
  if (order == Utf16Order::None) return false;
  std::string text;
  // Room for a mostly ASCII text: 1000 bytes hold some 500 characters, and 625 bytes are reserved.
  // The string still grows when that is too little.
  text.reserve(bytes.size() / 2 + bytes.size() / 8);
  Utf16Decoder decoder(order);
  decoder.decode(std::string_view(bytes).substr(2), text);
  decoder.finish(text);
  bytes = std::move(text);
  return true;
}

void removeMarkOrDecode(std::string& bytes) {
  if (decodeUtf16Text(bytes)) return;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
}

}  // namespace meteor_output
