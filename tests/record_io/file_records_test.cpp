// Records of files: line ends, odd bytes, over-long lines, restarting layouts, units bound from
// the command line, and free-form values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/record_io/record_io.hpp"
#include "tests/record_io/scratch_files.hpp"

namespace {

using record_io::InItem;
using record_io::Layout;
using record_io::OutItem;
using record_io::ReadResult;
using record_io::Text;
using record_io_test::readBytes;
using record_io_test::scratchPath;
using record_io_test::writeBytes;

// Both unit numbers are used again from test to test, so a test that opens one closes it once its
// checks are done.
constexpr int readUnit = 21;
constexpr int writeUnit = 22;

// Reads every record of the file with A80 and lists the records, trailing blanks removed.
std::vector<std::string> recordsOf(const std::string& bytes) {
  static const Layout line{"A80"};
  const std::string path = scratchPath("records.txt");
  writeBytes(path, bytes);
  EXPECT_TRUE(record_io::openForReading(readUnit, path));
  std::vector<std::string> records;
  Text<80> text{};
  // Anything but Done ends the loop, a Fault as well as the end of the file. The check after the
  // loop tells the two apart.
  while (record_io::readRecord(readUnit, line, {text}) == ReadResult::Done) {
    std::string record(record_io::view(text));
    // The A80 field comes back filled up with blanks to 80 columns. For a record of blanks alone
    // find_last_not_of returns npos, and npos + 1 wraps to 0, so erase empties the string and an
    // empty line is listed as "".
    record.erase(record.find_last_not_of(' ') + 1);
    records.push_back(record);
    // Keeps a reader that never reports the end from looping forever. After 101 records the loop
    // is left, and the check below then fails if yet another record comes back as Done.
    if (records.size() > 100) break;
  }
  // The loop has normally met the end already, so this is one more read beyond it: the end of the
  // file must be reported again, not just once.
  EXPECT_EQ(record_io::readRecord(readUnit, line, {text}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
  return records;
}

using Records = std::vector<std::string>;

struct LineEndCase {
  const char* name;
  std::string bytes;
  Records records;
};

TEST(FileRecords, LineFeedsEndRecordsAndCarriageReturnsEndTheirData) {
  // An empty file gives no record at all, while a lone line feed gives one empty record. Data
  // after a carriage return is dropped up to the next line feed: "ab\rcd\nxy" gives "ab" and "xy".
  // The row with the NUL passes its length, 7 bytes in and 6 expected, because a string built from
  // the plain literal would stop at the NUL.
  const LineEndCase cases[] = {
      {"empty file", "", {}},
      {"one empty line", "\n", {""}},
      {"two lines", "abc\ndef\n", {"abc", "def"}},
      {"CR LF", "abc\r\ndef\r\n", {"abc", "def"}},
      {"no final line feed", "abc\ndef", {"abc", "def"}},
      {"CR in the middle", "ab\rcd\nxy", {"ab", "xy"}},
      {"CR only: one long record", "a\rb\rc", {"a"}},
      {"CR at the very end", "abc\r", {"abc"}},
      {"blank lines between", "a\n\n\nb\n", {"a", "", "", "b"}},
      {"NUL and bytes above 127", std::string("a\0b\xff\xe9z\n", 7), {std::string("a\0b\xff\xe9z", 6)}},
      {"a Ctrl-Z is no end of file", "a\n\x1a\nb\n", {"a", "\x1a", "b"}},
  };
  for (const LineEndCase& c : cases) EXPECT_EQ(recordsOf(c.bytes), c.records) << c.name;
}

TEST(FileRecords, ShortAndLongLines) {
  // Columns 1-3 go to the text, 4-6 to the integer and 7-10 to the real. In "xyz 12 2.5 and more"
  // these are "xyz", " 12" and " 2.5"; the written decimal point counts, not the one decimal the
  // layout names.
  static const Layout layout{"A3,I3,F4.1"};
  const std::string path = scratchPath("short.txt");
  writeBytes(path, "ab\nxyz 12 2.5 and more\nnext\n");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  Text<3> text{};
  // Both numbers start at 7 so that the zeros expected after the short line must have been stored
  // by the read: blank columns give 0, they do not leave the item as it was.
  std::int32_t number = 7;
  double real = 7.0;
  // A short line: blanks for the missing columns.
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {text, number, real}), ReadResult::Done);
  EXPECT_EQ(record_io::view(text), "ab ");
  EXPECT_EQ(number, 0);
  EXPECT_EQ(real, 0.0);
  // A long line: the rest is skipped, the next read takes the next line.
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {text, number, real}), ReadResult::Done);
  EXPECT_EQ(record_io::view(text), "xyz");
  EXPECT_EQ(number, 12);
  EXPECT_EQ(real, 2.5);
  // With a single item the layout is left after A3, and the "t" of "next" is skipped with the rest
  // of its line. The following read therefore finds the end of the file.
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {text}), ReadResult::Done);
  EXPECT_EQ(record_io::view(text), "nex");
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {text}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
}

