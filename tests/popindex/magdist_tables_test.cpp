// Reading the table files magdist writes.  The fixtures are magdist's own output:
//   magdist fixtures/X_input.txt fixtures/X_tables.txt   with the columns "14 19"
// (demo_tables.txt from examples/magnitudes.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "popindex/magdist_tables.hpp"

namespace popindex {
namespace {

// Runs readMagdistTables over whole files and checks what comes back. Some tests read a fixture as
// it stands and compare titles, ordinals, magnitudes, tags, codes and counts; others replace,
// remove or cut lines of the demo tables and compare the fault's line and message. The helpers
// edit a copy of the text in memory, so the fixtures on disk stay as they are. Files are opened in
// binary mode because the line ends matter here: carriage returns must reach the reader as stored.
// The tests look at a reading's fault first, and go on to the sections only when there is none.
std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(METEOR_SOURCE_DIR) + "/" + path, std::ios::binary);
  // A non-fatal check, since googletest's fatal ones need a function that returns void. A missing
  // file is therefore reported by its path and the test goes on with an empty text.
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fixture(const std::string& name) { return sourceFile("tests/popindex/fixtures/" + name); }

// Drops the blanks at the end of a title and keeps those at its start. An empty or all-blank title
// has no last non-blank character, so the result is empty.
std::string trimmedTitle(const TablesSection& section) {
  const std::size_t end = section.title.find_last_not_of(' ');
  return section.title.substr(0, end == std::string::npos ? 0 : end + 1);
}

TEST(ReadMagdistTables, TheDemoTables) {
  const TablesReading reading = readMagdistTables(fixture("demo_tables.txt"));
  // The streamed text is evaluated only if the assertion fails, which is when a fault exists to be
  // read. The failure also ends the test before the sections are indexed.
  ASSERT_FALSE(reading.fault) << reading.fault->what;
  ASSERT_EQ(reading.sections.size(), 3u);

  const TablesSection& first = reading.sections[0];
  EXPECT_EQ(first.ordinal, 1);
  EXPECT_EQ(trimmedTitle(first),
            "2023 08 11/12  Ondrejov  observer J. Novak (NOVJA)  LM 6.2  Teff 2.40 h");
  // The counts of every shower stand in the order of these magnitudes: index 0 is magnitude -3, so
  // the 2.5 at index 2 of PER belongs to -1.
  EXPECT_EQ(first.magnitudes, (std::vector<int>{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(first.showers.size(), 4u);
  EXPECT_EQ(first.showers[0].tag, "AAA");
  EXPECT_EQ(first.showers[0].code, "PER");
  EXPECT_EQ(first.showers[0].counts,
            (std::vector<double>{1.0, 1.0, 2.5, 4.0, 2.5, 7.5, 8.5, 6.0, 4.0, 1.0}));
  EXPECT_EQ(first.showers[3].code, "SDA");
  EXPECT_EQ(first.showers[3].counts,
            (std::vector<double>{0, 0, 0, 0, 0, 1.0, 0.5, 0.5, 0, 0}));

  // The second section has line messages in its list and a split recommendation.
  const TablesSection& second = reading.sections[1];
  EXPECT_EQ(second.ordinal, 2);
  ASSERT_EQ(second.showers.size(), 4u);
  EXPECT_EQ(second.showers[1].tag, "BAA");
  EXPECT_EQ(second.showers[1].code, "PER");
  EXPECT_EQ(second.showers[1].counts,
            (std::vector<double>{1.0, 0, 4.0, 3.0, 9.5, 19.5, 16.0, 10.0, 7.5, 0.5}));

  const TablesSection& third = reading.sections[2];
  // This section begins at -4 and has 11 columns where the first has 10: the columns are read per
  // section, not once for the file.
  EXPECT_EQ(third.magnitudes, (std::vector<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(third.showers[3].code, "ANT");
}

TEST(ReadMagdistTables, TitleForms25ColumnsZeroRowsAndAnEmptySection) {
  const TablesReading reading = readMagdistTables(fixture("forms_tables.txt"));
  ASSERT_FALSE(reading.fault) << reading.fault->what;
  ASSERT_EQ(reading.sections.size(), 5u);
  const std::vector<std::string> titles = {
      "Section without a limit, observer P. Novak",
      "lm=5.8 written first, then LM 4.0 again",
      "2023 08 14/15  LM: 6  the only PER line has no magnitude",
      "A wide table, (LM 6,5)",
      "No meteors in this section, LM 6.1",
  };
  for (std::size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(trimmedTitle(reading.sections[i]), titles[i]);
    // Ordinals count from 1 in file order, and the sections without counts take a number too.
    EXPECT_EQ(reading.sections[i].ordinal, static_cast<int>(i) + 1);
  }

  // A shower whose only line had no magnitude has a row of zeros.
  const TablesSection& zeros = reading.sections[2];
  ASSERT_EQ(zeros.showers.size(), 2u);
  EXPECT_EQ(zeros.showers[0].code, "PER");
  EXPECT_EQ(zeros.showers[0].counts, std::vector<double>(6, 0.0));
  EXPECT_EQ(zeros.showers[1].counts, (std::vector<double>{0, 0, 0.5, 1.5, 0, 0}));

  // Magnitudes -9.5 and 15.0 widen the table to its 25 columns.
  const TablesSection& wide = reading.sections[3];
  // From -9 to 15, both ends included, makes 15 + 9 + 1 = 25 columns.
  ASSERT_EQ(wide.magnitudes.size(), 25u);
  EXPECT_EQ(wide.magnitudes.front(), -9);
  EXPECT_EQ(wide.magnitudes.back(), 15);
  ASSERT_EQ(wide.showers.size(), 2u);
  EXPECT_EQ(wide.showers[0].tag, "DAA");
  EXPECT_EQ(wide.showers[0].counts.front(), 0.5);
  EXPECT_EQ(wide.showers[0].counts.back(), 1.0);
  // With the first column at -9, the index is the magnitude plus 9: 6 + 9 = 15.
  EXPECT_EQ(wide.showers[1].counts[15], 1.0);  // STA at 6

  // A section without meteors has no tables.
  EXPECT_TRUE(reading.sections[4].magnitudes.empty());
  EXPECT_TRUE(reading.sections[4].showers.empty());
}

TEST(ReadMagdistTables, InputsThatEndedEarly) {
  // magdist's input ended inside a data list, and before the list opened: no tables.
  for (const char* name : {"ends_in_list_tables.txt", "ends_after_title_tables.txt"}) {
    const TablesReading reading = readMagdistTables(fixture(name));
    ASSERT_FALSE(reading.fault) << name << ": " << reading.fault->what;
    // A section without tables is still reported, with its title and no showers, and is not a
    // fault.
    ASSERT_EQ(reading.sections.size(), 1u) << name;
    // The first nine characters are compared because one expectation has to serve the titles of
    // both fixtures.
    EXPECT_EQ(trimmedTitle(reading.sections[0]).substr(0, 9), "2023 08 1") << name;
    EXPECT_TRUE(reading.sections[0].showers.empty()) << name;
  }
}

TEST(ReadMagdistTables, LineFeedsAloneDoAsWell) {
  std::string text = fixture("demo_tables.txt");
  std::string withoutReturns;
  for (char c : text) {
    // Removing every carriage return turns the CRLF line ends into bare line feeds and leaves the
    // rest of the text alone, so both readings must agree.
    if (c != '\r') withoutReturns += c;
  }
  const TablesReading crlf = readMagdistTables(text);
  const TablesReading lf = readMagdistTables(withoutReturns);
  ASSERT_FALSE(lf.fault) << lf.fault->what;
  ASSERT_EQ(lf.sections.size(), crlf.sections.size());
  for (std::size_t i = 0; i < lf.sections.size(); ++i) {
    EXPECT_EQ(lf.sections[i].title, crlf.sections[i].title);
    // Fatal, because the loop below indexes both lists with the same number.
    ASSERT_EQ(lf.sections[i].showers.size(), crlf.sections[i].showers.size());
    for (std::size_t s = 0; s < lf.sections[i].showers.size(); ++s)
      EXPECT_EQ(lf.sections[i].showers[s].counts, crlf.sections[i].showers[s].counts);
  }
}

// Splits the text after each line feed. A line keeps its own line end, carriage return included,
// so the callers can join the pieces again without adding any.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start + 1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The demo tables with line `number` (from 1) replaced, or removed when `line` is null.
std::string demoWithLine(int number, const char* line) {
  std::vector<std::string> lines = linesOf(fixture("demo_tables.txt"));
  if (line == nullptr) {
    lines.erase(lines.begin() + (number - 1));
  } else {
    // The old line goes together with its line end, so the new one brings its own CRLF.
    lines[static_cast<std::size_t>(number - 1)] = std::string(line) + "\r\n";
  }
  std::string text;
  for (const std::string& l : lines) text += l;
  return text;
}

// The first `count` lines of the demo tables.
std::string demoCutAfter(int count) {
  const std::vector<std::string> lines = linesOf(fixture("demo_tables.txt"));
  std::string text;
  // The index is not checked against the number of lines, so `count` must not exceed the length of
  // the demo file.
  for (int i = 0; i < count; ++i) text += lines[static_cast<std::size_t>(i)];
  return text;
}

TEST(ReadMagdistTables, FilesThatAreNotMagdistsTables) {
  struct Case {
    const char* what;
    std::string text;
    // 0 when the text ended too soon and no line can be blamed; otherwise the line counted from 1.
    int line;
    // A part of the fault's text, searched for anywhere in it.
    const char* message;
  };
  const Case cases[] = {
      {"an empty file", "", 0, "no section separator"},
      {"a text without separators", "Perseids 2023\nr = 2.2\n", 1,
       "expected a section separator"},
      {"a separator and nothing more", "====================\n", 0, "no section"},
      {"magdist's input", sourceFile("examples/magnitudes.txt"), 3,
       "expected the line of 20 \"-\" that opens the data list"},
      {"magdist's input with a stray first line", fixture("forms_input.txt"), 1,
       "expected a section separator"},
      {"a report: the list does not follow the title",
       "====================\nLM 6.2\n  No   UT    Shw  Mag\n--------------------\n", 3,
       "expected the line of 20 \"-\" that opens the data list"},
      {"a line magdist does not write in a list", demoWithLine(4, "   1  2118   PER   2.5"), 4,
       "expected a message about a data line, the tables, or a section separator"},
      {"the half-magnitude table without its header", demoWithLine(5, " Shw -3 -2"), 5,
       "expected the header line of the half-magnitude table"},
      {"a mangled row of the half-magnitude table", demoWithLine(8, "AAA S O   0  0"), 8,
       "expected a shower's row of the half-magnitude table"},
      {"two tags in a section", demoWithLine(8, "BAA SPO   0  0  0  0  0  0  0  0  0  0  2"), 8,
       "expected the section's tag AAA on every row"},
      {"no whole-magnitude table", demoWithLine(12, " Magnitude data (whole):"), 12,
       "expected the whole-magnitude table"},
      {"magnitudes that skip one",
       demoWithLine(13, "    Shw   -3   -2   -1    0    1    2    3    4    5    7"), 13,
       "expected the whole magnitudes of the columns, one after the other"},
      {"a magnitude that is not a number",
       demoWithLine(13, "    Shw   -3   -2   -1    0    1    2    3    4    5    x"), 13,
       "expected the whole magnitudes of the columns, one after the other"},
      {"no rule under the header", demoWithLine(14, "=========="), 14,
       "expected the rule under the header of the whole-magnitude table"},
      {"a row of another shower",
       demoWithLine(15, "AAA LYR   1.0  1.0  2.5  4.0  2.5  7.5  8.5  6.0  4.0  1.0"), 15,
       "expected the row of PER in the whole-magnitude table"},
      {"a row one column short",
       demoWithLine(15, "AAA PER   1.0  1.0  2.5  4.0  2.5  7.5  8.5  6.0  4.0"), 15,
       "expected a count under each of the 10 magnitudes"},
      {"a count with two decimals",
       demoWithLine(15, "AAA PER   1.0  1.0  2.5  4.0  2.5  7.5  8.5  6.0 4.00  1.0"), 15,
       "expected a count such as \"12.5\""},
      {"a blank cell",
       demoWithLine(15, "AAA PER   1.0  1.0  2.5  4.0  2.5  7.5  8.5  6.0       1.0"), 15,
       "expected a count such as \"12.5\""},
      {"a row missing", demoWithLine(18, nullptr), 18,
       "expected the row of SDA in the whole-magnitude table"},
      {"a line between the tables and the separator", demoWithLine(19, "OK"), 19,
       "expected the section separator after the tables"},
      {"a file cut inside the tables", demoCutAfter(16), 0,
       "the file ends before the row of KCG in the whole-magnitude table"},
      {"a file cut after the tables", demoCutAfter(18), 0,
       "the file ends before the section separator after the tables"},
      {"a file cut inside the half-magnitude table", demoCutAfter(9), 0,
       "the file ends before the line that closes the half-magnitude table"},
  };
  for (const Case& c : cases) {
    const TablesReading reading = readMagdistTables(c.text);
    // Fatal, because the checks below dereference the fault.
    ASSERT_TRUE(reading.fault) << c.what;
    // A fault leaves no sections at all, so a caller cannot take a partly read file for a complete
    // one.
    EXPECT_TRUE(reading.sections.empty()) << c.what;
    EXPECT_EQ(reading.fault->line, c.line) << c.what;
    EXPECT_NE(reading.fault->what.find(c.message), std::string::npos)
        << c.what << ": " << reading.fault->what;
    // Position 0: the message must begin with this prefix, not merely contain it.
    EXPECT_EQ(reading.fault->what.find("not a table file of magdist: "), 0u) << c.what;
  }
}

// Fortran fills a field with asterisks when the number does not fit. The five here take the sixth
// cell, magnitude 2, where the demo has 7.5.
TEST(ReadMagdistTables, ACountTooLargeForTheTable) {
  const TablesReading reading = readMagdistTables(
      demoWithLine(15, "AAA PER   1.0  1.0  2.5  4.0  2.5*****  8.5  6.0  4.0  1.0"));
  ASSERT_TRUE(reading.fault);
  EXPECT_EQ(reading.fault->line, 15);
  // The whole message is compared. It lacks the "not a table file" prefix of the other faults,
  // because the layout is magdist's and only the count is unreadable.
  EXPECT_EQ(reading.fault->what, "a count too large for magdist's table (*****): split the section");
}

TEST(ReadMagdistTables, CountsOfAThousandTouchTheirNeighbours) {
  // F5.1 leaves no blank before 100.0 or more: the cells are read by their columns.
  const TablesReading reading = readMagdistTables(
      demoWithLine(15, "AAA PER   1.0  1.0  2.5  4.0  2.5999.9100.0  6.0  4.0  1.0"));
  ASSERT_FALSE(reading.fault) << reading.fault->what;
  EXPECT_EQ(reading.sections[0].showers[0].counts,
            (std::vector<double>{1.0, 1.0, 2.5, 4.0, 2.5, 999.9, 100.0, 6.0, 4.0, 1.0}));
}

}  // namespace
}  // namespace popindex
