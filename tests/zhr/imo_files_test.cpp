// The readers of the IMO's rate, magnitude and session files: recognition by header, the forms
// real exports take (byte-order mark, CR LF, columns in any order and case, quoted semicolons and
// line ends, commas as separators, UTF-16), every reason a row is skipped for, and input that is
// no export at all (endless lines, stray quotes).
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zhr/input/imo_files.hpp"

namespace zhr {
namespace {

// Feeds small export texts to the readers and checks the fault, the recognised kind, the rows kept
// and the rows skipped by reason. The texts are put together from one header and one valid row of
// each kind, which the tests alter, repeat or convert to other line ends, separators and
// encodings. Most go through readText, straight from memory; the fixture ImoFileOnDisk writes them
// to a temporary file first, so that reading in blocks is exercised too. A fault means that the
// whole text was refused, whereas a bad row only adds to the skip counts and leaves the fault
// empty.
const std::string rateHeader =
    "\"Rate ID\";\"User ID\";\"Obs Session ID\";\"Start Date\";\"End Date\";Ra;Decl;Teff;F;Lm;"
    "Shower;Method;Number\n";
// The Rate ID must stay exactly seven characters long and stand first: other tests put their own
// IDs in its place with replace(0, 7, ...).
const std::string rateRow =
    "1011679;82;83508;\"2022-01-03 19:00:00\";\"2022-01-03 19:10:00\";100.0000;45.0000;0.1667;"
    "1.2000;6.35;QUA;C;2\n";
// The fourteen Mag columns run from N6 to N1 and then from 0 to 7, so Mag 0 is the seventh of them
// and Mag 1 the eighth.
const std::string magnitudeHeader =
    "\"Magnitude ID\";\"User ID\";\"Obs Session ID\";Shower;\"Start Date\";\"End Date\";"
    "\"Mag N6\";\"Mag N5\";\"Mag N4\";\"Mag N3\";\"Mag N2\";\"Mag N1\";\"Mag 0\";\"Mag 1\";"
    "\"Mag 2\";\"Mag 3\";\"Mag 4\";\"Mag 5\";\"Mag 6\";\"Mag 7\"\n";
const std::string magnitudeRow =
    "320090;82;83508;QUA;\"2022-01-03 19:00:00\";\"2022-01-03 19:22:00\";0.00;0.00;0.00;0.00;"
    "0.00;0.00;0.00;1.50;1.50;1.00;0.00;0.00;0.00;0.00\n";
const std::string sessionHeader =
    "\"Session ID\";\"Start Date\";\"Observer ID\";\"Submitter ID\";\"Actual Observer Name\";"
    "\"Submitted by\";City;Country;Latitude;Longitude;Elevation\n";
const std::string sessionRow =
    "83508;\"2022-01-03 19:00:00\";82;82;\"Observer 1\";\"Observer 1\";Gadsdorf;Germany;"
    "52.1889040881;13.3315001318;43\n";

// What one reading gave. The kind starts as count, which is none of the three kinds, so a kind
// that was never set cannot pass for a recognised one.
struct Reading {
  std::optional<std::string> fault;
  FileKind kind = FileKind::count;
  Observations observations;
};

// Reads into fresh observations each time, so rows and skip counts of one text do not add to those
// of another. With no showers given, every shower but SPO is kept, as ShowersKeptAndTheirOrder
// shows.
Reading readText(const std::string& text, std::vector<std::string> showers = {}) {
  Reading reading;
  ShowerChoice choice;
  choice.codes = std::move(showers);
  reading.fault = readImoText(text, choice, reading.observations, reading.kind);
  return reading;
}

// Changes line feeds inside quoted fields as well, so such a field then holds a bare CR that must
// not end the row.
std::string withCrOnly(std::string text) {
  for (char& c : text)
    if (c == '\n') c = '\r';
  return text;
}

// Puts a CR before each line feed, those inside quoted fields included.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(ImoFiles, TheThreeKindsInTheirForms) {
  struct Case {
    const char* name;
    std::string text;
    FileKind kind;
    std::size_t rows;
  };
  // The three bytes of the UTF-8 byte-order mark. Left in place they would become part of the
  // first column's name.
  const std::string bom = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"rate", rateHeader + rateRow, FileKind::Rate, 1},
      {"magnitude", magnitudeHeader + magnitudeRow, FileKind::Magnitude, 1},
      {"session", sessionHeader + sessionRow, FileKind::Session, 1},
      {"rate with a byte-order mark", bom + rateHeader + rateRow, FileKind::Rate, 1},
      {"session with a byte-order mark and CR LF", bom + withCrLf(sessionHeader + sessionRow),
       FileKind::Session, 1},
      {"magnitude with CR LF", withCrLf(magnitudeHeader + magnitudeRow), FileKind::Magnitude, 1},
      {"rate with CR alone (CSV for the Macintosh)", withCrOnly(rateHeader + rateRow + "\n"), FileKind::Rate, 1},
      {"session with CR alone and a line end in a quoted field",
       withCrOnly(sessionHeader + "1;\"2022-01-03 19:00:00\";83;83;\"\";\"\";\"Sierra,\nAvila\";Spain;40.3;-5.2;1\n"),
       FileKind::Session, 1},
      {"rate without a line end after the last row",
       rateHeader + rateRow.substr(0, rateRow.size() - 1), FileKind::Rate, 1},
      {"header only", rateHeader, FileKind::Rate, 0},
      {"blank lines between and after rows", rateHeader + "\n" + rateRow + "\n\n", FileKind::Rate, 1},
  };
  for (const Case& c : cases) {
    const Reading reading = readText(c.text);
    ASSERT_FALSE(reading.fault) << c.name << ": " << *reading.fault;
    EXPECT_EQ(reading.kind, c.kind) << c.name;
    // files counts the texts read by kind and is indexed by the kind's number, so one reading must
    // leave exactly 1 at its own kind.
    EXPECT_EQ(reading.observations.files[static_cast<std::size_t>(c.kind)], 1) << c.name;
    // Each kind fills its own vector, so the row count has to come from the one that matches the
    // expected kind.
    const std::size_t rows = c.kind == FileKind::Rate        ? reading.observations.rates.size()
                             : c.kind == FileKind::Magnitude ? reading.observations.magnitudes.size()
                                                             : reading.observations.sessions.size();
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

TEST(ImoFiles, RateRowValues) {
  const Reading reading = readText(rateHeader + rateRow);
  ASSERT_EQ(reading.observations.rates.size(), 1u);
  const RateRow& row = reading.observations.rates[0];
  // Sessions, observers and showers are held in the row as numbers; the tables in the observations
  // turn them back into the text of the file.
  EXPECT_EQ(reading.observations.sessionIds.text(row.session), "83508");
  EXPECT_EQ(reading.observations.observerIds.text(row.observer), "82");
  EXPECT_EQ(reading.observations.showerCodes.text(row.shower), "QUA");
  // 2022-01-03 is day 8038 after 2000-01-01.
  EXPECT_EQ(row.start, 8038LL * 86400 + 19 * 3600);
  // Times are whole seconds, so ten minutes are 600.
  EXPECT_EQ(row.end - row.start, 600);
  EXPECT_DOUBLE_EQ(row.teff, 0.1667);
  EXPECT_DOUBLE_EQ(row.cloudFactor, 1.2);
  EXPECT_DOUBLE_EQ(row.limitingMagnitude, 6.35);
  EXPECT_DOUBLE_EQ(row.meteors, 2.0);
}

TEST(ImoFiles, ColumnsInAnotherOrderAndCaseOtherColumnsIgnored) {
  // The end date stands before the start date here, so a reader going by position would take the
  // two the wrong way round. Ra, Decl and Method are absent altogether, which shows that a rate
  // file is accepted without them.
  const std::string text =
      "number;SHOWER;\"lm\";\"f\";teff;\"end date\";\"start date\";\"obs session id\";\"user id\";"
      "\"rate id\";Comment\n"
      "7;PER;6.20;1.00;1.5000;\"2016-08-12 02:00:00\";\"2016-08-12 00:30:00\";74001;5101;1;\"x\"\n";
  const Reading reading = readText(text);
  ASSERT_FALSE(reading.fault);
  ASSERT_EQ(reading.observations.rates.size(), 1u);
  const RateRow& row = reading.observations.rates[0];
  EXPECT_DOUBLE_EQ(row.meteors, 7.0);
  EXPECT_DOUBLE_EQ(row.limitingMagnitude, 6.2);
  EXPECT_DOUBLE_EQ(row.teff, 1.5);
  EXPECT_EQ(row.end - row.start, 5400);
  EXPECT_EQ(reading.observations.showerCodes.text(row.shower), "PER");
}

TEST(ImoFiles, AwkwardSessionsReadRight) {
  const std::string text =
      sessionHeader +
      // A city with a semicolon and a quote, an empty Observer ID.
      "1;\"2022-01-03 19:00:00\";;82;\"\";\"\";\"Sutton; \"\"Bedfordshire\"\"\";\"United Kingdom\";"
      "52.11;-0.22;30\n"
      // A city with a comma, a line end inside a quoted field.
      "2;\"2022-01-03 19:00:00\";83;83;\"\";\"\";\"Sierra de Gredos,\nAvila\";Spain;40.3;-5.2;1200\n";
  const Reading reading = readText(text);
  ASSERT_FALSE(reading.fault);
  const Observations& o = reading.observations;
  ASSERT_EQ(o.sessions.size(), 2u);
  // The number that sessionIds finds for an ID is also the place of its row in sessions.
  EXPECT_TRUE(o.sessions[static_cast<std::size_t>(o.sessionIds.find("1"))].validPosition);
  EXPECT_DOUBLE_EQ(o.sessions[static_cast<std::size_t>(o.sessionIds.find("1"))].longitude, -0.22);
  EXPECT_DOUBLE_EQ(o.sessions[static_cast<std::size_t>(o.sessionIds.find("2"))].latitude, 40.3);
  // A line end within quotes must not cut the row in two, which would show as a row with fewer
  // fields, and an empty Observer ID is no reason to skip a session.
  for (std::size_t reason = 0; reason < static_cast<std::size_t>(SkipReason::count); ++reason)
    EXPECT_EQ(o.skips.count(FileKind::Session, static_cast<SkipReason>(reason)), 0) << reason;
}

TEST(ImoFiles, EmptyUserIdCountsAsOneObserverPerSession) {
  const std::string text =
      rateHeader +
      "1;\"\";100;\"2016-08-12 00:00:00\";\"2016-08-12 01:00:00\";0;0;1;1;6.5;PER;C;5\n"
      "2;\"\";100;\"2016-08-12 01:00:00\";\"2016-08-12 02:00:00\";0;0;1;1;6.5;PER;C;5\n"
      "3;\"\";200;\"2016-08-12 00:00:00\";\"2016-08-12 01:00:00\";0;0;1;1;6.5;PER;C;5\n";
  const Reading reading = readText(text);
  ASSERT_EQ(reading.observations.rates.size(), 3u);
  const auto& rates = reading.observations.rates;
  // Both rows belong to session 100 and so share an observer, while the row of session 200 gets
  // another one. Taking all empty IDs as one person would merge observers of different sessions.
  EXPECT_EQ(rates[0].observer, rates[1].observer);
  EXPECT_NE(rates[0].observer, rates[2].observer);
  // The observers made up for empty IDs are not entered in the table of IDs, so text() must not be
  // relied on to name them.
  EXPECT_EQ(reading.observations.observerIds.size(), 0);
}

// Each faulty row alone in a file of its kind: skipped and counted by its reason.
TEST(ImoFiles, EveryFaultyRowReason) {
  struct Case {
    const char* name;
    std::string text;
    FileKind kind;
    SkipReason reason;
    std::size_t kept = 0;  // rows kept beside the faulty one
  };
  // The values go into the row as they are, so a case can pass a stray quote or an empty field.
  // The Rate ID is 1 in each row built here, and the result begins with the header; a case that
  // appends a second row therefore cuts the header off with substr, and changes the ID unless a
  // repeated one is wanted.
  const auto rate = [](const std::string& teff, const std::string& f, const std::string& lm,
                       const std::string& number, const std::string& start = "2022-01-03 19:00:00",
                       const std::string& end = "2022-01-03 19:10:00") {
    return rateHeader + "1;82;83508;\"" + start + "\";\"" + end + "\";100;45;" + teff + ";" + f +
           ";" + lm + ";QUA;C;" + number + "\n";
  };
  // The count lands in the ninth magnitude column, Mag 2, between two counts of 1, so the other
  // columns stay valid and only the value under test can be at fault.
  const auto magnitude = [](const std::string& count, const std::string& start,
                            const std::string& end) {
    return magnitudeHeader + "1;82;83508;QUA;\"" + start + "\";\"" + end +
           "\";0;0;0;0;0;0;0;1;" + count + ";1;0;0;0;0\n";
  };
  // Only the position varies. The session ID is fixed at 83508, which the case of an ID given
  // twice repeats in its second row.
  const auto session = [](const std::string& latitude, const std::string& longitude) {
    return sessionHeader + "83508;\"2022-01-03 19:00:00\";82;82;\"\";\"\";City;Country;" +
           latitude + ";" + longitude + ";43\n";
  };
  // A value has to be a number before its range matters: "inf" is not a number, 1e63 is one but
  // too large, and 2.5 is within range but not whole. Cases next to a limit, such as 12.01, 0.99,
  // 8.01 and 1000001, have their valid counterparts in BoundsThatAreStillValid. Where a second,
  // sound row is added, kept is 1.
  const Case cases[] = {
      {"rate: fewer fields", rateHeader + "1;82;83508;\"2022-01-03 19:00:00\"\n", FileKind::Rate,
       SkipReason::FewerFields},
      {"rate: Teff not a number", rate("x", "1", "6.5", "2"), FileKind::Rate, SkipReason::NotANumber},
      {"rate: F empty", rate("1", "", "6.5", "2"), FileKind::Rate, SkipReason::NotANumber},
      {"rate: Lm not a number", rate("1", "1", "6,5", "2"), FileKind::Rate, SkipReason::NotANumber},
      {"rate: Number not a number", rate("1", "1", "6.5", "two"), FileKind::Rate, SkipReason::NotANumber},
      {"rate: Number infinite", rate("1", "1", "6.5", "inf"), FileKind::Rate, SkipReason::NotANumber},
      {"rate: negative Number", rate("1", "1", "6.5", "-1"), FileKind::Rate, SkipReason::NegativeNumber},
      {"rate: Number 1e63", rate("1", "1", "6.5", "1e63"), FileKind::Rate, SkipReason::CountTooLarge},
      {"rate: Number 1000001", rate("1", "1", "6.5", "1000001"), FileKind::Rate,
       SkipReason::CountTooLarge},
      {"rate: Number 2.5", rate("1", "1", "6.5", "2.5"), FileKind::Rate, SkipReason::NumberNotWhole},
      {"rate: a Rate ID given twice", rate("1", "1", "6.5", "2") + rate("1", "1", "6.5", "3").substr(rateHeader.size()),
       FileKind::Rate, SkipReason::RepeatedRate, 1},
      {"rate: a line over 1 MB", rateHeader + rateRow.substr(0, rateRow.size() - 1) + ";" +
                                     std::string(maxLineBytes, 'x') + "\n",
       FileKind::Rate, SkipReason::LineTooLong},
      {"rate: a stray quote, the next row read", rate("1", "1", "6.5", "2\"") +
                                                    rate("1", "1", "6.5", "3", "2022-01-03 19:10:00", "2022-01-03 19:20:00")
                                                        .substr(rateHeader.size())
                                                        .replace(0, 1, "2"),
       FileKind::Rate, SkipReason::UnclosedQuote, 1},
      {"rate: a stray quote in the last row", rate("1", "1", "6.5", "\"2"), FileKind::Rate,
       SkipReason::UnclosedQuote},
      {"rate: Teff 0", rate("0", "1", "6.5", "2"), FileKind::Rate, SkipReason::TeffOutOfRange},
      {"rate: Teff above 12", rate("12.01", "1", "6.5", "2"), FileKind::Rate, SkipReason::TeffOutOfRange},
      {"rate: F 0", rate("1", "0", "6.5", "2"), FileKind::Rate, SkipReason::CloudFactorBelowOne},
      {"rate: F 0.99", rate("1", "0.99", "6.5", "2"), FileKind::Rate, SkipReason::CloudFactorBelowOne},
      {"rate: Lm 0", rate("1", "1", "0", "2"), FileKind::Rate, SkipReason::LimitOutOfRange},
      {"rate: Lm above 8", rate("1", "1", "8.01", "2"), FileKind::Rate, SkipReason::LimitOutOfRange},
      {"rate: end before start", rate("1", "1", "6.5", "2", "2022-01-03 19:10:00", "2022-01-03 19:00:00"),
       FileKind::Rate, SkipReason::EndNotAfterStart},
      {"rate: end at start", rate("1", "1", "6.5", "2", "2022-01-03 19:10:00", "2022-01-03 19:10:00"),
       FileKind::Rate, SkipReason::EndNotAfterStart},
      {"rate: date of another form", rate("1", "1", "6.5", "2", "2022-01-03T19:00:00"), FileKind::Rate,
       SkipReason::BadDate},
      {"rate: 30 February", rate("1", "1", "6.5", "2", "2022-02-30 19:00:00"), FileKind::Rate,
       SkipReason::BadDate},
      {"magnitude: fewer fields", magnitudeHeader + "1;82;83508;QUA\n", FileKind::Magnitude,
       SkipReason::FewerFields},
      {"magnitude: count not a number", magnitude("1.5x", "2022-01-03 19:00:00", "2022-01-03 19:22:00"),
       FileKind::Magnitude, SkipReason::NotANumber},
      {"magnitude: negative count", magnitude("-0.5", "2022-01-03 19:00:00", "2022-01-03 19:22:00"),
       FileKind::Magnitude, SkipReason::NegativeNumber},
      {"magnitude: count 1e300", magnitude("1e300", "2022-01-03 19:00:00", "2022-01-03 19:22:00"),
       FileKind::Magnitude, SkipReason::CountTooLarge},
      {"magnitude: a Magnitude ID given twice",
       magnitude("1", "2022-01-03 19:00:00", "2022-01-03 19:22:00") +
           magnitude("2", "2022-01-03 19:22:00", "2022-01-03 19:40:00").substr(magnitudeHeader.size()),
       FileKind::Magnitude, SkipReason::RepeatedMagnitude, 1},
      {"magnitude: end not after start", magnitude("1", "2022-01-03 19:22:00", "2022-01-03 19:22:00"),
       FileKind::Magnitude, SkipReason::EndNotAfterStart},
      {"magnitude: no date", magnitude("1", "", "2022-01-03 19:22:00"), FileKind::Magnitude,
       SkipReason::BadDate},
      {"session: fewer fields", sessionHeader + "83508;\"2022-01-03 19:00:00\";82\n", FileKind::Session,
       SkipReason::FewerFields},
      {"session: latitude not a number", session("N52", "13.3"), FileKind::Session,
       SkipReason::PositionNotANumber},
      {"session: longitude empty", session("52.1", ""), FileKind::Session, SkipReason::PositionNotANumber},
      {"session: latitude beyond 90", session("90.5", "13.3"), FileKind::Session,
       SkipReason::PositionOutOfRange},
      {"session: longitude beyond -180", session("52.1", "-180.5"), FileKind::Session,
       SkipReason::PositionOutOfRange},
      {"session: an ID given twice", session("52.1", "13.3") + "83508;\"\";1;1;\"\";\"\";C;C;1;1;1\n",
       FileKind::Session, SkipReason::RepeatedSession},
  };
  for (const Case& c : cases) {
    const Reading reading = readText(c.text);
    ASSERT_FALSE(reading.fault) << c.name;
    EXPECT_EQ(reading.observations.skips.count(c.kind, c.reason), 1) << c.name;
    // The sum over all reasons proves that a row is dropped at its first fault. Counting it again
    // under another reason would make the totals exceed the number of rows skipped.
    std::int64_t total = 0;
    for (std::size_t reason = 0; reason < static_cast<std::size_t>(SkipReason::count); ++reason)
      total += reading.observations.skips.count(c.kind, static_cast<SkipReason>(reason));
    EXPECT_EQ(total, 1) << c.name << ": counted for one reason only";
    // kept is compared for rates and magnitudes; session cases are judged by their skip counts.
    if (c.kind == FileKind::Rate) {
      EXPECT_EQ(reading.observations.rates.size(), c.kept) << c.name;
    }
    if (c.kind == FileKind::Magnitude) {
      EXPECT_EQ(reading.observations.magnitudes.size(), c.kept) << c.name;
    }
  }
}

TEST(ImoFiles, BoundsThatAreStillValid) {
  // The upper limits are inclusive: Teff 12, Lm 8 and Number 1000000 are read, as is a Number of
  // 0, while Teff and Lm must be above 0. The first row claims 12 hours of Teff within one second,
  // so Teff is not compared with the interval. "+2.000" counts as whole, since its value and not
  // its spelling decides.
  const std::string text = rateHeader +
                           "1;82;1;\"2022-01-03 19:00:00\";\"2022-01-03 19:00:01\";0;0;12;1;8;QUA;C;0\n"
                           "2;82;1;\"2022-01-03 19:00:00\";\"2022-01-04 07:00:00\";0;0;0.0001;1;0.01;QUA;C;0\n"
                           "3;82;1;\"2022-01-03 19:00:00\";\"2022-01-03 20:00:00\";0;0;1;1;6;QUA;C;1000000\n"
                           "4;82;1;\"2022-01-03 19:00:00\";\"2022-01-03 20:00:00\";0;0;1;1;6;QUA;C;+2.000\n";
  const Reading reading = readText(text);
  EXPECT_EQ(reading.observations.rates.size(), 4u);
  // Unlike the Number of a rate row, a magnitude count may be a fraction, here 0.5. The limit of
  // 1000000 holds for each column and is tried in the first and the last one, once written as 1e6.
  const Reading magnitudes = readText(
      magnitudeHeader + "1;82;1;QUA;\"2022-01-03 19:00:00\";\"2022-01-03 20:00:00\";"
                        "1000000;0;0;0;0;0;0;0.5;0;0;0;0;0;1e6\n");
  EXPECT_EQ(magnitudes.observations.magnitudes.size(), 1u);
  // A line of exactly 1 MB is still read as a row.
  std::string longRow = rateRow.substr(0, rateRow.size() - 1) + ";";
  // The filling makes the row exactly maxLineBytes long, and the CR LF added afterwards does not
  // count towards the limit. The x's form a field beyond the last column of the header, which is
  // ignored.
  longRow += std::string(maxLineBytes - longRow.size(), 'x');
  EXPECT_EQ(readText(rateHeader + longRow + "\r\n").observations.rates.size(), 1u);
}

TEST(ImoFiles, FilesOfNoKindAndHeadersLackingColumns) {
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  };
  // A kind is recognised even when some of its columns are lacking, and the fault then names those
  // columns. The first line over 1 MB is followed by a sound header, which must not be taken up in
  // its place.
  const Case cases[] = {
      {"empty file", "", "no header line"},
      {"blank lines only", "\n\r\n\n", "no header line"},
      {"a report of showerid", "====================\n1995 08 12 13 PER-95\n", "none of the IMO's"},
      {"a CSV of another kind", "shower,year,zhr\nPER,2016,120\n", "none of the IMO's"},
      {"rate file without Teff", "\"Rate ID\";\"User ID\";\"Obs Session ID\";\"Start Date\";\"End Date\";F;Lm;Shower;Number\n",
       "a rate file without the column \"Teff\""},
      {"session file without a position", "\"Session ID\";City\n",
       "a session file without the columns \"Latitude\", \"Longitude\""},
      {"header in an unclosed quote", "\"Rate ID;Teff\n", "the header line ends inside a quoted name"},
      {"header in a quote still open a line later", "\"Rate ID;Teff\n" + rateRow,
       "the header line ends inside a quoted name"},
      {"a first line over 1 MB", std::string(maxLineBytes + 1, '\0') + "\n" + rateHeader,
       "its first line is longer than 1 MB"},
      {"commas, but no kind's names", "\"Rate\",\"Teff\"\n1,2\n", "none of the IMO's"},
  };
  for (const Case& c : cases) {
    const Reading reading = readText(c.text);
    // The check has to stop this test here, since the next line reads the text of the fault.
    ASSERT_TRUE(reading.fault) << c.name;
    // Only a telling part of the message is looked for, so the wording around it may change.
    EXPECT_NE(reading.fault->find(c.fault), std::string::npos) << c.name << ": " << *reading.fault;
  }
}