TEST(FileRecords, AFaultyFieldSpoilsOnlyItsRecord) {
  static const Layout layout{"I3"};
  const std::string path = scratchPath("faulty.txt");
  writeBytes(path, "  1\n  x\n  3\n");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  std::int32_t number = 0;
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Done);
  EXPECT_EQ(number, 1);
  // The faulty field stores nothing, so number still holds 1 from the record before. The line "
  // x" is used up all the same, which is why the next read gets 3.
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Fault);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Done);
  EXPECT_EQ(number, 3);
  record_io::closeUnit(readUnit);
}

TEST(FileRecords, ALayoutThatRunsOutStartsAgainOnTheNextLine) {
  const std::string path = scratchPath("restart.txt");
  writeBytes(path, "  1  2  3 99\n  4  5 98\n  6\n  7\n");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  // Restart at the last top-level group.
  static const Layout grouped{"I3,2(I3)"};
  std::int32_t v[5] = {};
  // I3 and 2(I3) take 1, 2 and 3 from the first line. Two items are left, so the layout goes back
  // to the group 2(I3) on a new line and takes 4 and 5. The 99 and 98 lie behind the last field
  // used on their lines and are never read.
  ASSERT_EQ(record_io::readRecord(readUnit, grouped, {v[0], v[1], v[2], v[3], v[4]}), ReadResult::Done);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], 4);
  EXPECT_EQ(v[4], 5);
  // Without a group: from the beginning; the end of the file ends the read.
  static const Layout plain{"I3"};
  std::int32_t a = 0, b = 0, c = 0;
  // Each item needs a line of its own here: a gets 6, b gets 7, and no line is left for c. The
  // result is EndOfFile for the whole read, yet a and b keep what was stored and c stays
  // untouched.
  ASSERT_EQ(record_io::readRecord(readUnit, plain, {a, b, c}), ReadResult::EndOfFile);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, 0);
  record_io::closeUnit(readUnit);
}

TEST(FileRecords, SlashReadsOnFromTheNextLine) {
  const std::string path = scratchPath("slash.txt");
  writeBytes(path, "  1 junk\n  2\n");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  // The slash drops what is left of the current line, here " junk", before the second I3 takes its
  // columns from the next line.
  static const Layout twoLines{"I3,/,I3"};
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(record_io::readRecord(readUnit, twoLines, {a, b}), ReadResult::Done);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  record_io::closeUnit(readUnit);
}

