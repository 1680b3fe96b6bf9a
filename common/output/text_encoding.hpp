// The characters of report texts.  Everything the programs write is UTF-8.  A report text that
// is valid UTF-8 is taken as it stands; any other text is read as Windows-1250, the code page of
// Czech and Central European PCs, so that an observer's "Novák" saved by an older editor shows
// as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace meteor_output {

// Length of the UTF-8 sequence that starts at text[at] (1 to 4), or 0 when no valid sequence
// starts there (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

bool isValidUtf8(std::string_view text);

// The text read as Windows-1250, in UTF-8: each byte is one character, and the five byte values
// that the code page leaves unassigned become U+FFFD.  The project's own table, so that Linux,
// Windows and the browser show the same letters.
std::string windows1250ToUtf8(std::string_view text);
void appendWindows1250(std::string_view text, std::string& out);

// Converts report texts to UTF-8.
class TextDecoder {
 public:

  // Replaces `out` by the text in UTF-8: a valid UTF-8 text unchanged, any other as
  // Windows-1250.  The five byte values that Windows-1250 leaves unassigned become U+FFFD.
  void toUtf8(std::string_view text, std::string& out);

  // The same for a field cut from a line at fixed columns (a block label, the locality line),
  // given whole with its blanks.  When the field is full to its last column and its text shows
  // UTF-8 characters, a UTF-8 character that the cut split at the end is dropped, so that the
  // rest still counts as UTF-8.  Without such evidence the field is Windows-1250 as any other.
  void columnsToUtf8(std::string_view field, std::string& out);
};

}  // namespace meteor_output