TEST(ImoFiles, ShowersKeptAndTheirOrder) {
  const std::string text =
      rateHeader +
      "1;82;1;\"2016-08-12 00:00:00\";\"2016-08-12 01:00:00\";0;0;1;1;6.5;SPO;C;5\n"
      "2;82;1;\"2016-08-12 00:00:00\";\"2016-08-12 01:00:00\";0;0;1;1;6.5;KCG;C;1\n"
      "3;82;1;\"2016-08-12 00:00:00\";\"2016-08-12 01:00:00\";0;0;1;1;6.5;PER;C;9\n"
      "4;82;1;\"2016-08-12 01:00:00\";\"2016-08-12 02:00:00\";0;0;1;1;6.5;KCG;C;1\n";
  const Reading all = readText(text);
  ASSERT_EQ(all.observations.rates.size(), 3u);  // SPO is not kept
  // KCG has rows before and after PER but is listed once, ahead of it. SPO comes first in the file
  // and is missing from the order too, because its row was not kept.
  ASSERT_EQ(all.observations.rateShowerOrder.size(), 2u);
  EXPECT_EQ(all.observations.showerCodes.text(all.observations.rateShowerOrder[0]), "KCG");
  EXPECT_EQ(all.observations.showerCodes.text(all.observations.rateShowerOrder[1]), "PER");
  // Naming a shower narrows the choice to it: KCG is now dropped as well, and only the PER row
  // with its 9 meteors remains.
  const Reading chosen = readText(text, {"PER"});
  ASSERT_EQ(chosen.observations.rates.size(), 1u);
  EXPECT_DOUBLE_EQ(chosen.observations.rates[0].meteors, 9.0);
}

