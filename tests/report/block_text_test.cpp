// A block header's texts as the charting programs show them.
#include "showerid/report/block_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace showerid {
namespace {

TEST(EveningDateOf, TableOfHeaders) {
  struct Case {
    std::int32_t year, month, firstDay;
    bool calendarDateFault;
    std::string text;
  } const cases[] = {
      {1995, 8, 12, false, "1995-08-12"},
      {2004, 12, 31, false, "2004-12-31"},
      {1951, 1, 1, false, "1951-01-01"},
      {2024, 8, 12, false, "2024-08-12"},  // showerid's fault, a date of the calendar
      {1995, 8, 12, true, ""},  // a faulty date shows as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BlockHeader header;
    header.year = c.year;
    header.month = c.month;
    header.firstDay = c.firstDay;
    header.dateFault = c.year > 2010;  // showerid's own fault plays no part
    header.calendarDateFault = c.calendarDateFault;
    EXPECT_EQ(eveningDateText(header), c.text);
  }
}

// Tabs at the edges go like blanks, also when the two are mixed, while blanks between words stay.
// A text of blanks alone ends up empty.
TEST(WithoutEdgeBlanks, TableOfTexts) {
  struct Case {
    std::string_view text, kept;
  } const cases[] = {
      {"Ondrejov", "Ondrejov"},
      {"  Ondrejov N495430  ", "Ondrejov N495430"},
      {"\tPerseids 1995\t ", "Perseids 1995"},
      {"    ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(withoutEdgeBlanks(c.text), c.kept);
  }
}

}  // namespace
}  // namespace showerid
