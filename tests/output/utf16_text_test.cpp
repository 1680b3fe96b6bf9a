// UTF-16 with its byte-order mark read as UTF-8: both byte orders, surrogate pairs, faults,
// and a stream cut at every byte.
#include "common/output/utf16_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace meteor_output {
namespace {

using namespace std::string_literals;

// Checks the reading of UTF-16 as UTF-8 with tables of raw and expected bytes, from recognising
// the mark through decoding a whole text to the piecewise decoder and the encoding of a single
// code point. The whole-text functions change their argument in place, so each case works on a
// copy. fffd is U+FFFD in UTF-8 and stands in the expected texts for each broken unit. Literals
// holding NUL bytes need the s suffix, as a plain literal would end at the first NUL when made a
// std::string.
const std::string fffd = "\xEF\xBF\xBD";

TEST(Utf16Order, TableOfMarks) {
  // The literals are split after a \x escape where a hex digit follows: "\xFEA" would be read as
  // one escape.
  struct Case {
    std::string bytes;
    Utf16Order expected;
  } const cases[] = {
      {"\xFF\xFE" "A\0"s, Utf16Order::LittleEndian},
      {"\xFE\xFF\0A"s, Utf16Order::BigEndian},
      {"\xFF\xFE", Utf16Order::LittleEndian},
      {"\xFF", Utf16Order::None},
      {"", Utf16Order::None},
      {"\xEF\xBB\xBF" "abc", Utf16Order::None},  // the UTF-8 mark
      {"==========", Utf16Order::None},
      {"\xFE\xFE", Utf16Order::None},
  };
  for (const Case& c : cases) EXPECT_EQ(utf16Order(c.bytes), c.expected) << c.bytes;
}

// A pair is joined before encoding: 3C D8 20 DF is D83C DF20, so 0x10000 + (0x3C << 10) + 0x320 =
// 0x1F320, four bytes in UTF-8. A lone surrogate costs one fffd and the unit after it is still
// decoded.
TEST(DecodeUtf16Text, TableOfTexts) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } const cases[] = {
      {"little endian ASCII", "\xFF\xFE" "1\0" "9\0" "9\0" "5\0"s, "1995"},
      {"big endian ASCII", "\xFE\xFF\0" "1\0" "9\0" "9\0" "5"s, "1995"},
      {"CR LF kept", "\xFF\xFE" "a\0\r\0\n\0"s, "a\r\n"},
      {"Czech letters LE", "\xFF\xFE" "N\0" "o\0" "v\0" "\xE1\0" "k\0" "\x59\x01"s,
       "Nov\xC3\xA1k\xC5\x99"},
      {"Czech letters BE", "\xFE\xFF\0N\x01\x59"s, "N\xC5\x99"},
      {"euro sign, three bytes", "\xFF\xFE\xAC\x20"s, "\xE2\x82\xAC"},
      {"surrogate pair U+1F320", "\xFF\xFE\x3C\xD8\x20\xDF"s, "\xF0\x9F\x8C\xA0"},
      {"surrogate pair BE U+10FFFF", "\xFE\xFF\xDB\xFF\xDF\xFF"s, "\xF4\x8F\xBF\xBF"},
      {"lone high surrogate before a letter", "\xFF\xFE\x3C\xD8" "A\0"s, fffd + "A"},
      {"lone low surrogate", "\xFF\xFE\x20\xDF" "A\0"s, fffd + "A"},
      {"high surrogate at the end", "\xFF\xFE" "A\0\x3C\xD8"s, "A" + fffd},
      {"odd byte at the end", "\xFF\xFE" "A\0B"s, "A" + fffd},
      {"NUL stays a NUL", "\xFF\xFE\0\0"s, "\0"s},
      {"only the mark", "\xFF\xFE", ""},
      {"a second mark is text", "\xFF\xFE\xFF\xFE"s, "\xEF\xBB\xBF"},
  };
  for (const Case& c : cases) {
    std::string text = c.bytes;
    // True says that a mark was found and the text converted, even where faults were replaced.
    EXPECT_TRUE(decodeUtf16Text(text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST(DecodeUtf16Text, LeavesOtherTextsAlone) {
  // Without a UTF-16 mark nothing is touched: the UTF-8 mark stays, and so does a byte that is not
  // valid UTF-8.
  for (const std::string& bytes : {"plain"s, "\xEF\xBB\xBF" "with mark"s, "Nov\xE1k"s, ""s}) {
    std::string text = bytes;
    EXPECT_FALSE(decodeUtf16Text(text));
    EXPECT_EQ(text, bytes);
  }
}

// Here the UTF-8 mark is taken off as well; its first two bytes alone are no mark and remain.
TEST(RemoveMarkOrDecode, TableOfFiles) {
  struct Case {
    std::string bytes;
    std::string expected;
  } const cases[] = {
      {"\xEF\xBB\xBF" "====\r\n", "====\r\n"},
      {"\xFF\xFE=\0\r\0\n\0"s, "=\r\n"},
      {"\xFE\xFF\0=\0\n"s, "=\n"},
      {"====\n", "====\n"},
      {"\xEF\xBB", "\xEF\xBB"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.bytes;
    removeMarkOrDecode(text);
    EXPECT_EQ(text, c.expected) << c.bytes;
  }
}

TEST(Utf16Decoder, AnyCutGivesTheWholeText) {
  const std::string bytes = "1\0\x59\x01\x3C\xD8\x20\xDF\r\0\n\0" "x\0"s;  // LE, without mark
  const std::string expected = "1\xC5\x99\xF0\x9F\x8C\xA0\r\nx";
  // The 14 bytes are fed in three pieces, some of them empty. Cuts at 5 and 7 split both halves of
  // the surrogate pair, so the decoder must carry an odd byte and a high surrogate from call to
  // call.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    for (std::size_t second = cut; second <= bytes.size(); ++second) {
      Utf16Decoder decoder(Utf16Order::LittleEndian);
      std::string out;
      decoder.decode(std::string_view(bytes).substr(0, cut), out);
      decoder.decode(std::string_view(bytes).substr(cut, second - cut), out);
      decoder.decode(std::string_view(bytes).substr(second), out);
      decoder.finish(out);
      EXPECT_EQ(out, expected) << cut << " " << second;
    }
  }
}

TEST(Utf16Decoder, FinishStartsAnew) {
  Utf16Decoder decoder(Utf16Order::BigEndian);
  std::string out;
  decoder.decode("\0"s, out);
  // Finish turns the pending half unit into fffd and forgets it. Were it kept, the next bytes
  // would pair as 00 00 and leave the A over.
  decoder.finish(out);
  decoder.decode("\0A"s, out);
  decoder.finish(out);
  EXPECT_EQ(out, fffd + "A");
}

// The cases sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF and
// 0x10000, then the highest code point.
TEST(AppendCodePointUtf8, EdgesOfEachLength) {
  struct Case {
    std::uint32_t code;
    std::string expected;
  } const cases[] = {
      {0x0, "\0"s},          {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendCodePointUtf8(c.code, out);
    EXPECT_EQ(out, c.expected) << c.code;
  }
}

}  // namespace
}  // namespace meteor_output