// A comma-separated export: the separator is taken from the header line, quoted fields may hold
// commas and semicolons.
TEST(ImoFiles, CommaSeparatedExports) {
  // Replaces every semicolon, quoted or not, so it suits only texts without semicolons inside
  // their fields. The session row below has one and is therefore written out by hand.
  const auto commas = [](std::string text) {
    for (char& c : text)
      if (c == ';') c = ',';
    return text;
  };
  const Reading rates = readText(commas(rateHeader + rateRow));
  ASSERT_FALSE(rates.fault) << *rates.fault;
  ASSERT_EQ(rates.observations.rates.size(), 1u);
  // The same row read with semicolons serves as the expected result, so the separator is the only
  // difference between the two.
  const Reading semicolons = readText(rateHeader + rateRow);
  const RateRow& row = rates.observations.rates[0];
  const RateRow& same = semicolons.observations.rates[0];
  EXPECT_EQ(row.start, same.start);
  EXPECT_EQ(row.end, same.end);
  EXPECT_DOUBLE_EQ(row.teff, same.teff);
  EXPECT_DOUBLE_EQ(row.limitingMagnitude, same.limitingMagnitude);
  EXPECT_DOUBLE_EQ(row.meteors, same.meteors);
  EXPECT_EQ(rates.observations.showerCodes.text(row.shower), "QUA");

  const Reading sessions = readText(
      commas(sessionHeader) +
      "1,\"2022-01-03 19:00:00\",82,82,\"\",\"\",\"Sierra de Gredos, Avila; Spain\",Spain,40.3,-5.2,1200\n");
  ASSERT_FALSE(sessions.fault) << *sessions.fault;
  const Observations& o = sessions.observations;
  ASSERT_EQ(o.sessions.size(), 1u);
  EXPECT_TRUE(o.sessions[0].validPosition);
  EXPECT_DOUBLE_EQ(o.sessions[0].latitude, 40.3);
  EXPECT_DOUBLE_EQ(o.sessions[0].longitude, -5.2);

  const Reading magnitudes = readText(commas(magnitudeHeader + magnitudeRow));
  ASSERT_FALSE(magnitudes.fault) << *magnitudes.fault;
  ASSERT_EQ(magnitudes.observations.magnitudes.size(), 1u);
  // The counts keep the order of the columns from N6, so index 7 is Mag 1, which is 1.50 in
  // magnitudeRow.
  EXPECT_DOUBLE_EQ(magnitudes.observations.magnitudes[0].counts[7], 1.5);
}

