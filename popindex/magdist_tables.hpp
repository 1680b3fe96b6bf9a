// The reader of the table files magdist writes: per section the frame lines it copies (the
// section separator, the title line, the line that opens the data list), the messages about
// lines it could not use, and, when the section had meteors, its two tables.  popindex takes
// the title line and the whole-magnitude table ("Magnitude data"); the half-magnitude table
// is checked for its shape and its rows only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace popindex {

// One shower's row of the whole-magnitude table.
struct ShowerCounts {
  std::string tag;             // the section's tag: "AAA", "BAA", ...
  std::string code;            // the shower code: "PER"
  std::vector<double> counts;  // meteors per column of the table, half meteors included
};

struct TablesSection {
  int ordinal = 0;              // 1 for the first section of the file
  std::string title;            // the title line as the file holds it, without the line end
  std::vector<int> magnitudes;  // the whole magnitude of each column; empty without tables
  std::vector<ShowerCounts> showers;  // in the table's order
};

// Why a file is not one that magdist wrote, or cannot be used.
struct TablesFault {
  int line = 0;     // the line (from 1) where it shows; 0: the file as a whole, or its end
  std::string what;  // "not a table file of magdist: expected ..." and the like
};

struct TablesReading {
  std::vector<TablesSection> sections;
  std::optional<TablesFault> fault;  // set: `sections` is to be ignored
};

// Reads the whole text of a table file.  Lines may end in CR LF (as magdist writes them) or LF.
TablesReading readMagdistTables(std::string_view text);

}  // namespace popindex