TEST(FileRecords, ManyLinesAcrossBufferBoundaries) {
  constexpr int lineCount = 30000;
  std::string bytes;
  char line[40];
  for (int i = 0; i < lineCount; ++i) {
    // Every line is 15 bytes long: six columns of number, seven of text and the two line end
    // bytes. As 65536 is 15 * 4369 + 1, each multiple of 65536 falls one byte further into a line
    // than the one before, so the cuts do not keep hitting the same place.
    std::snprintf(line, sizeof line, "%6d line %d\r\n", i, i % 7);
    bytes += line;
  }
  const std::string path = scratchPath("many.txt");
  writeBytes(path, bytes);
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  static const Layout layout{"I6,A8"};
  for (int i = 0; i < lineCount; ++i) {
    std::int32_t number = -1;
    Text<8> rest{};
    ASSERT_EQ(record_io::readRecord(readUnit, layout, {number, rest}), ReadResult::Done) << i;
    ASSERT_EQ(number, i);
    std::snprintf(line, sizeof line, " line %d ", i % 7);
    ASSERT_EQ(record_io::view(rest), line) << i;
  }
  std::int32_t number = 0;
  // Asking for the number alone is enough, as no line is left to take even the first field from.
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
}

// Lines around the size of the input buffer keep their first columns; the next line is whole.
TEST(FileRecords, OverlongLinesKeepTheirFirstColumns) {
  // The lengths count "head:" but not the line end. With 65534 the line and its CR LF fill 65536
  // bytes exactly; with 65535 the carriage return is the last byte of that block and the line feed
  // the first of the next. 131072 is twice the block, and 200001 spans several.
  const std::size_t lengths[] = {65534, 65535, 65536, 65537, 65538, 131072, 200001};
  for (std::size_t length : lengths) {
    std::string bytes = "head:";
    bytes.resize(length, 'x');
    bytes += "\r\nnext line\n";
    const Records records = recordsOf(bytes);
    ASSERT_EQ(records.size(), 2u) << length;
    // The 80 columns of the record are the 5 of "head:" and 75 of the filling.
    EXPECT_EQ(records[0], "head:" + std::string(75, 'x')) << length;
    EXPECT_EQ(records[1], "next line") << length;
  }
  // Without a line feed at its end the long line is the last record.
  std::string bytes(70000, 'y');
  EXPECT_EQ(recordsOf(bytes), Records{std::string(80, 'y')});
  // A carriage return early in a long line ends its data there.
  bytes = "ab\r" + std::string(70000, 'z') + "\nc";
  // The extra parentheses are needed: braces do not shield a comma from the preprocessor, which
  // would otherwise split the list into further macro arguments.
  EXPECT_EQ(recordsOf(bytes), (Records{"ab", "c"}));
}

TEST(FileRecords, AHundredMegabyteLineIsSkippedWithoutBeingStored) {
  const std::string path = scratchPath("huge.txt");
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("  42", file);
    // The line is written in pieces of 1 MiB, so the test never holds all of it. The digits follow
    // the four columns of "  42" directly; a field reaching past its width would give a different
    // number.
    const std::string chunk(1 << 20, '7');
    for (int i = 0; i < 100; ++i) std::fwrite(chunk.data(), 1, chunk.size(), file);
    std::fputs("\n  43\n", file);
    std::fclose(file);
  }
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  static const Layout layout{"I4"};
  std::int32_t number = 0;
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Done);
  EXPECT_EQ(number, 42);
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Done);
  EXPECT_EQ(number, 43);
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
  // Removed at once so that a file of this size does not stay in the scratch folder.
  std::filesystem::remove(path);
}