// A stray quote costs its own row only: the rows after it are read.
TEST(ImoFiles, AStrayQuoteLosesOneRow) {
  std::string text = rateHeader;
  for (int id = 1; id <= 6; ++id) {
    std::string row = rateRow;
    // Each row needs its own ID, or it would be skipped as a repeated rate and hide the effect of
    // the quote.
    row.replace(0, 7, std::to_string(id));
    // The quote opens a field that nothing closes before the end of the row. Taken at its word it
    // would run on to the next quote, which is in row 3, so the reader has to give it up and go on
    // at row 3. Rows 1 and 3 to 6 remain.
    if (id == 2) row.replace(row.find("QUA"), 3, "\"QUA");
    text += row;
  }
  const Reading reading = readText(text);
  ASSERT_FALSE(reading.fault);
  EXPECT_EQ(reading.observations.rates.size(), 5u);
  EXPECT_EQ(reading.observations.skips.count(FileKind::Rate, SkipReason::UnclosedQuote), 1);
}

// UTF-8 (as the exports are) in UTF-16 with its byte-order mark, as Notepad saves "Unicode".
std::string utf16WithMark(const std::string& utf8, bool littleEndian) {
  // With the byte order named in the encoding, iconv writes no mark of its own, so the two bytes
  // are set by hand below.
  iconv_t converter = iconv_open(littleEndian ? "UTF-16LE" : "UTF-16BE", "UTF-8");
  // A UTF-8 byte never needs more than two bytes in UTF-16, so four for each byte and two for the
  // mark are ample.
  std::string out(utf8.size() * 4 + 2, '\0');
  out[0] = littleEndian ? '\xFF' : '\xFE';
  out[1] = littleEndian ? '\xFE' : '\xFF';
  // The interface of iconv asks for a pointer to non-const input although it only reads from it.
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = out.data() + 2;
  std::size_t outLeft = out.size() - 2;
  iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  // iconv lowers outLeft by what it wrote, so this cuts off the unused tail. Ten ASCII characters
  // start with 42 bytes, of which 20 stay unused, and 22 remain: the mark and ten units of two
  // bytes.
  out.resize(out.size() - outLeft);
  return out;
}

