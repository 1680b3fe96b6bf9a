// The tests' CSV reader on texts written by hand, and every field written by appendCsvRecord read
// back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/output/escape.hpp"
#include "tests/support/csv_reader.hpp"

namespace meteor_output {
namespace {

using csv_test::Record;
using csv_test::readCsv;

// A line feed ends a record and does not separate two: "a,b,c\n" is one record with nothing after
// it, an empty text has no records, and a lone line feed is a record of one empty field.
TEST(CsvReader, ReadsWellFormedTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Record> expected;
  } const cases[] = {
      {"empty text", "", {}},
      {"one record", "a,b,c\n", {{"a", "b", "c"}}},
      {"empty fields", ",a,,\n", {{"", "a", "", ""}}},
      {"an empty line is one empty field", "\n", {{""}}},
      {"two records", "night,meteor\n1,2\n", {{"night", "meteor"}, {"1", "2"}}},
      {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
      {"a quote alone", "\"\"\"\"\n", {{"\""}}},
      {"empty quoted field", "\"\",x\n", {{"", "x"}}},
      {"line end inside quotes", "\"two\nlines\",x\ny\n", {{"two\nlines", "x"}, {"y"}}},
      {"CR LF inside quotes", "\"a\r\nb\"\n", {{"a\r\nb"}}},
      {"blanks kept", " a , b \n", {{" a ", " b "}}},
      {"UTF-8 bytes", "Nov\xC3\xA1k\n", {{"Nov\xC3\xA1k"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const csv_test::CsvText csv = readCsv(c.text);
    // The records are compared only after a reading without fault; a fault here ends the whole
    // test, so the cases after it do not run.
    ASSERT_TRUE(csv.ok()) << csv.fault << " at line " << csv.faultLine;
    EXPECT_EQ(csv.records, c.expected);
  }
}

TEST(CsvReader, RejectsMalformedTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t faultLine;
  } const cases[] = {
      {"no line feed at the end", "a,b", 1},
      {"comma at the very end", "a,", 1},
      {"quote not closed", "\"a,b\n", 2},
      {"quote not closed over lines", "x\n\"a\nb\nc", 4},
      {"quote inside a plain field", "a\"b\n", 1},
      {"text after the closing quote", "\"a\"b\n", 1},
      {"CR LF line end", "a,b\r\n", 1},
      {"fault on the second line", "a\nb\"\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const csv_test::CsvText csv = readCsv(c.text);
    EXPECT_FALSE(csv.ok());
    // Only the line number is fixed; the wording of the fault is printed but not compared.
    EXPECT_EQ(csv.faultLine, c.faultLine) << csv.fault;
  }
}

TEST(CsvRoundTrip, EveryFieldReadsBackAsWritten) {
  const std::vector<std::string> fields = {
      "",           "PER",        "a,b",          "\"",         "\"\"",
      ",",          "\n",         "\r",           "\r\n",       "x\ny\nz",
      "<script>",   "&amp;",      "it's",         " padded ",   "Nov\xC3\xA1k, \"J.\"",
      ",\",\n\"",   "end quote\"", "\"start quote", "\xEF\xBF\xBD", "-3.6",
  };
  // Each field alone, and all of them in one record, and one record per field.
  std::string text;
  // Each field is written twice so that it is read back once before a comma and once before the
  // line feed that ends the record.
  for (const std::string& field : fields) appendCsvRecord(text, {field, field});
  // The fields are named one by one, so a field added to the list above must be added here too, or
  // the last comparison fails.
  appendCsvRecord(text, {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                         fields[6], fields[7], fields[8], fields[9], fields[10], fields[11],
                         fields[12], fields[13], fields[14], fields[15], fields[16], fields[17],
                         fields[18], fields[19]});
  const csv_test::CsvText csv = readCsv(text);
  ASSERT_TRUE(csv.ok()) << csv.fault << " at line " << csv.faultLine;
  // One record per field and the combined one. A line feed inside a field that was taken for a
  // record's end would raise this count, and the check must come before records are reached by
  // index.
  ASSERT_EQ(csv.records.size(), fields.size() + 1);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(i);
    // The parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(csv.records[i], (Record{fields[i], fields[i]}));
  }
  EXPECT_EQ(csv.records.back(), fields);
}

}  // namespace
}  // namespace meteor_output
