// Text saved as UTF-16 ("Unicode" in Notepad's list of encodings): two bytes per character, in
// the order that the byte-order mark at the start of the file names (FF FE little endian, FE FF
// big endian), characters beyond U+FFFF as a pair of surrogates.  The programs read such a file
// as the same text in UTF-8, so that it gives the records a UTF-8 file gives.
//
// Small and free of other parts of the project, so that every reader (the record layer too) can
// use it.  A file is taken as UTF-16 only by its mark: without one, bytes stay bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace meteor_output {

enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte order that a UTF-16 byte-order mark at the start of `bytes` names, or None.  The
// mark is two bytes long.  (FF FE 00 00, the mark of UTF-32, also reads as little-endian UTF-16:
// no editor of the observers' world writes UTF-32, and its text then shows as NULs between the
// letters rather than vanishing.)
Utf16Order utf16Order(std::string_view bytes);

// Decodes UTF-16 bytes of a known order into UTF-8, piece by piece: a stream may be cut at any
// byte, even inside a character or between the two halves of a surrogate pair.  A surrogate
// without its partner and an odd byte left at the end become U+FFFD, the replacement character.
// The mark itself is not text: skip it before the first piece (utf16Order tells that it is
// there, two bytes).
class Utf16Decoder {
 public:
  explicit Utf16Decoder(Utf16Order order) : order_(order) {}

  // Appends the characters that `bytes` completes to `out`.
  void decode(std::string_view bytes, std::string& out);

  // Appends what remains at the end of the text (U+FFFD for a cut character), and starts anew.
  void finish(std::string& out);

 private:
  void take(std::uint16_t unit, std::string& out);

  Utf16Order order_;
  bool haveOddByte_ = false;
  unsigned char oddByte_ = 0;
  std::uint16_t highSurrogate_ = 0;  // 0 while no first half waits for its second
};

// Appends the code point `code` (at most U+10FFFF, not a surrogate) in UTF-8.
void appendCodePointUtf8(std::uint32_t code, std::string& out);

// When `bytes` starts with a UTF-16 byte-order mark, replaces it by its text in UTF-8 (without
// the mark) and returns true; otherwise leaves it as it is and returns false.
bool decodeUtf16Text(std::string& bytes);

// A whole text file as the readers take it: UTF-16 with its mark decoded to UTF-8, the mark
// of UTF-8 (EF BB BF, what Notepad writes as "UTF-8 with BOM") removed, any other bytes left
// as they are.
void removeMarkOrDecode(std::string& bytes);

}  // namespace meteor_output