TEST(ImoFiles, Utf16TextsReadAsTheirUtf8) {
  // The literal is split because a hex escape takes in all the hex digits that follow, and the e
  // of "ejov" would be read as one of them.
  const std::string city = "Ond\xC5\x99" "ejov";
  const std::string sessions = sessionHeader + "83508;\"2022-01-03 19:00:00\";82;82;\"\";\"\";\"" +
                               city + "\";Czechia;49.91;14.78;528\n";
  for (const bool littleEndian : {true, false}) {
    const Reading rates = readText(utf16WithMark(withCrLf(rateHeader + rateRow), littleEndian));
    ASSERT_FALSE(rates.fault) << *rates.fault;
    ASSERT_EQ(rates.observations.rates.size(), 1u) << littleEndian;
    EXPECT_DOUBLE_EQ(rates.observations.rates[0].teff, 0.1667);
    const Reading session = readText(utf16WithMark(sessions, littleEndian));
    ASSERT_FALSE(session.fault);
    ASSERT_EQ(session.observations.sessions.size(), 1u);
    EXPECT_DOUBLE_EQ(session.observations.sessions[0].longitude, 14.78);
  }
}

// Gives each test a temporary file of its own and removes it afterwards. The process number and
// the test's name are part of the path, so tests running at the same time do not overwrite each
// other's file.
class ImoFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = (std::filesystem::temp_directory_path() /
             ("zhr_" + std::to_string(::getpid()) + "_" + info->name() + ".csv"))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  Reading readFile(const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so all bytes are in the file
    // before it is read. Opening it anew replaces what an earlier call wrote, and binary mode
    // keeps CR and LF as given.
    std::ofstream(path_, std::ios::binary) << bytes;
    Reading reading;
    reading.fault = readImoFile(path_, ShowerChoice{}, reading.observations, reading.kind);
    return reading;
  }

  std::string path_;
};

