// UTF-8 sequences and the decoding of report texts: UTF-8 as it stands, anything else read as
// Windows-1250.
#include "common/output/text_encoding.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

namespace meteor_output {
namespace {

using namespace std::string_literals;

// Pins down how raw report bytes become UTF-8. The tests build up in layers: first the length of a
// single sequence, then the validity of a whole text, then the decoder, which keeps valid UTF-8
// and otherwise converts from Windows-1250. That conversion is held against the C library's iconv
// for all 256 byte values. The last test covers column fields, where a character may be cut at the
// end. This constant is U+FFFD, the result for a byte that Windows-1250 leaves unassigned.
const std::string fffd = "\xEF\xBF\xBD";

// The edges come from the second byte: after E0 it must be at least A0, after ED at most 9F, after
// F0 at least 90 and after F4 at most 8F. So E0 9F BF, which would spell U+07FF in three bytes,
// gives 0.
TEST(Utf8SequenceLength, TableOfSequences) {
  // Some literals are split after a hex escape, as in "\xC3" "A", because the escape would
  // otherwise take in the next hex digit.
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    // 0 means that no whole valid sequence starts at this offset, whether a byte is wrong or the
    // text ends too soon.
    std::size_t expected;
  } const cases[] = {
      {"ASCII letter", "A", 0, 1},
      {"NUL is one ASCII byte", "\0"s, 0, 1},
      {"delete", "\x7F", 0, 1},
      {"a-acute", "\xC3\xA1", 0, 2},
      {"U+0080, the lowest two-byte", "\xC2\x80", 0, 2},
      {"U+07FF, the highest two-byte", "\xDF\xBF", 0, 2},
      {"U+0800, the lowest three-byte", "\xE0\xA0\x80", 0, 3},
      {"euro sign", "\xE2\x82\xAC", 0, 3},
      {"U+D7FF below the surrogates", "\xED\x9F\xBF", 0, 3},
      {"U+E000 above the surrogates", "\xEE\x80\x80", 0, 3},
      {"U+FFFF", "\xEF\xBF\xBF", 0, 3},
      {"U+10000, the lowest four-byte", "\xF0\x90\x80\x80", 0, 4},
      {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", 0, 4},
      {"after an ASCII byte", "a\xC3\xA1", 1, 2},
      {"in the middle of a text", "ab\xE2\x82\xAC" "cd", 2, 3},
      // Overlong forms.
      {"overlong NUL C0 80", "\xC0\x80", 0, 0},
      {"overlong C1 BF", "\xC1\xBF", 0, 0},
      {"overlong three-byte U+07FF", "\xE0\x9F\xBF", 0, 0},
      {"overlong three-byte NUL", "\xE0\x80\x80", 0, 0},
      {"overlong four-byte U+FFFF", "\xF0\x8F\xBF\xBF", 0, 0},
      // Surrogates and values beyond the code space.
      {"high surrogate U+D800", "\xED\xA0\x80", 0, 0},
      {"low surrogate U+DFFF", "\xED\xBF\xBF", 0, 0},
      {"U+110000", "\xF4\x90\x80\x80", 0, 0},
      {"lead byte F5", "\xF5\x80\x80\x80", 0, 0},
      {"lead byte FF", "\xFF", 0, 0},
      // Stray continuation bytes and cut sequences.
      {"continuation byte alone", "\x80", 0, 0},
      {"second byte of a pair", "\xC3\xA1", 1, 0},
      {"two-byte lead at the end", "a\xC3", 1, 0},
      {"three-byte cut after two", "\xE2\x82", 0, 0},
      {"four-byte cut after three", "\xF0\x9F\x8C", 0, 0},
      {"lead followed by ASCII", "\xC3" "A", 0, 0},
      {"three-byte with ASCII third", "\xE2\x82" "A", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8SequenceLength(c.text, c.at), c.expected);
  }
}

TEST(IsValidUtf8, WholeTexts) {
  struct Case {
    const char* name;
    std::string text;
    bool expected;
  } const cases[] = {
      {"empty", "", true},
      {"ASCII", "1995 08 12 13 PER-95", true},
      {"Czech in UTF-8", "P\xC5\x99\xC3\xAD" "bram, Nov\xC3\xA1k", true},
      {"four-byte", "\xF0\x9F\x8C\xA0 meteor", true},
      {"Windows-1250 a-acute", "Nov\xE1k", false},
      {"cut at the end", "Nov\xC3", false},
      {"surrogate in the middle", "a\xED\xA0\x80z", false},
      {"overlong in the middle", "a\xC0\xAFz", false},
      {"valid but for the last byte", "\xC3\xA1\xC3\xA1\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isValidUtf8(c.text), c.expected);
  }
}

TEST(TextDecoder, KeepsValidUtf8AsItStands) {
  TextDecoder decoder;
  for (const std::string& text :
       {""s, "Ondrejov Observatory N495436 E144652"s, "Nov\xC3\xA1k"s,
        "\xC5\xBD" "d\xC3\xA1r nad S\xC3\xA1zavou"s, "\xE2\x82\xAC \xF0\x9F\x8C\xA0"s,
        // Bytes that could be read as Windows-1250 too (Ă and ˇ) stay UTF-8 (á).
        "\xC3\xA1"s}) {
    SCOPED_TRACE(text);
    std::string out;
    decoder.toUtf8(text, out);
    EXPECT_EQ(out, text);
  }
}

TEST(TextDecoder, ReadsOtherTextsAsWindows1250) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"a-acute", "Nov\xE1k", "Nov\xC3\xA1k"},
      {"S-caron", "\x8A", "\xC5\xA0"},
      {"s-caron and z-caron", "\x9A\x9E", "\xC5\xA1\xC5\xBE"},
      {"r-caron, i-acute", "P\xF8\xED" "bram", "P\xC5\x99\xC3\xAD" "bram"},
      {"e-caron, c-caron, u-ring", "\xEC\xE8\xF9", "\xC4\x9B\xC4\x8D\xC5\xAF"},
      {"n-caron", "Plze\xF2", "Plze\xC5\x88"},
      {"euro sign 0x80", "\x80", "\xE2\x82\xAC"},
      {"low double quote 0x84", "\x84", "\xE2\x80\x9E"},
      {"no-break space 0xA0", "\xA0", "\xC2\xA0"},
      {"dot above 0xFF", "\xFF", "\xCB\x99"},
      // The five bytes that Windows-1250 leaves unassigned.
      {"unassigned 0x81", "\x81", fffd},
      {"unassigned 0x83", "\x83", fffd},
      {"unassigned 0x88", "\x88", fffd},
      {"unassigned 0x90", "\x90", fffd},
      {"unassigned 0x98", "\x98", fffd},
      {"unassigned among letters", "a\x81" "b\xE1", "a" + fffd + "b\xC3\xA1"},
      // One byte that is not UTF-8 makes the whole text Windows-1250, its UTF-8 pairs too.
      {"mixed text", "\xC3\xA1 \xE1", "\xC4\x82\xCB\x87 \xC3\xA1"},
      {"ASCII controls pass", "a\tb\x01", "a\tb\x01"},
  };
  // One decoder serves all the cases, so anything that one text left behind in it would spoil the
  // next result.
  TextDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    decoder.toUtf8(c.text, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(isValidUtf8(out));
  }
}

