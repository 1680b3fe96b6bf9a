/*
 * Parses a table file strictly from top to bottom with one line of look-ahead. The text is cut
 * into lines, and a single LineCursor passes by reference through readSections, readSection and
 * readTables, each taking the lines it recognises and leaving the next one for its caller. The
 * first line that does not fit throws NotTables, which unwinds to readMagdistTables and becomes
 * the fault of the reading. The half-magnitude table gives the row labels, and these then dictate
 * which rows the whole-magnitude table must hold, and in what order.
 */
#include "popindex/magdist_tables.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <utility>

namespace popindex {
namespace {

// What magdist writes, word for word.
constexpr std::string_view classTableTitle = " Magnitude data (total):";
constexpr std::string_view wholeTableTitle = " Magnitude data:";
constexpr std::string_view tableHeaderStart = "    Shw";
// Compared with a whole line, unlike the "Start" texts, so a longer or shorter run of dashes does
// not close the table.
constexpr std::string_view classTableEnd = "-------------------";
constexpr std::string_view splitRecommendationStart = "        Roj ma ";
// Lines magdist could not use: before the first section, and inside a data list.
constexpr std::string_view unknownLayoutMessage = "Neznama stavba dat";
constexpr std::array<std::string_view, 3> dataLineMessages{
    "Nepripustny popis roje", "Prekroceni poctu roju", "Chybne udani jasnosti"};

// The whole-magnitude rows: tag, blank, code, blank (8 columns), then F5.1 cells.
constexpr std::size_t rowLabelWidth = 8;
constexpr std::size_t cellWidth = 5;
constexpr std::size_t maxWholeColumns = 25;

constexpr std::string_view notTables = "not a table file of magdist: ";

struct NotTables {
  int line;
  std::string what;
};

// The views point into the caller's text, which must outlive them. A line end at the very end of
// the text adds no empty last line: "a\nb\n" gives two lines. Empty lines elsewhere are kept, so
// the index of a line plus 1 is its number in the file.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool startsWith(std::string_view line, std::string_view start) {
  return line.substr(0, start.size()) == start;
}

// magdist's separators: 20 "=" (a section) or 20 "-" (the data list) in columns 1 to 20.
bool firstColumnsHold(std::string_view line, char c) {
  // The length test comes first because substr would cut a shorter line without complaint, and
  // five "=" would then pass. What follows column 20 does not matter.
  return line.size() >= 20 && line.substr(0, 20).find_first_not_of(c) == std::string_view::npos;
}
bool isSectionSeparator(std::string_view line) { return firstColumnsHold(line, '='); }
bool isListSeparator(std::string_view line) { return firstColumnsHold(line, '-'); }

bool isDataLineMessage(std::string_view line) {
  for (std::string_view message : dataLineMessages) {
    if (startsWith(line, message)) return true;
  }
  return false;
}

bool isAllDashes(std::string_view line) {
  return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// The reading position in the lines. peek() and take() do not check for the end, so callers test
// atEnd() first. fail() reports the line not yet taken; a check must therefore come before the
// take() of its line, or the message names the next one.
class LineCursor {
 public:
  explicit LineCursor(std::vector<std::string_view> lines) : lines_(std::move(lines)) {}
  bool atEnd() const { return next_ >= lines_.size(); }
  std::string_view peek() const { return lines_[next_]; }
  std::string_view take() { return lines_[next_++]; }
  // Number (from 1) of the line peek() shows; one past the last at the end.
  int lineNumber() const { return static_cast<int>(next_) + 1; }

  // Ends the reading: the line peek() shows is not `what` magdist writes there.
  [[noreturn]] void fail(const std::string& what) const {
    if (atEnd()) throw NotTables{0, std::string(notTables) + "the file ends before " + what};
    throw NotTables{lineNumber(), std::string(notTables) + "expected " + what};
  }

  std::string_view expect(bool (*test)(std::string_view), const char* what) {
    if (atEnd() || !test(peek())) fail(what);
    return take();
  }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Tags run AAA, BAA, ..., XAA, ABA, ...; the third letter goes on past Z after 13824 sections.
bool isTagCharacter(char c) { return c >= 'A' && c <= '~'; }

struct RowLabel {
  std::string tag;
  std::string code;
};

// The label fills columns 1 to 8, as in "AAA PER ": tag at index 0, code at index 4, blanks at 3
// and 7. The length is tested first so that the fixed indexes stay inside the line.
std::optional<RowLabel> rowLabel(std::string_view line) {
  if (line.size() < rowLabelWidth || line[3] != ' ' || line[7] != ' ') return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!isTagCharacter(line[i]) || !isUpperLetter(line[4 + i])) return std::nullopt;
  }
  return RowLabel{std::string(line.substr(0, 3)), std::string(line.substr(4, 3))};
}

// The half-magnitude table, from its title to the line that closes it: the labels of its rows.
std::vector<RowLabel> readClassTable(LineCursor& cursor) {
  cursor.take();  // its title
  if (cursor.atEnd() || !startsWith(cursor.peek(), tableHeaderStart))
    cursor.fail("the header line of the half-magnitude table");
  cursor.take();
  if (cursor.atEnd() || !isAllDashes(cursor.peek()))
    cursor.fail("the rule under the header of the half-magnitude table");
  cursor.take();
  std::vector<RowLabel> labels;
  while (!cursor.atEnd() && cursor.peek() != classTableEnd) {
    const std::string_view line = cursor.peek();
    // A recommendation line is skipped only once a row has been read. Ahead of the first row it
    // falls through to rowLabel and ends the reading as a malformed row.
    if (startsWith(line, splitRecommendationStart) && !labels.empty()) {
      cursor.take();
      continue;
    }
    std::optional<RowLabel> label = rowLabel(line);
    if (!label) cursor.fail("a shower's row of the half-magnitude table");
    // The first row sets the tag; each later row is held to it.
    if (!labels.empty() && label->tag != labels.front().tag)
      cursor.fail("the section's tag " + labels.front().tag + " on every row");
    labels.push_back(std::move(*label));
    cursor.take();
  }
  if (cursor.atEnd()) cursor.fail("the line that closes the half-magnitude table");
  // The closing line has not been taken yet, so the message for an empty table points at it.
  if (labels.empty()) cursor.fail("a shower's row of the half-magnitude table");
  cursor.take();
  return labels;
}

// "    Shw  -3    -2 ...": the whole magnitudes of the columns, one step apart.
std::vector<int> readWholeHeader(LineCursor& cursor) {
  if (cursor.atEnd() || !startsWith(cursor.peek(), tableHeaderStart))
    cursor.fail("the header line of the whole-magnitude table");
  std::string_view rest = cursor.peek().substr(tableHeaderStart.size());
  std::vector<int> magnitudes;
  while (true) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    int magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    // The first number is free; each later one must be its predecessor plus 1. -3 -2 -1 passes, -3
    // -1 fails. This lets a column's place in the row stand for its magnitude without gaps.
    const bool followsOn = magnitudes.empty() || magnitude == magnitudes.back() + 1;
    // The number must also end at a blank or at the end of the line, so "3x" is refused rather
    // than read as 3.
    if (error != std::errc() || (end != rest.data() + rest.size() && *end != ' ') || !followsOn)
      cursor.fail("the whole magnitudes of the columns, one after the other");
    magnitudes.push_back(magnitude);
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  if (magnitudes.empty() || magnitudes.size() > maxWholeColumns)
    cursor.fail("1 to 25 columns of whole magnitudes");
  cursor.take();
  return magnitudes;
}

// One F5.1 cell: blanks, digits or none, a point, one digit.  magdist writes "*****" for a
// count it cannot hold.
double readCell(LineCursor& cursor, std::string_view cell) {
  // An empty cell would pass this test too; the length check in readWholeRow makes sure that each
  // cell has its five characters.
  if (cell.find_first_not_of('*') == std::string_view::npos) {
    throw NotTables{cursor.lineNumber(),
                    "a count too large for magdist's table (*****): split the section"};
  }
  const std::size_t start = cell.find_first_not_of(' ');
  // A cell of blanks alone gives an empty number here, which fails the shape test below.
  const std::string_view number = cell.substr(start == std::string_view::npos ? cell.size() : start);
  const bool shaped = number.size() >= 2 && number[number.size() - 2] == '.' &&
                      number.substr(0, number.size() - 2).find_first_not_of("0123456789") ==
                          std::string_view::npos &&
                      number.back() >= '0' && number.back() <= '9';
  if (!shaped) cursor.fail("a count such as \"12.5\" in every column of the row");
  // Counting in whole tenths avoids adding up rounded fractions: " 12.5" gives 125, then 12.5, and
  // "   .5" gives 5, then 0.5. A cell has at most four digits beside its point, so the int cannot
  // overflow.
  int tenths = 0;
  for (char c : number) {
    if (c != '.') tenths = 10 * tenths + (c - '0');
  }
  return tenths / 10.0;
}

ShowerCounts readWholeRow(LineCursor& cursor, const RowLabel& label, std::size_t columns) {
  if (cursor.atEnd()) cursor.fail("the row of " + label.code + " in the whole-magnitude table");
  const std::string_view line = cursor.peek();
  const std::optional<RowLabel> got = rowLabel(line);
  if (!got || got->tag != label.tag || got->code != label.code)
    cursor.fail("the row of " + label.code + " in the whole-magnitude table");
  // The length must match exactly, trailing blanks included: 3 columns need 8 + 5 * 3 = 23
  // characters. The slicing below relies on it; the third cell, for example, starts at index 8 + 5
  // * 2 = 18.
  if (line.size() != rowLabelWidth + cellWidth * columns)
    cursor.fail("a count under each of the " + std::to_string(columns) + " magnitudes");
  ShowerCounts counts{label.tag, label.code, {}};
  for (std::size_t column = 0; column < columns; ++column)
    counts.counts.push_back(readCell(cursor, line.substr(rowLabelWidth + cellWidth * column, cellWidth)));
  // Taken only after the cells are read, so that a fault in a cell is reported with this row's
  // line number.
  cursor.take();
  return counts;
}

void readTables(LineCursor& cursor, TablesSection& section) {
  const std::vector<RowLabel> labels = readClassTable(cursor);
  if (cursor.atEnd() || cursor.peek() != wholeTableTitle)
    cursor.fail("the whole-magnitude table (\" Magnitude data:\")");
  cursor.take();
  section.magnitudes = readWholeHeader(cursor);
  if (cursor.atEnd() || !isAllDashes(cursor.peek()))
    cursor.fail("the rule under the header of the whole-magnitude table");
  cursor.take();
  // One row is read per label, so a missing, extra or reordered shower in the second table shows
  // up as a fault, and showers and labels end up in the same order.
  for (const RowLabel& label : labels)
    section.showers.push_back(readWholeRow(cursor, label, section.magnitudes.size()));
  // magdist writes the tables when the next section separator closes the section.
  if (cursor.atEnd() || !isSectionSeparator(cursor.peek()))
    cursor.fail("the section separator after the tables");
}

// A section from its separator to the next separator or the end of the file.
TablesSection readSection(LineCursor& cursor, int ordinal) {
  TablesSection section;
  section.ordinal = ordinal;
  // Taken without a test, since a title may be any line, even one that looks like a separator. The
  // caller has made sure that a line is there.
  section.title = std::string(cursor.take());
  if (cursor.atEnd()) return section;  // the input ended before the data list
  cursor.expect(isListSeparator, "the line of 20 \"-\" that opens the data list");
  while (!cursor.atEnd() && !isSectionSeparator(cursor.peek())) {
    const std::string_view line = cursor.peek();
    // readTables returns only when the next line is a section separator, which also ends this
    // loop. A section can therefore have its tables once at most, and no message can follow them.
    if (line == classTableTitle) {
      readTables(cursor, section);
    } else if (isDataLineMessage(line)) {
      cursor.take();
    } else {
      cursor.fail("a message about a data line, the tables, or a section separator");
    }
  }
  return section;
}

std::vector<TablesSection> readSections(LineCursor& cursor) {
  // Before the first separator only messages about an unknown layout are accepted. They are
  // skipped, since they belong to no section.
  while (!cursor.atEnd() && !isSectionSeparator(cursor.peek())) {
    if (!startsWith(cursor.peek(), unknownLayoutMessage))
      cursor.fail("a section separator (a line of 20 \"=\")");
    cursor.take();
  }
  if (cursor.atEnd())
    throw NotTables{0, std::string(notTables) + "no section separator (a line of 20 \"=\")"};
  std::vector<TablesSection> sections;
  while (!cursor.atEnd()) {
    cursor.take();  // the separator
    if (cursor.atEnd()) break;  // the separator that closes the last section
    // The ordinal is taken from the size before the push, so the first section gets 0 + 1 = 1.
    sections.push_back(readSection(cursor, static_cast<int>(sections.size()) + 1));
  }
  if (sections.empty())
    throw NotTables{0, std::string(notTables) + "no section (a separator and a title line)"};
  return sections;
}

}  // namespace

// The lines are views into `text`, but titles, tags and codes are copied into strings, so the
// result does not depend on `text` after the return.
TablesReading readMagdistTables(std::string_view text) {
  LineCursor cursor(splitLines(text));
  TablesReading reading;
  try {
    reading.sections = readSections(cursor);
  } catch (const NotTables& fault) {
    reading.sections.clear();
    reading.fault = TablesFault{fault.line, fault.what};
  }
  return reading;
}

}  // namespace popindex