// Many rows, so that the reads in blocks cut lines, UTF-16 units and CR LF pairs anywhere.
std::string manyRates(int rows) {
  std::string text = rateHeader;
  for (int id = 1; id <= rows; ++id) {
    std::string row = rateRow;
    // IDs counted up from 1 keep the rows from being taken as repeated, and their growing length
    // shifts where the lines fall within a block. A shorter text is also the exact beginning of a
    // longer one, which AnOverlongLineIsOneFaultyRow relies on.
    row.replace(0, 7, std::to_string(id));
    text += row;
  }
  return text;
}

TEST_F(ImoFileOnDisk, BlocksCutAnywhere) {
  const std::string text = manyRates(3000);  // about 360 KB, some blocks of 64 KB
  const Reading plain = readFile(text);
  ASSERT_FALSE(plain.fault);
  EXPECT_EQ(plain.observations.rates.size(), 3000u);
  // CR LF pairs cut by the blocks, and CR alone.
  for (const std::string& ends : {withCrLf(text), withCrOnly(text)}) {
    const Reading other = readFile(ends);
    ASSERT_FALSE(other.fault) << *other.fault;
    EXPECT_EQ(other.observations.rates.size(), 3000u);
    // A row cut in two at the edge of a block would turn up here as one with fewer fields.
    EXPECT_EQ(other.observations.skips.count(FileKind::Rate, SkipReason::FewerFields), 0);
  }
  for (const bool littleEndian : {true, false}) {
    const Reading wide = readFile(utf16WithMark(withCrLf(text), littleEndian));
    ASSERT_FALSE(wide.fault) << *wide.fault;
    ASSERT_EQ(wide.observations.rates.size(), 3000u) << littleEndian;
    // The last row is looked at because a byte lost or doubled at any cut would shift all the
    // UTF-16 units after it.
    EXPECT_DOUBLE_EQ(wide.observations.rates[2999].meteors, 2.0);
  }
}