// Each call replaces the output string, through either method; a shorter text such as "PER" must
// leave no tail of the longer one before it.
TEST(TextDecoder, ReplacesWhatTheOutputHeld) {
  TextDecoder decoder;
  std::string out = "left over from the last text";
  decoder.toUtf8("Nov\xE1k", out);
  EXPECT_EQ(out, "Nov\xC3\xA1k");
  decoder.toUtf8("PER", out);
  EXPECT_EQ(out, "PER");
  decoder.columnsToUtf8("GEM", out);
  EXPECT_EQ(out, "GEM");
}

TEST(TextDecoder, StaysInStepAfterAnUnassignedByte) {
  // An unassigned byte must not upset the next text.
  TextDecoder decoder;
  std::string out;
  decoder.toUtf8("\x81\x81", out);
  EXPECT_EQ(out, fffd + fffd);
  decoder.toUtf8("\x8A\xE1", out);
  EXPECT_EQ(out, "\xC5\xA0\xC3\xA1");
}

// The C library's converter, byte by byte: what the programs showed while they decoded through
// it, and the reference for the project's own table.  Empty when it refuses the byte.
std::string iconvWindows1250(unsigned char byte) {
  const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1250");
  // Failure is reported as the value -1 cast to iconv_t, not as a null pointer.
  if (converter == reinterpret_cast<iconv_t>(-1)) return "no converter";
  char in[1] = {static_cast<char>(byte)};
  char buffer[8];
  // iconv moves the pointers it is given past what it has read and written, so copies are passed,
  // and outPointer later marks the end of the output.
  char* inPointer = in;
  char* outPointer = buffer;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof buffer;
  const bool converted =
      iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  return converted ? std::string(buffer, outPointer) : std::string();
}

