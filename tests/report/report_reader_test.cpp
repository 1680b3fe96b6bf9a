// The walk of the report reader over small reports: its events, its states and the error log.
//
// Every scenario runs in a child process of its own: the child binds the report and the log
// from its command line, writes the events it received to "events.txt" and ends through the
// stop word, which completes the log file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "common/record_io/record_io.hpp"
#include "showerid/report/detail/error_log.hpp"
#include "showerid/report/report_reader.hpp"
#include "tests/report/scratch_process.hpp"

namespace showerid {
namespace {

namespace fs = std::filesystem;

// Twenty signs are the shortest separator the reader accepts: a line of nineteen counts as text,
// and whatever follows column 20 is ignored.
constexpr const char* blockSeparator = "====================";
constexpr const char* listSeparator = "--------------------";

std::string endName(EndKind kind) {
  switch (kind) {
    case EndKind::Complete: return "Complete";
    case EndKind::Incomplete: return "Incomplete";
    case EndKind::Unreadable: return "Unreadable";
  }
  // Reached only by a value that is none of the three enumerators; the "?" then shows up in the
  // event text and fails the comparison.
  return "?";
}

// One line per event, with every field the reader delivers.
std::string describe(const ReportEvent& event) {
  // Numbers go out in the stream's default format, so a magnitude of 1.0 reads "1" and the
  // expected strings carry at most six significant digits. Fault flags appear only when set, and
  // the label and the mark stand in brackets to keep their blanks visible.
  std::ostringstream out;
  if (const auto* opened = std::get_if<BlockOpened>(&event)) {
    const BlockHeader& h = opened->header;
    out << "BlockOpened [" << record_io::view(h.blockLabel) << "] " << h.year << ' ' << h.month
        << ' ' << h.firstDay << ' ' << h.secondDay << (h.dateFault ? " dateFault" : "") << ' '
        << h.latitudeSeconds << ' ' << h.longitudeSeconds
        << (h.positionFault ? " positionFault" : "");
  } else if (std::holds_alternative<MeteorListOpened>(event)) {
    out << "MeteorListOpened";
  } else if (const auto* read = std::get_if<MeteorRead>(&event)) {
    const MeteorLine& m = read->meteor;
    out << "MeteorRead " << m.meteorNumber << ' ' << m.timeSeconds << ' ' << m.magnitude << ' '
        << m.speed << ' ' << m.beginRa << ' ' << m.beginDec << ' ' << m.endRa << ' ' << m.endDec
        << " [" << m.mark << ']';
  } else {
    // The last branch takes the event to be a ReportEnded; an alternative newly added to
    // ReportEvent would make std::get throw here until it gets a branch of its own.
    out << "ReportEnded " << endName(std::get<ReportEnded>(event).kind);
  }
  return out.str();
}

// What a child run left behind, read back from its files, because memory changed in a forked child
// never reaches the parent.
struct Outcome {
  std::string events;  // one line per event
  // Kept apart from the text, since an absent log and an empty one would both leave `log` empty.
  bool logWritten = false;
  std::string log;     // the error log as written, line ends included
};

// Runs the reader over `report` (written as given; nullptr: no report file at all), then
// calls next() `extraCalls` more times after the end.
Outcome runReader(const char* report, std::size_t reportSize, int extraCalls = 0) {
  // The name depends only on the process and the test, so several runs within one test share a
  // directory and must follow one another; each call wipes it first.
  const fs::path dir =
      scratch::freshDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
  // The explicit size lets NUL bytes through. With nullptr nothing is written, and the child is
  // given the name of a file that does not exist.
  if (report != nullptr) scratch::writeFile(dir / "report.txt", std::string(report, reportSize));

  // The report is the first argument and the log the second; the child binds its units from this
  // list, so the order matters.
  const int status = scratch::runInChild(dir, {"report.txt", "log.txt"}, [extraCalls] {
    ErrorLog errorLog;
    ReportReader reader(errorLog);
    std::ofstream events("events.txt", std::ios::binary);
    // Only ReportEnded leaves this loop. A reader that never delivered it would hang the test,
    // because the parent waits for the child without a time limit.
    for (;;) {
      const ReportEvent event = reader.next();
      events << describe(event) << '\n';
      if (std::holds_alternative<ReportEnded>(event)) break;
    }
    for (int i = 0; i < extraCalls; ++i) events << describe(reader.next()) << '\n';
    // Closed by hand because stopRun ends the process from inside this body, and events still
    // buffered in a local stream could be lost.
    events.close();
    record_io::stopRun("Fin");
  });
  // EXPECT rather than ASSERT, because an ASSERT needs a function returning void. The number shown
  // is the raw wait status: on Linux, an exit code of 92 from a body that returned appears as 92 *
  // 256 = 23552.
  EXPECT_TRUE(scratch::exitedWithZero(status)) << "child status " << status;

  Outcome outcome;
  outcome.events = scratch::readFile(dir / "events.txt");
  outcome.logWritten = fs::exists(dir / "log.txt");
  if (outcome.logWritten) outcome.log = scratch::readFile(dir / "log.txt");
  fs::remove_all(dir);
  return outcome;
}

Outcome runReader(const std::string& report, int extraCalls = 0) {
  // An empty string still yields a non-null pointer, so an empty report becomes an empty file,
  // which ends Incomplete, and not an absent one, which ends Unreadable.
  return runReader(report.data(), report.size(), extraCalls);
}

// Report lines joined with CR LF, the last one ended too.
std::string lines(std::initializer_list<std::string> texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + "\r\n";
  return joined;
}

// A log line for a block fault and one for a meteor fault.
std::string blockFault(const std::string& label, const std::string& text) {
  std::string padded = label;
  // resize pads a short label and would cut a long one: "1995 08 13 14" has 13 characters and
  // gains 7 blanks. The fault text thus starts in column 24 of every such line.
  padded.resize(20, ' ');
  return " " + padded + "  " + text + "\r\n";
}
std::string meteorFault(const std::string& label, const std::string& number,
                        const std::string& code) {
  std::string padded = label;
  padded.resize(20, ' ');
  // Right-aligns the number in four columns, "7" becoming three blanks and a 7. Without the min, a
  // number longer than four characters would make the unsigned subtraction wrap to an enormous
  // count.
  std::string numberField = std::string(4 - std::min<std::size_t>(4, number.size()), ' ') + number;
  return " " + padded + "  M" + numberField + "  " + code + "\r\n";
}

// The label expected in the log when a fault comes before any header has been read.
const std::string blank20(20, ' ');
// Exactly the first 20 characters of header0812, trailing blank included; the two must be changed
// together.
const std::string label0812 = "1995 08 12 13 Praha ";
const std::string header0812 = "1995 08 12 13 Praha  observer Novak";
// North 49 54 30 is 49 * 3600 + 54 * 60 + 30 = 179670 seconds and east 14 47 00 is 53220, the two
// numbers in the expected BlockOpened events.
const std::string locality = "Ondrejov N495430 E144700";
// Ruler: "   1 21530 1.0C    30.00 45.00 22.45 34.48X"
const std::string meteor1 = "   1 21530 1.0C    30.00 45.00 22.45 34.48X";
// Fields touch here: the magnitude -1.5 follows the time directly and the speed 12 follows the
// magnitude. The line can be split only by column, not at blanks. Its last column is a blank mark.
const std::string meteor2 = "   2 23000-1.512   10.00-20.00 12.00-25.50 ";

TEST(ReportReader, OneCompleteBlock) {
  const Outcome outcome = runReader(lines({"notes before the first block are skipped",
                                           blockSeparator, header0812, locality,
                                           "text lines before the meteor list are skipped",
                                           listSeparator, meteor1, meteor2, blockSeparator}));
  // The time field of meteor1 is " 21530", so 2 h 15 min 30 s = 8130 seconds, and speed letter C
  // is delivered as -3. The closing "=" ends the list, and the end of file right after it makes
  // the report Complete.
  EXPECT_EQ(outcome.events,
            "BlockOpened [" + label0812 + "] 1995 8 12 13 179670 53220\n"
            "MeteorListOpened\n"
            "MeteorRead 1 8130 1 -3 30 45 22.45 34.48 [X]\n"
            "MeteorRead 2 9000 -1.5 12 10 -20 12 -25.5 [ ]\n"
            "ReportEnded Complete\n");
  // A run without faults must not even create the log file.
  EXPECT_FALSE(outcome.logWritten) << outcome.log;
}

TEST(ReportReader, EndsIncompleteWithoutABlockSeparator) {
  struct Case {
    const char* name;
    std::string report;
  };
  // In the CR-only case the file is one record whose data stop at the first CR. The reader sees
  // just "notes" and never the separator behind it. A "-" line before the first "=" is plain text
  // too.
  const Case cases[] = {
      {"empty", ""},
      {"text only", lines({"some text", listSeparator, "more text"})},
      {"nineteen signs", lines({"===================", header0812})},
      {"CR only, first line text", "notes\r====================\r1995 08 12 13\r"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = runReader(c.report);
    EXPECT_EQ(outcome.events, "ReportEnded Incomplete\n") << c.name;
    EXPECT_EQ(outcome.log, blockFault(blank20, "Neuplny soubor")) << c.name;
  }
}

// The end is Complete only when the last thing read is a block separator; at any later point in a
// block it is Incomplete and logged under that block's label.
TEST(ReportReader, EndOfFileInEachState) {
  struct Case {
    const char* name;
    std::string report;
    std::string lastEvent;
    std::string log;
  };
  const Case cases[] = {
      {"after a block separator", lines({blockSeparator}), "ReportEnded Complete\n", ""},
      // A CR ends the data of a record; without any line feed the file is one record.
      {"CR only, separator first", "====================\r1995 08 12 13\rsite\r",
       "ReportEnded Complete\n", ""},
      {"after the header", lines({blockSeparator, header0812}), "ReportEnded Incomplete\n",
       blockFault(label0812, "Neuplny soubor")},
      {"after the locality", lines({blockSeparator, header0812, locality}),
       "ReportEnded Incomplete\n", blockFault(label0812, "Neuplny soubor")},
      {"in the meteor list",
       lines({blockSeparator, header0812, locality, listSeparator, meteor1}),
       "ReportEnded Incomplete\n", blockFault(label0812, "Neuplny soubor")},
      {"last meteor line without a line end",
       lines({blockSeparator, header0812, locality, listSeparator}) + meteor1,
       "MeteorRead 1 8130 1 -3 30 45 22.45 34.48 [X]\nReportEnded Incomplete\n",
       blockFault(label0812, "Neuplny soubor")},
      {"after a closed meteor list",
       lines({blockSeparator, header0812, locality, listSeparator, listSeparator}),
       "ReportEnded Incomplete\n", blockFault(label0812, "Neuplny soubor")},
  };
  for (const Case& c : cases) {
    const Outcome outcome = runReader(c.report);
    const std::string& events = outcome.events;
    // Guards the subtraction below: with shorter output the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GE(events.size(), c.lastEvent.size()) << c.name;
    // Only the tail is compared, so events delivered before it, such as BlockOpened, go unchecked
    // here.
    EXPECT_EQ(events.substr(events.size() - c.lastEvent.size()), c.lastEvent) << c.name;
    EXPECT_EQ(outcome.log, c.log) << c.name;
  }
}

TEST(ReportReader, MissingHeaderAfterSeparators) {
  // A second "=" is the start of the block; the fault carries the label of the block before.
  const Outcome twice = runReader(lines({blockSeparator, header0812, locality, listSeparator,
                                         blockSeparator, blockSeparator,
                                         "1995 08 13 14 Brno  ", locality, listSeparator,
                                         blockSeparator, blockSeparator}));
  // After the doubled "=" the reader still waits for a header, so the Brno block opens normally.
  // The doubled "=" at the end is logged as well, yet the report still ends Complete.
  EXPECT_EQ(twice.events,
            "BlockOpened [" + label0812 + "] 1995 8 12 13 179670 53220\n"
            "MeteorListOpened\n"
            "BlockOpened [1995 08 13 14 Brno  ] 1995 8 13 14 179670 53220\n"
            "MeteorListOpened\n"
            "ReportEnded Complete\n");
  EXPECT_EQ(twice.log, blockFault(label0812, "Chybi zahlavi po =") +
                           blockFault("1995 08 13 14 Brno", "Chybi zahlavi po ="));

  // A "-" where the header should be drops the block up to the next "=".
  const Outcome list = runReader(lines({blockSeparator, listSeparator, header0812, locality,
                                        listSeparator, meteor1, blockSeparator}));
  // The header and meteor lines behind the misplaced "-" are all skipped, so no block opens. No
  // header was ever read, which is why the label is blank.
  EXPECT_EQ(list.events, "ReportEnded Complete\n");
  EXPECT_EQ(list.log, blockFault(blank20, "Chybi zahlavi po ="));
}

TEST(ReportReader, MissingLocalityAbandonsTheBlock) {
  const Outcome byBlock = runReader(lines({blockSeparator, header0812, blockSeparator,
                                           "1995 08 13 14", locality, listSeparator,
                                           blockSeparator}));
  // BlockOpened is held back until the locality line has been read, so the Praha block produces no
  // event at all. The "=" found in place of its locality starts the next block at once.
  EXPECT_EQ(byBlock.events,
            "BlockOpened [1995 08 13 14       ] 1995 8 13 14 179670 53220\n"
            "MeteorListOpened\n"
            "ReportEnded Complete\n");
  EXPECT_EQ(byBlock.log, blockFault(label0812, "Chybi radek lokality"));

  // A "-" in place of the locality, unlike a "=", drops everything up to the next "=", including
  // the second header and locality, which here look like plain text.
  const Outcome byList = runReader(lines({blockSeparator, header0812, listSeparator, meteor1,
                                          "1995 08 13 14", locality, blockSeparator}));
  EXPECT_EQ(byList.events, "ReportEnded Complete\n");
  EXPECT_EQ(byList.log, blockFault(label0812, "Chybi radek lokality"));
}

TEST(ReportReader, MissingMeteorDataOpensTheNextBlock) {
  const Outcome outcome = runReader(lines({blockSeparator, header0812, locality, "comment",
                                           blockSeparator, "1995 08 13 14", locality,
                                           listSeparator, meteor1, blockSeparator}));
  // The locality was read, so the first block is already open when "=" arrives. A consumer must
  // therefore cope with a BlockOpened that no MeteorListOpened follows.
  EXPECT_EQ(outcome.events,
            "BlockOpened [" + label0812 + "] 1995 8 12 13 179670 53220\n"
            "BlockOpened [1995 08 13 14       ] 1995 8 13 14 179670 53220\n"
            "MeteorListOpened\n"
            "MeteorRead 1 8130 1 -3 30 45 22.45 34.48 [X]\n"
            "ReportEnded Complete\n");
  EXPECT_EQ(outcome.log, blockFault(label0812, "Chybi data meteoru"));
}

TEST(ReportReader, FaultyDateAndPositionStillOpenTheBlock) {
  struct Case {
    std::string header;
    std::string localityLine;
    std::string event;
    std::string log;
  };
  // In the comma case the month ends empty at the comma. One column is then skipped before each
  // field: past "0" the first day reads "8 ", past "1" the second day reads "2 ", giving 0, 8 and
  // 2. South and west come out negative, 49 54 as -179640.
  const Case cases[] = {
      {"1995 02 28 01", locality,
       "BlockOpened [1995 02 28 01       ] 1995 2 28 1 dateFault 179670 53220\n",
       blockFault("1995 02 28 01", "Chybne datum")},
      // fields after the one that cannot be converted stay 0
      {"1995 0x 12 13", locality,
       "BlockOpened [1995 0x 12 13       ] 1995 0 0 0 dateFault 179670 53220\n",
       blockFault("1995 0x 12 13", "Chybne datum")},
      {"19x5 08 12 13", locality,
       "BlockOpened [19x5 08 12 13       ] 0 0 0 0 dateFault 179670 53220\n",
       blockFault("19x5 08 12 13", "Chybne datum")},
      // a comma ends a field: the month reads empty (0) and the fields after it start
      // one column behind the comma
      {"1995 ,08 12 13", locality,
       "BlockOpened [1995 ,08 12 13      ] 1995 0 8 2 dateFault 179670 53220\n",
       blockFault("1995 ,08 12 13", "Chybne datum")},
      {"1995 08 12 13", "Site N4954 E1447",
       "BlockOpened [1995 08 12 13       ] 1995 8 12 13 0 0 positionFault\n",
       blockFault("1995 08 12 13", "Chybna poloha stanice")},
      {"1950 08 12 13", "Site S4954   W1447",
       "BlockOpened [1950 08 12 13       ] 1950 8 12 13 dateFault -179640 -53220\n",
       blockFault("1950 08 12 13", "Chybne datum")},
  };
  for (const Case& c : cases) {
    const Outcome outcome =
        runReader(lines({blockSeparator, c.header, c.localityLine, listSeparator, meteor1,
                         blockSeparator}));
    // A header fault sets its flag and is logged once, but the meteor list is still read in full;
    // acting on the flag is left to the consumer.
    EXPECT_EQ(outcome.events, c.event + "MeteorListOpened\n"
                                        "MeteorRead 1 8130 1 -3 30 45 22.45 34.48 [X]\n"
                                        "ReportEnded Complete\n")
        << c.header;
    EXPECT_EQ(outcome.log, c.log) << c.header;
  }
}

TEST(ReportReader, MeteorFaultsAreLoggedAndCounted) {
  // Ruler: "   1 21530 1.0C    30.00 45.00 22.45 34.48X"
  const Outcome outcome = runReader(lines({
      blockSeparator, header0812, locality, listSeparator,
      "   1 2160  1.0C    30.00 45.00 22.45 34.48X",  // CAS
      "   2 21530 1.xC    30.00 45.00 22.45 34.48X",  // XXX
      "   3 21530 7.1C    30.00 45.00 22.45 34.48X",  // VEL, magnitude
      "   4 21530 1.0-6   30.00 45.00 22.45 34.48X",  // VEL, speed
      "   5 21530 1.0C   360.01 45.00 22.45 34.48X",  // POS
      "",                                             // CAS: a blank time field
      meteor1,
      listSeparator,
      "   9 2160  1.0C    30.00 45.00 22.45 34.48X",  // after the closing list: ignored
      blockSeparator, "1995 08 13 14", locality, listSeparator,
      "   1 21530 1.0EX   30.00 45.00 22.45 34.48X",  // numbering restarts
      blockSeparator}));
  // Faulty lines and the empty line advance the count without giving an event. So meteor1 is
  // delivered as number 7, although its own first columns say 1; the number comes from counting,
  // not from the line.
  EXPECT_EQ(outcome.events,
            "BlockOpened [" + label0812 + "] 1995 8 12 13 179670 53220\n"
            "MeteorListOpened\n"
            "MeteorRead 7 8130 1 -3 30 45 22.45 34.48 [X]\n"
            "BlockOpened [1995 08 13 14       ] 1995 8 13 14 179670 53220\n"
            "MeteorListOpened\n"
            "ReportEnded Complete\n");
  EXPECT_EQ(outcome.log, meteorFault(label0812, "1", "CAS") + meteorFault(label0812, "2", "XXX") +
                             meteorFault(label0812, "3", "VEL") +
                             meteorFault(label0812, "4", "VEL") +
                             meteorFault(label0812, "5", "POS") +
                             meteorFault(label0812, "6", "CAS") +
                             meteorFault("1995 08 13 14", "1", "VEL"));
}

TEST(ReportReader, AReportThatCannotBeOpenedIsUnreadable) {
  const Outcome outcome = runReader(nullptr, 0, 2);
  EXPECT_EQ(outcome.events,
            "ReportEnded Unreadable\nReportEnded Unreadable\nReportEnded Unreadable\n");
  // One log line for three calls of next(): repeating the end does not log the fault again.
  EXPECT_EQ(outcome.log, blockFault(blank20, "Chyba cteni dat"));
}

TEST(ReportReader, NextAfterTheEndRepeatsTheEnd) {
  const Outcome outcome = runReader(lines({blockSeparator}), 2);
  EXPECT_EQ(outcome.events,
            "ReportEnded Complete\nReportEnded Complete\nReportEnded Complete\n");
}

TEST(ReportReader, AnyBytesAndLongLines) {
  // Separators are recognised on columns 1-20 alone; control bytes, high bytes and a line of
  // a million characters are text like any other.
  std::string longLine(1'000'000, 'x');
  std::string binary;
  for (int c = 0; c < 256; ++c) {
    // LF and CR are left out because they end a record's data; the other 254 byte values, NUL
    // included, stay within one line.
    if (c != '\n' && c != '\r') binary += static_cast<char>(c);
  }
  const Outcome outcome = runReader(lines({longLine, blockSeparator + longLine, header0812,
                                           locality + longLine, listSeparator + binary, binary,
                                           longLine, std::string(blockSeparator) + "xyz"}));
  EXPECT_EQ(outcome.events,
            "BlockOpened [" + label0812 + "] 1995 8 12 13 179670 53220\n"
            "MeteorListOpened\n"
            "ReportEnded Complete\n");
  // Once the list is open, the binary line and the long line both count as meteors, and each fails
  // on its time field.
  EXPECT_EQ(outcome.log, meteorFault(label0812, "1", "CAS") + meteorFault(label0812, "2", "CAS"));
}

TEST(ReportReader, MeteorNumbersBeyondFourColumns) {
  // 100,000 meteor lines with a time fault each: the log writes "****" from meteor 10000 on.
  std::string report = lines({blockSeparator, header0812, locality, listSeparator});
  const std::string faulty = "     2160  1.0C    30.00 45.00 22.45 34.48X\r\n";
  // Room for every meteor line plus the closing separator, so the string need not grow while it is
  // filled.
  report.reserve(report.size() + 100'000 * faulty.size() + 100);
  for (int i = 0; i < 100'000; ++i) report += faulty;
  report += lines({blockSeparator});

  const Outcome outcome = runReader(report);
  EXPECT_EQ(outcome.events,
            "BlockOpened [" + label0812 + "] 1995 8 12 13 179670 53220\n"
            "MeteorListOpened\n"
            "ReportEnded Complete\n");
  const std::string line9999 = meteorFault(label0812, "9999", "CAS");
  const std::string line10000 = meteorFault(label0812, "****", "CAS");
  // Every log line has the same length, 1 + 20 + 2 + 1 + 4 + 2 + 3 + 2 = 35 bytes, because the
  // number field stays four wide. Meteor n therefore starts at (n - 1) * 35.
  const std::size_t lineLength = line9999.size();
  // Must stop the test on failure, since the substr calls below could start past the end of a
  // shorter log and throw.
  ASSERT_EQ(outcome.log.size(), 100'000 * lineLength);
  EXPECT_EQ(outcome.log.substr(0, lineLength), meteorFault(label0812, "1", "CAS"));
  EXPECT_EQ(outcome.log.substr(9998 * lineLength, lineLength), line9999);
  // Index 9999 is meteor 10000, the first number too wide for its field.
  EXPECT_EQ(outcome.log.substr(9999 * lineLength, lineLength), line10000);
  EXPECT_EQ(outcome.log.substr(99'999 * lineLength, lineLength), line10000);
}

}  // namespace
}  // namespace showerid
