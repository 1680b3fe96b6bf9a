// Escaping of outside text for XML (SVG, HTML) and for CSV fields and records.
#include "common/output/escape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace meteor_output {
namespace {

using namespace std::string_literals;

// U+FFFD, the replacement character, in UTF-8.
const std::string fffd = "\xEF\xBF\xBD";

// Starts from an empty string, so what comes back is the escaped text alone; AppendsToWhatIsThere
// covers text already in the output.
std::string xmlEscaped(std::string_view text) {
  std::string out;
  appendXmlEscaped(out, text);
  return out;
}

// The ampersand row shows that escaping is not idempotent: "&amp;" comes out as "&amp;amp;", so a
// text passed through twice would show its references to the reader. Each text must be escaped
// once, at the point where it is written. The apostrophe is expected as the numeric &#39;, which
// HTML and XML both read.
TEST(AppendXmlEscaped, WritesTheFiveMarkupCharactersAsReferences) {
  struct Case {
    std::string_view text;
    std::string expected;
  } const cases[] = {
      {"", ""},
      {"PER-95 Ondrejov", "PER-95 Ondrejov"},
      {"&", "&amp;"},
      {"<", "&lt;"},
      {">", "&gt;"},
      {"\"", "&quot;"},
      {"'", "&#39;"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"a & b < c", "a &amp; b &lt; c"},
      // A reference already in the text is text, not a reference: its ampersand is escaped.
      {"&amp;", "&amp;amp;"},
      {"say \"hi\", ok", "say &quot;hi&quot;, ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xmlEscaped(c.text), c.expected);
  }
}

// One text column serves as input and expectation, since these texts must come back byte for byte.
// The last rows sit on the edges of the refused ranges: C2 A0 is the first code point after the C1
// controls, and F4 8F BF BF the last of Unicode, one before the F4 90 80 80 refused in the next
// test.
TEST(AppendXmlEscaped, KeepsValidUtf8AndTheAdmittedControls) {
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"two-byte letters", "Nov\xC3\xA1k, \xC5\xA0t\xC4\x9Bp\xC3\xA1nek"},
      {"three-byte euro sign", "\xE2\x82\xAC"},
      {"four-byte character", "\xF0\x9F\x8C\xA0"},
      {"the replacement character itself", fffd},
      {"tab, line feed, carriage return", "a\tb\nc\rd"},
      {"U+00A0 after the C1 controls", "\xC2\xA0"},
      {"U+FFFD's neighbour U+FFFC", "\xEF\xBF\xBC"},
      {"the last code point U+10FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xmlEscaped(c.text), c.text);
  }
}

// The number of replacement characters depends on why the text is refused. A well-formed sequence
// for a forbidden character gives one: EF BF BE decodes to U+FFFE and becomes a single U+FFFD. A
// malformed sequence gives one for each byte: ED A0 80 becomes three, F4 90 80 80 four. A bad lead
// byte must not swallow what follows it, so the '<' after C3 is still escaped.
TEST(AppendXmlEscaped, ReplacesForbiddenCharactersAndInvalidBytes) {
  struct Case {
    const char* name;
    // Held as std::string so that the s suffix keeps the NUL row whole; a plain literal would end
    // at its NUL. The delete row splits its literal because \x takes as many hex digits as follow,
    // and the 'b' would be read as one.
    std::string text;
    std::string expected;
  } const cases[] = {
      {"NUL", "a\0b"s, "a" + fffd + "b"},
      {"C0 control 0x01", "\x01", fffd},
      {"form feed", "x\fy", "x" + fffd + "y"},
      {"escape 0x1B", "\x1B[31m", fffd + "[31m"},
      {"unit separator 0x1F", "\x1F", fffd},
      {"U+FFFE", "\xEF\xBF\xBE", fffd},
      {"U+FFFF", "\xEF\xBF\xBF", fffd},
      // Controls that XML 1.0 admits but no label means: DEL and the C1 controls.
      {"delete", "a\x7F" "b", "a" + fffd + "b"},
      {"C1 control U+0080", "\xC2\x80", fffd},
      {"C1 control U+009F", "\xC2\x9F", fffd},
      // Each byte that starts no valid sequence is one replacement character.
      {"Windows-1250 byte", "Nov\xE1k", "Nov" + fffd + "k"},
      {"stray continuation byte", "\x80", fffd},
      {"overlong slash", "\xC0\xAF", fffd + fffd},
      {"surrogate U+D800", "\xED\xA0\x80", fffd + fffd + fffd},
      {"sequence cut at the end", "ab\xE2\x82", "ab" + fffd + fffd},
      {"lead byte followed by ASCII", "\xC3<", fffd + "&lt;"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"0xFF", "\xFF", fffd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xmlEscaped(c.text), c.expected);
  }
}

// The brackets of "<text>" stay as they are: only the appended part is escaped, so markup and
// outside text can be built up in one string.
TEST(AppendXmlEscaped, AppendsToWhatIsThere) {
  std::string out = "<text>";
  appendXmlEscaped(out, "a<b");
  EXPECT_EQ(out, "<text>a&lt;b");
}

// A comma, a double quote, a carriage return or a line feed calls for quotes; blanks, tabs,
// apostrophes and markup characters do not. Inside the quotes each double quote is doubled, so a
// field of one quote becomes four: two that enclose and two for the quote itself.
TEST(AppendCsvField, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string_view field;
    std::string expected;
  } const cases[] = {
      {"", ""},
      {"PER", "PER"},
      {"-3.6", "-3.6"},
      {" leading and trailing blanks ", " leading and trailing blanks "},
      {"<script>&", "<script>&"},
      {"Nov\xC3\xA1k", "Nov\xC3\xA1k"},
      {"a,b", "\"a,b\""},
      {",", "\",\""},
      {"\"", "\"\"\"\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {"\r\n", "\"\r\n\""},
      {"it's", "it's"},
      {"tab\tstays", "tab\tstays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string out;
    appendCsvField(out, c.field);
    EXPECT_EQ(out, c.expected);
  }
}

// A replaced byte does not by itself call for quotes: ESC [2J comes out bare, while "a," with a
// control is quoted for its comma.
TEST(AppendCsvField, ReplacesControlsAndInvalidBytes) {
  struct Case {
    const char* name;
    // The NUL row splits its literal before "13": written together, \013 would be one octal
    // escape, a vertical tab, and no NUL would be tested.
    std::string field;
    std::string expected;
  } const cases[] = {
      {"NUL in a night label", "1995 08 12\0" "13"s, "1995 08 12" + fffd + "13"},
      {"escape sequence", "\x1B[2J", fffd + "[2J"},
      {"delete", "\x7F", fffd},
      {"C1 control", "\xC2\x85", fffd},
      {"Windows-1250 byte left undecoded", "Nov\xE1k", "Nov" + fffd + "k"},
      {"control inside a quoted field", "a,\x01", "\"a," + fffd + "\""},
      {"quote beside a control", "\x02\"", "\"" + fffd + "\"\"\""},
      {"letters beside a control", "\xC5\xA0\x03", "\xC5\xA0" + fffd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    appendCsvField(out, c.field);
    EXPECT_EQ(out, c.expected);
  }
}

// Commas stand between fields only, so the four fields of the third row, three of them empty, give
// three commas: ",a,,". The line feed inside a quoted field is kept as it is; the one that ends
// the record comes after the last field.
TEST(AppendCsvRecord, SeparatesByCommasAndEndsWithLineFeed) {
  struct Case {
    const char* name;
    // A plain function pointer, to which a lambda converts only while it captures nothing; each
    // row therefore makes its own output string.
    std::string (*build)();
    std::string expected;
  } const cases[] = {
      {"one field", [] {
         std::string out;
         appendCsvRecord(out, {"x"});
         return out;
       },
       "x\n"},
      {"plain fields", [] {
         std::string out;
         appendCsvRecord(out, {"night", "meteor", "outcome"});
         return out;
       },
       "night,meteor,outcome\n"},
      {"empty fields keep their commas", [] {
         std::string out;
         appendCsvRecord(out, {"", "a", "", ""});
         return out;
       },
       ",a,,\n"},
      {"quoted fields among plain ones", [] {
         std::string out;
         appendCsvRecord(out, {"1", "Nov\xC3\xA1k, \"J.\"", "line\nend", "PER"});
         return out;
       },
       "1,\"Nov\xC3\xA1k, \"\"J.\"\"\",\"line\nend\",PER\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.build(), c.expected);
  }
}

// Each record brings its own line feed, so the second follows the first with nothing added between
// them.
TEST(AppendCsvRecord, AppendsToWhatIsThere) {
  std::string out = "a,b\n";
  appendCsvRecord(out, {"c", "d"});
  EXPECT_EQ(out, "a,b\nc,d\n");
}

}  // namespace
}  // namespace meteor_output