TEST_F(ImoFileOnDisk, AnOverlongLineIsOneFaultyRow) {
  const std::string text = manyRates(2);
  // At three times the limit, the line would be counted more than once if the reader started
  // afresh each time the limit was reached.
  const std::string endless = std::string(3 * maxLineBytes, 'x') + "\n";
  // Cutting the first two rows and the header off the text of five leaves rows 3 to 5, so the
  // overlong line stands between sound rows with distinct IDs.
  const Reading reading = readFile(text + endless + manyRates(5).substr(text.size()));
  ASSERT_FALSE(reading.fault) << *reading.fault;
  EXPECT_EQ(reading.observations.rates.size(), 5u);
  EXPECT_EQ(reading.observations.skips.count(FileKind::Rate, SkipReason::LineTooLong), 1);
  // At the end, without a line end.
  const Reading last = readFile(text + std::string(maxLineBytes + 2, '"'));
  ASSERT_FALSE(last.fault);
  EXPECT_EQ(last.observations.rates.size(), 2u);
  // The line consists of quotes only, yet its length decides the reason: it counts as too long and
  // not as an unclosed quote.
  EXPECT_EQ(last.observations.skips.count(FileKind::Rate, SkipReason::LineTooLong), 1);
}

TEST_F(ImoFileOnDisk, AFirstLineOverOneMegabyteEndsTheReading) {
  // There is no line end anywhere, so only the limit can stop the search for the header. An
  // overlong row costs just itself, but without a header no row can be understood, and so this is
  // a fault.
  const Reading reading = readFile(std::string(maxLineBytes + 10, '\0'));
  ASSERT_TRUE(reading.fault);
  EXPECT_NE(reading.fault->find("its first line is longer than 1 MB"), std::string::npos);
}

}  // namespace
}  // namespace zhr