TEST(Windows1250Table, EveryByteGivesTheLetterTheCLibraryGives) {
  // Without a converter the helper returns "no converter", which is not empty and would be taken
  // as the letter for each byte; the assertion ends the test here instead.
  ASSERT_EQ(iconvWindows1250('A'), "A") << "the C library cannot convert Windows-1250";
  int unassigned = 0;
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE("byte " + std::to_string(value));
    const unsigned char byte = static_cast<unsigned char>(value);
    const std::string reference = iconvWindows1250(byte);
    // Built from a count and a character, so that byte 0 becomes a string of one NUL rather than
    // an empty one.
    const std::string ours = windows1250ToUtf8(std::string(1, static_cast<char>(byte)));
    if (reference.empty()) {
      ++unassigned;
      EXPECT_EQ(ours, fffd);
    } else {
      EXPECT_EQ(ours, reference);
    }
  }
  // Ties the count to 81, 83, 88, 90 and 98; a library that refused more or fewer bytes would
  // otherwise shift the reference unnoticed.
  EXPECT_EQ(unassigned, 5);
}

TEST(Windows1250Table, AllBytesInOneTextStayInStep) {
  std::string all;
  std::string expected;
  for (int value = 0; value < 256; ++value) {
    all += static_cast<char>(value);
    const std::string reference = iconvWindows1250(static_cast<unsigned char>(value));
    // The same rule as for single bytes: where iconv refuses, one U+FFFD stands in, so every input
    // byte accounts for exactly one character.
    expected += reference.empty() ? fffd : reference;
  }
  EXPECT_EQ(windows1250ToUtf8(all), expected);
  std::string appended = "kept ";
  // Unlike toUtf8, this adds to the string and keeps what stands before.
  appendWindows1250("\x8A\xE1", appended);
  EXPECT_EQ(appended, "kept \xC5\xA0\xC3\xA1");
}

// An incomplete sequence at the very end is dropped only if the bytes before it are valid UTF-8
// with at least one multi-byte character. C5 A0 "ab" E2 82 thus loses E2 82, while "ab" E2 has
// only ASCII before the lead byte and is read as Windows-1250, giving "abâ". A blank after the
// lead byte means that the field was not cut, so that text becomes Windows-1250 too.
TEST(TextDecoder, ColumnsDropAUtf8CharacterCutAtTheEnd) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"two-byte cut after its lead, no UTF-8 before it: Windows-1250", "1995 08 12 13 Nov\xC3", "1995 08 12 13 Nov\xC4\x82"},
      {"three-byte cut, no UTF-8 before it: Windows-1250", "ab\xE2", "ab\xC3\xA2"},
      {"cut after a whole UTF-8 letter", "\xC5\xA0t\xC4\x9Bp\xC3", "\xC5\xA0t\xC4\x9Bp"},
      {"three-byte cut after one, UTF-8 before it", "\xC5\xA0" "ab\xE2", "\xC5\xA0" "ab"},
      {"three-byte cut after two, UTF-8 before it", "\xC5\xA0" "ab\xE2\x82", "\xC5\xA0" "ab"},
      {"four-byte cut after two, UTF-8 before it", "\xC5\xA0" "ab\xF0\x9F", "\xC5\xA0" "ab"},
      {"four-byte cut after three, UTF-8 before it", "\xC5\xA0" "ab\xF0\x9F\x8C", "\xC5\xA0" "ab"},
      {"a field not full to its end was not cut", "\xC5\xA0t\xC4\x9Bp\xC3 ", "\xC4\xB9\xC2\xA0t\xC3\x84\xE2\x80\xBAp\xC4\x82 "},
      {"whole UTF-8 text kept", "Nov\xC3\xA1k", "Nov\xC3\xA1k"},
      {"ASCII kept", "PER-95", "PER-95"},
      // Not a cut: the bytes before the end are not UTF-8, so the text is Windows-1250.
      {"Windows-1250 before a lead byte", "\xE8\xE1\xC3", "\xC4\x8D\xC3\xA1\xC4\x82"},
      // A stray continuation byte at the end is no cut character either.
      {"continuation byte at the end", "ab\x80", "ab\xE2\x82\xAC"},
      // A complete sequence cannot have been cut.
      {"Windows-1250 after ASCII, byte not a lead", "Nov\x9A", "Nov\xC5\xA1"},
  };
  TextDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    decoder.columnsToUtf8(c.text, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(isValidUtf8(out));
  }
}

}  // namespace
}  // namespace meteor_output