// UTF-16 by its mark, little or big endian, as the same text in UTF-8 (Notepad's "Unicode").
std::string utf16Of(const std::u16string& text, bool bigEndian) {
  // The mark comes first, in the same byte order as the units that follow. Characters beyond
  // U+FFFF are already surrogate pairs in the u16string, so writing unit by unit encodes them
  // without further work.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(FileRecords, MarksOfUtf8AndUtf16AtTheStart) {
  const std::u16string czech = u"\u0158\u00ed\u010djen \U0001F320 Hor\u00e1\u010dek";
  // The literal is split before "ek" because a hexadecimal escape takes every hex digit that
  // follows: without the break the "e" would be read as part of \x8D.
  const std::string utf8 = "\xC5\x98\xC3\xAD\xC4\x8Djen \xF0\x9F\x8C\xA0 Hor\xC3\xA1\xC4\x8D" "ek";
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    EXPECT_EQ(recordsOf(utf16Of(u"====================\r\n" + czech + u"\r\nlast", bigEndian)),
              (Records{"====================", utf8, "last"}));
    // An unpaired surrogate, half of a pair at the end, an odd last byte: U+FFFD each.
    EXPECT_EQ(recordsOf(utf16Of(u"a\xDC00z\n\xD800", bigEndian)),
              (Records{"a\xEF\xBF\xBDz", "\xEF\xBF\xBD"}));
    // The added "x" makes the number of bytes odd. It cannot form a UTF-16 unit, and the
    // replacement character joins the record "ab" instead of starting a new one.
    EXPECT_EQ(recordsOf(utf16Of(u"ab", bigEndian) + "x"), Records{"ab\xEF\xBF\xBD"});
    // A file holding nothing but its mark counts as empty: no record, not one empty record.
    EXPECT_EQ(recordsOf(utf16Of(u"", bigEndian)), Records{});
  }
  EXPECT_EQ(recordsOf("\xEF\xBB\xBF====================\nx"), (Records{"====================", "x"}));
  // Only at the very start: later, and cut short, the bytes stay as they are.
  EXPECT_EQ(recordsOf("x\xEF\xBB\xBF\n"), Records{"x\xEF\xBB\xBF"});
  // These are two of the three bytes of the UTF-8 mark; without the third they are ordinary data.
  // The same holds for a single byte of the UTF-16 mark below.
  EXPECT_EQ(recordsOf("\xEF\xBB\n"), Records{"\xEF\xBB"});
  EXPECT_EQ(recordsOf("\xFF"), Records{"\xFF"});
}

// A UTF-16 file longer than the buffers, with lines cut at every place by the reads, and an
// over-long line among them.
TEST(FileRecords, ManyUtf16LinesAcrossBufferBoundaries) {
  constexpr int lineCount = 20000;
  std::u16string text;
  std::vector<std::string> expected;
  for (int i = 0; i < lineCount; ++i) {
    const std::string number = std::to_string(i);
    // The digits are ASCII, so copying them char by char into 16-bit units keeps their values. The
    // i % 13 letters at the end change the line length from line to line, which moves the places
    // where reads cut the text.
    text += std::u16string(number.begin(), number.end()) + u" \u0158\U0001F320" +
            std::u16string(static_cast<std::size_t>(i % 13), u'\u00e1') + u"\r\n";
    std::string line = number + " \xC5\x98\xF0\x9F\x8C\xA0";
    for (int k = 0; k < i % 13; ++k) line += "\xC3\xA1";
    // The longest of these lines has 5 digits, 7 bytes of blank and signs and 24 bytes of letters,
    // 36 in all, so the cut to 80 leaves them whole.
    expected.push_back(line.substr(0, 80));
    if (i == lineCount / 2) {
      text += std::u16string(70000, u'\u010d') + u"\n";
      std::string head;
      // A80 counts bytes of the UTF-8 text, not characters. Each letter takes two bytes, so 40 of
      // the 70000 fit the field.
      for (int k = 0; k < 40; ++k) head += "\xC4\x8D";
      expected.push_back(head);
    }
  }
  for (const bool bigEndian : {false, true}) {
    const std::string path = scratchPath("many16.txt");
    writeBytes(path, utf16Of(text, bigEndian));
    ASSERT_TRUE(record_io::openForReading(readUnit, path));
    static const Layout line{"A80"};
    Text<80> got{};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(record_io::readRecord(readUnit, line, {got}), ReadResult::Done) << i;
      std::string record(record_io::view(got));
      record.erase(record.find_last_not_of(' ') + 1);
      ASSERT_EQ(record, expected[i]) << i;
    }
    EXPECT_EQ(record_io::readRecord(readUnit, line, {got}), ReadResult::EndOfFile);
    record_io::closeUnit(readUnit);
  }
}

