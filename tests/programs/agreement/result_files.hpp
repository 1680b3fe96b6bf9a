// showerid's result file and error log taken apart for the agreement test.
//
// The result file: for each night whose meteor list opened, an empty line and its radiant
// listing, then the records of its meteors:
//
//   1X,A20,3X,A3,2I5                          first radiant (37 columns)
//   24X,A3,2I5                                further radiant (37 columns, 24 blanks first)
//   1X,A20,3X,'Not radiant selected'          the night has no active radiant
//   24X,'Many radiants'                       more showers than the list holds
//   I4,I7,F5.1,1X,A1,I3,F5.1,3X,A3,I5,5F6.1   meteor, first accepted shower (67 columns)
//   29X,A3,I5,5F6.1                           a further shower of the same meteor (67 columns)
//   I4,I7,F5.1,1X,A1,I3,F5.1,3X,'Sporadic'    37 columns, like a radiant line
//   I4,I7,F5.1,1X,A1,I3,2X,'Meteor pod obzorem'
//
// A meteor record starts with its number in four columns, never with blanks all through
// column 24, so a 37-column line is a radiant line only while the listing lasts, and a sporadic
// record shows "Sporadic" in columns 30-37, where a radiant line has digits.
//
// The error log: `1X,A20,2X,'M',I4,2X,A3` for a meteor line, `1X,A20,2X,text` for a fault of a
// block (its texts begin with "Ch" or "Ne", never with "M").  Every line of both files ends with
// CR LF; a report's text never holds a CR or LF (the reader ends a line at either).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace agreement {

enum class RecordKind { FirstShower, NextShower, Sporadic, BelowHorizon };

struct ResultRecord {
  RecordKind kind;
  std::string line;  // without CR LF
};

struct Listing {
  std::string label;  // columns 2-21 as written
  bool noRadiants = false;
  bool manyRadiants = false;
  std::vector<std::string> radiantCodes;
  std::vector<ResultRecord> records;
};

struct ResultFile {
  std::vector<Listing> listings;
  std::string fault;  // empty when every line was understood
};

struct LoggedMeteor {
  std::string label;   // columns 2-21
  std::string number;  // columns 25-28, the I4 field as written
  std::string code;    // columns 31-33
};

struct ErrorLog {
  std::vector<LoggedMeteor> meteors;
  std::vector<std::string> blockFaults;  // the whole lines
  std::string fault;
};

// The lines of a file whose every line ends with CR LF; false when one does not.
inline bool splitCrLfLines(std::string_view text, std::vector<std::string>& lines) {
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos) return false;
    lines.emplace_back(line);
    text.remove_prefix(end + 2);
  }
  return true;
}

inline bool startsWithBlanks(const std::string& line, std::size_t count) {
  return line.size() >= count && line.find_first_not_of(' ') >= count;
}

inline ResultFile parseResultFile(std::string_view text) {
  ResultFile file;
  std::vector<std::string> lines;
  if (!splitCrLfLines(text, lines)) {
    file.fault = "a line does not end with CR LF";
    return file;
  }
  bool inListing = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    auto fail = [&](const char* what) {
      file.fault = std::string(what) + " at line " + std::to_string(i + 1) + ": \"" + line + "\"";
      return file;
    };
    if (line.empty()) {
      if (i + 1 == lines.size()) return fail("an empty line ends the file");
      const std::string& first = lines[++i];
      Listing listing;
      if (first.size() == 44 && first.compare(24, 20, "Not radiant selected") == 0) {
        listing.noRadiants = true;
      } else if (first.size() == 37 && first[0] == ' ') {
        listing.radiantCodes.push_back(first.substr(24, 3));
      } else {
        return fail("a listing does not start with a radiant line");
      }
      listing.label = first.substr(1, 20);
      file.listings.push_back(std::move(listing));
      inListing = true;
      continue;
    }
    if (file.listings.empty()) return fail("a record before the first listing");
    Listing& listing = file.listings.back();
    if (inListing && line.size() == 37 && startsWithBlanks(line, 24)) {
      if (line.compare(24, 13, "Many radiants") == 0) {
        listing.manyRadiants = true;
      } else if (!listing.noRadiants) {
        listing.radiantCodes.push_back(line.substr(24, 3));
      } else {
        return fail("a radiant after 'Not radiant selected'");
      }
      continue;
    }
    inListing = false;
    if (line.size() == 67 && startsWithBlanks(line, 29)) {
      if (listing.records.empty() || listing.records.back().kind == RecordKind::Sporadic ||
          listing.records.back().kind == RecordKind::BelowHorizon)
        return fail("a further shower line without its meteor");
      listing.records.push_back({RecordKind::NextShower, line});
    } else if (line.size() == 67) {
      listing.records.push_back({RecordKind::FirstShower, line});
    } else if (line.size() == 37 && line.compare(29, 8, "Sporadic") == 0) {
      listing.records.push_back({RecordKind::Sporadic, line});
    } else if (line.size() == 41 && line.compare(23, 18, "Meteor pod obzorem") == 0) {
      listing.records.push_back({RecordKind::BelowHorizon, line});
    } else {
      return fail("a line that is no record");
    }
  }
  return file;
}

inline ErrorLog parseErrorLog(std::string_view text) {
  ErrorLog log;
  std::vector<std::string> lines;
  if (!splitCrLfLines(text, lines)) {
    log.fault = "a line does not end with CR LF";
    return log;
  }
  for (const std::string& line : lines) {
    if (line.size() < 24 || line[0] != ' ' || line.compare(21, 2, "  ") != 0) {
      log.fault = "a line that is no fault: \"" + line + "\"";
      return log;
    }
    if (line[23] == 'M') {
      if (line.size() != 33 || line.compare(28, 2, "  ") != 0) {
        log.fault = "a meteor fault out of its columns: \"" + line + "\"";
        return log;
      }
      log.meteors.push_back({line.substr(1, 20), line.substr(24, 4), line.substr(30, 3)});
    } else {
      log.blockFaults.push_back(line);
    }
  }
  return log;
}

}  // namespace agreement