TEST(FileRecords, OpeningByNameNeverCreatesAMissingFile) {
  const std::string path = scratchPath("never-created-by-reading.txt");
  std::filesystem::remove(path);
  // Cleared first, so that the ENOENT checked below must come from this call and not from an
  // earlier failure.
  errno = 0;
  EXPECT_FALSE(record_io::openForReading(readUnit, path));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(record_io::openForReading(readUnit, scratchPath("no-such-folder/file.txt")));
  // An empty file opens like any other; that it holds nothing shows at the first read, as
  // EndOfFile. Opening fails just for the missing file above.
  writeBytes(path, "");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  std::int32_t number = 0;
  EXPECT_EQ(record_io::readRecord(readUnit, Layout{"I3"}, {number}), ReadResult::EndOfFile);
  EXPECT_TRUE(record_io::closeUnit(readUnit));
  std::filesystem::remove(path);
}

TEST(FileRecords, OpeningAnExistingFileTakesItsWholePathAndCreatesNothing) {
  // A path longer than any unit name: opened by the whole of it, not by its first columns.
  const std::string folder = scratchPath(std::string(90, 'f'));
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/values.txt";
  writeBytes(path, "  7\n");
  std::int32_t number = 0;
  ASSERT_TRUE(record_io::openExistingForReading(readUnit, path));
  ASSERT_EQ(record_io::readRecord(readUnit, Layout{"I3"}, {number}), ReadResult::Done);
  EXPECT_EQ(number, 7);
  EXPECT_TRUE(record_io::closeUnit(readUnit));

  const std::string missing = folder + "/missing.txt";
  EXPECT_FALSE(record_io::openExistingForReading(readUnit, missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
  // The folder's name alone has 90 letters, so the first 80 characters of the path are a cut-off
  // name. A file there would mean the path had been shortened and the file created.
  EXPECT_FALSE(std::filesystem::exists(missing.substr(0, 80)));
  std::filesystem::remove_all(folder);
}

TEST(FileRecords, OpeningByNameAgainStartsTheNewFile) {
  const std::string first = scratchPath("first.txt");
  const std::string second = scratchPath("second.txt");
  writeBytes(first, "  1\n  2\n");
  writeBytes(second, "  3\n");
  static const Layout layout{"I3"};
  std::int32_t number = 0;
  ASSERT_TRUE(record_io::openForReading(readUnit, first));
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Done);
  EXPECT_EQ(number, 1);
  // The first file is still open with "  2" unread. Opening the unit again must drop that rest, so
  // the next record is the 3 of the second file.
  ASSERT_TRUE(record_io::openForReading(readUnit, second));
  ASSERT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::Done);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(record_io::readRecord(readUnit, layout, {number}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
}

// Units bound from the command line: the argument vector must outlive the binding.
struct CommandLine {
  explicit CommandLine(std::vector<std::string> names) : strings(std::move(names)) {
    // The program name goes in before any pointer is taken, because inserting moves the strings
    // and would leave earlier pointers dangling. A copy of this object would likewise point into
    // the strings of the one it was copied from.
    strings.insert(strings.begin(), "record_io_tests");
    for (std::string& s : strings) pointers.push_back(s.data());
    // The list ends in a null pointer as argv does in main; the count passed on leaves it out.
    pointers.push_back(nullptr);
    record_io::setCommandLine(static_cast<int>(strings.size()), pointers.data());
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

TEST(BoundUnits, ReadingAFileThatIsMissingFailsEveryTime) {
  // The item keeps its 5 through all three reads, formatted and free-form, and each of them
  // reports the fault anew.
  CommandLine args({"  " + scratchPath("missing.txt") + "  "});
  std::int32_t number = 5;
  EXPECT_EQ(record_io::readRecord(23, Layout{"I3"}, {number}), ReadResult::Fault);
  EXPECT_EQ(record_io::readRecord(23, Layout{"I3"}, {number}), ReadResult::Fault);
  EXPECT_EQ(record_io::readValues(23, {number}), ReadResult::Fault);
  EXPECT_EQ(number, 5);
  record_io::closeUnit(23);
}

TEST(BoundUnits, ReadingAFolderIsAFault) {
  CommandLine args({record_io_test::scratchFolder().string()});
  std::int32_t number = 5;
  EXPECT_EQ(record_io::readRecord(24, Layout{"I3"}, {number}), ReadResult::Fault);
  EXPECT_EQ(record_io::readRecord(24, Layout{"I3"}, {number}), ReadResult::Fault);
  record_io::closeUnit(24);
}

TEST(BoundUnits, ArgumentsGoToUnitsInTheOrderOfFirstUse) {
  const std::string a = scratchPath("first-used.txt");
  const std::string b = scratchPath("second-used.txt");
  writeBytes(a, "  7\n");
  CommandLine args({a, b});
  static const Layout number{"I3"};
  // The higher unit number is used first on purpose of the check: if arguments were handed out by
  // number, unit 25 would get the first file and read its 7.
  record_io::writeRecord(26, number, {1});   // the first unit used takes the first argument...
  std::int32_t value = 0;
  EXPECT_EQ(record_io::readRecord(25, number, {value}), ReadResult::Fault);  // ...so b is read
  record_io::closeUnit(26);
  record_io::closeUnit(25);
  // The units are closed before the file is looked at. The old "  7" is gone, as the writing unit
  // replaced the file.
  EXPECT_EQ(readBytes(a), "  1\r\n");
}

std::string writtenFile(const Layout& layout, std::initializer_list<OutItem> items) {
  // Each call writes to the same name, so from the second case on the file of the case before is
  // there and must be replaced, not added to.
  const std::string path = scratchPath("written.txt");
  CommandLine args({path});
  record_io::writeRecord(writeUnit, layout, items);
  EXPECT_TRUE(record_io::closeUnit(writeUnit));
  return readBytes(path);
}

struct FileWriteCase {
  const char* layout;
  // An initializer_list refers to values it does not own. Cases built in place in a local array
  // keep their values alive as long as that array; a copied case would not.
  std::initializer_list<OutItem> items;
  std::string bytes;
};

TEST(BoundUnits, RecordsEndWithCarriageReturnAndLineFeed) {
  // In the last row halves round away from zero (-0.25 gives -.3, 1.25 gives 1.3), and the zero
  // before the point is left out. 999.95 becomes 1000.0, which just fills F6.1; 10000.0 needs
  // seven columns and turns into six asterisks. Skipped columns such as 5X become blanks only when
  // text follows them, and a closing backslash leaves out the line end.
  const FileWriteCase cases[] = {
      {"I3", {5}, "  5\r\n"},
      {"I3", {}, "\r\n"},
      {"I3", {1, 2, 3}, "  1\r\n  2\r\n  3\r\n"},                        // starts over
      {"A2,2(I2)", {"ab", 1, 2, 3, 4, 5}, "ab 1 2\r\n 3 4\r\n 5\r\n"},   // at its last group
      {"I3,/", {5}, "  5\r\n\r\n"},                                      // a '/' after the items
      {"/,1X,A5", {"abc"}, "\r\n   abc\r\n"},
      {"I3,5X", {5}, "  5\r\n"},
      {"3X,A", {""}, "\r\n"},                       // an empty text makes no blanks real
      {"1X,A5,2X,A", {"ab", ""}, "    ab\r\n"},
      {"A,\\", {"Prompt? "}, "Prompt? "},
      {"'a',/,'b',\\", {}, "a\r\nb"},
      {"24X,'Many radiants'", {}, "                        Many radiants\r\n"},
      {"I4,I7,F5.1,1X,A1,I3,F5.1,3X,A3,I5,5F6.1",
       {12, 1234567, -0.25, "A", 3, 12.34, "PER", 45, 1.25, -1.25, 0.04, 999.95, 10000.0},
       "  121234567  -.3 A  3 12.3   PER   45   1.3  -1.3    .01000.0******\r\n"},
  };
  for (const FileWriteCase& c : cases) {
    const Layout layout{c.layout};
    EXPECT_EQ(writtenFile(layout, c.items), c.bytes) << c.layout;
  }
}

TEST(BoundUnits, AnExistingLongerFileIsReplaced) {
  const std::string path = scratchPath("old-output.txt");
  // The old file has 1001 bytes, so writing over its beginning alone would leave a tail of "o"
  // behind the new record.
  writeBytes(path, std::string(1000, 'o') + "\n");
  CommandLine args({path});
  record_io::writeRecord(writeUnit, Layout{"A"}, {"new"});
  record_io::closeUnit(writeUnit);
  EXPECT_EQ(readBytes(path), "new\r\n");
}

TEST(BoundUnits, LargeOutputPassesThroughTheBuffer) {
  const std::string path = scratchPath("large-output.txt");
  CommandLine args({path});
  static const Layout layout{"I6,1X,A"};
  const std::string longText(100000, 'q');
  std::string expected;
  char line[16];
  for (int i = 0; i < 20000; ++i) {
    // Ordinary records take 10 bytes and gather up, while record 777 brings 100000 characters at
    // once. The order of the bytes must hold where small records meet the large one. The
    // string_view gives both arms of the choice one type without copying the long text.
    record_io::writeRecord(writeUnit, layout, {i, i == 777 ? std::string_view(longText) : "x"});
    std::snprintf(line, sizeof line, "%6d ", i);
    expected += line;
    expected += i == 777 ? longText : "x";
    expected += "\r\n";
  }
  record_io::closeUnit(writeUnit);
  EXPECT_EQ(readBytes(path), expected);
}

struct ValuesCase {
  const char* name;
  std::string bytes;
  ReadResult result;
  std::vector<std::int32_t> values;  // after the read; each started as -1
  std::int32_t nextLineValue;        // the first value of the following read, or -1
};

TEST(FreeFormValues, IntegersFromFiles) {
  // A null item, as between the commas of "3,,7", keeps its -1. Repeats left over, as two of the
  // five in "5*4", are dropped and not carried into the next read. A line end counts as a
  // separator that one comma may join, so "1\n,2 3" has no null, but "1,\n,3" has one. After a
  // fault the rest of the line is skipped: "1 x 3" is followed by 4. 2147483648 is one more than a
  // 32-bit integer holds.
  const ValuesCase cases[] = {
      {"commas and blanks", "1, 2 ,3\n", ReadResult::Done, {1, 2, 3}, -1},
      {"two commas leave an item", "3,,7\n", ReadResult::Done, {3, -1, 7}, -1},
      {"over three lines", "11\n5\n9\n", ReadResult::Done, {11, 5, 9}, -1},
      {"repeat count", "2*7 1\n", ReadResult::Done, {7, 7, 1}, -1},
      {"repeat count beyond the items", "5*4\n8\n", ReadResult::Done, {4, 4, 4}, 8},
      {"repeated nulls", "2*,6\n", ReadResult::Done, {-1, -1, 6}, -1},
      {"slash ends the read", "1 / 2 3\n4\n", ReadResult::Done, {1, -1, -1}, 4},
      {"slash after a comma", "1,/\n", ReadResult::Done, {1, -1, -1}, -1},
      {"slash right behind a value", "1 2/3\n", ReadResult::Done, {1, 2, -1}, -1},
      {"rest of the last line skipped", "1 2 3 4 5\n6\n", ReadResult::Done, {1, 2, 3}, 6},
      {"tabs", "\t1\t2\t3\n", ReadResult::Done, {1, 2, 3}, -1},
      {"leading comma", ",5 6\n", ReadResult::Done, {-1, 5, 6}, -1},
      {"comma on the next line joins the separator", "1\n,2 3\n", ReadResult::Done, {1, 2, 3}, -1},
      {"comma starting a line after a comma", "1,\n,3\n", ReadResult::Done, {1, -1, 3}, -1},
      {"blank lines are skipped", "\n\n1\n\n2 3\n", ReadResult::Done, {1, 2, 3}, -1},
      {"signs", "-4 +5 -\n", ReadResult::Done, {-4, 5, 0}, -1},
      {"CR LF", "1\r\n2 3\r\n", ReadResult::Done, {1, 2, 3}, -1},
      {"end of file before all items", "1 2\n", ReadResult::EndOfFile, {1, 2, -1}, -1},
      {"empty file", "", ReadResult::EndOfFile, {-1, -1, -1}, -1},
      {"real for an integer", "1 5.0 3\n", ReadResult::Fault, {1, -1, -1}, -1},
      {"letters", "1 x 3\n4\n", ReadResult::Fault, {1, -1, -1}, 4},
      {"bad repeat count", "0*3\n", ReadResult::Fault, {-1, -1, -1}, -1},
      {"too large", "2147483648\n", ReadResult::Fault, {-1, -1, -1}, -1},
  };
  for (const ValuesCase& c : cases) {
    const std::string path = scratchPath("values.txt");
    writeBytes(path, c.bytes);
    ASSERT_TRUE(record_io::openForReading(readUnit, path));
    std::vector<std::int32_t> values(3, -1);
    EXPECT_EQ(record_io::readValues(readUnit, {values[0], values[1], values[2]}), c.result) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
    std::int32_t next = -1;
    const ReadResult following = record_io::readValues(readUnit, {next});
    EXPECT_EQ(next, c.nextLineValue) << c.name;
    // A row with -1 asserts just that the second read stored nothing; its result is checked where
    // a value is expected.
    if (c.nextLineValue >= 0) {
      EXPECT_EQ(following, ReadResult::Done) << c.name;
    }
    record_io::closeUnit(readUnit);
  }
}

TEST(FreeFormValues, TwoIntegersFromTwoLines) {
  const std::string path = scratchPath("two-lines.txt");
  writeBytes(path, "11\n5\n");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  std::int32_t first = 0, second = 0;
  ASSERT_EQ(record_io::readValues(readUnit, {first, second}), ReadResult::Done);
  EXPECT_EQ(first, 11);
  EXPECT_EQ(second, 5);
  // The first read crossed the line end to fill its second item, so both lines are used up.
  EXPECT_EQ(record_io::readValues(readUnit, {first}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
}

TEST(FreeFormValues, RealsHaveNoImpliedDecimals) {
  const std::string path = scratchPath("reals.txt");
  writeBytes(path, "5 -2.5E-1 1.5+1 .5d1\n7 8\n1..5 2\n");
  ASSERT_TRUE(record_io::openForReading(readUnit, path));
  double a = 0, b = 0, c = 0, d = 0;
  // The 5 stays 5.0 here, while a field such as F4.1 would put a decimal point into digits that
  // have none. An exponent may lack its letter, so 1.5+1 is 15, and d serves as well as E, so .5d1
  // is 5.
  ASSERT_EQ(record_io::readValues(readUnit, {a, b, c, d}), ReadResult::Done);
  EXPECT_EQ(a, 5.0);
  EXPECT_EQ(b, -0.25);
  EXPECT_EQ(c, 15.0);
  EXPECT_EQ(d, 5.0);
  std::int32_t whole = 0;
  double real = 0;
  ASSERT_EQ(record_io::readValues(readUnit, {whole, real}), ReadResult::Done);
  EXPECT_EQ(whole, 7);
  EXPECT_EQ(real, 8.0);
  EXPECT_EQ(record_io::readValues(readUnit, {real}), ReadResult::Fault);
  // The faulty "1..5" took the rest of its line with it: the 2 behind it is not offered to the
  // next read.
  EXPECT_EQ(record_io::readValues(readUnit, {real}), ReadResult::EndOfFile);
  record_io::closeUnit(readUnit);
}

}  // namespace
