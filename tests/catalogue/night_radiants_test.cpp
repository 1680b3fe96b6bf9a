// The selection of the radiants of a night: which showers are active, where their radiants
// stand, and the listing on the console and in the result file.
#include "showerid/catalogue/night_radiants.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/sphere/sphere.hpp"
#include "tests/association/record_capture.hpp"

namespace showerid {
namespace {

constexpr double f = sphere::radiansPerDegree;

// A day number and a position in whole degrees. For a shower active over the year's end the days
// run on past 364.
struct Position {
  std::int16_t day, ra, dec;
};

// Appends a shower and its positions. Both tables count from 1: each total is raised first and
// then used as the index, so slot 0 stays unused.
void addShower(Catalogue& catalogue, const char* code, std::int16_t start, std::int16_t end,
               std::vector<Position> positions, std::int16_t velocity = 35,
               std::int16_t radiusClass = 1) {
  ShowerTable& showers = catalogue.showers;
  RadiantPositionList& list = catalogue.positions;
  showers.showerCount += 1;
  ShowerEntry& entry = showers.entries[showers.showerCount];
  entry.code = record_io::makeText<3>(code);
  entry.activityStart = start;
  entry.activityEnd = end;
  entry.velocity = velocity;
  entry.radiusClass = radiusClass;
  // Must be taken before the loop raises the total. The rows of a shower lie together: after a
  // first shower with two positions, the next one starts at 3.
  entry.firstPosition = list.positionTotal + 1;
  entry.positionCount = static_cast<std::int32_t>(positions.size());
  for (const Position& p : positions) {
    list.positionTotal += 1;
    list.positions[list.positionTotal] = RadiantPosition{p.day, p.ra, p.dec};
  }
}

// The text fills the 20 characters exactly, so no padding shows up in the expected lines.
const BlockLabel label = record_io::makeText<20>("1995 08 12 13 Ondrej");

// What a selection printed, together with the list it built.
struct Selection {
  capture::Captured out;
  NightRadiantList list;
};

// Runs the selection in a child process; the list it built comes back through a pipe.
Selection select(const Catalogue& catalogue, std::int32_t nightDayNumber) {
  Selection selection;
  int channel[2];
  // Opened before the child is started, so that the child inherits both ends.
  if (pipe(channel) != 0) {
    ADD_FAILURE() << "no pipe";
    return selection;
  }
  // The child works on its own copy of the memory, so a list filled there would be lost to the
  // test without the pipe.
  selection.out = capture::captureRecords([&] {
    close(channel[0]);
    auto list = std::make_unique<NightRadiantList>();
    selectNightRadiants(catalogue, nightDayNumber, label, *list);
    // The list travels as raw bytes, which works only while NightRadiantList holds plain values
    // and no pointers to memory of the child.
    const char* bytes = reinterpret_cast<const char*>(list.get());
    std::size_t left = sizeof(NightRadiantList);
    // A write may take fewer bytes than it was offered, so the rest is sent in further rounds.
    while (left > 0) {
      const ssize_t n = write(channel[1], bytes, left);
      if (n <= 0) _exit(4);
      bytes += n;
      left -= static_cast<std::size_t>(n);
    }
    close(channel[1]);
  });
  // The child has ended; what it wrote waits in the pipe (a list fits in its buffer).
  close(channel[1]);
  char* into = reinterpret_cast<char*>(&selection.list);
  std::size_t got = 0;
  while (got < sizeof(NightRadiantList)) {
    // With the write end closed in both processes, read returns 0 once the pipe is empty. If this
    // process still held it open, a list cut short would leave the loop waiting for ever.
    const ssize_t n = read(channel[0], into + got, sizeof(NightRadiantList) - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(channel[0]);
  // A child that stopped early delivers fewer bytes and is caught here.
  EXPECT_EQ(got, sizeof(NightRadiantList));
  EXPECT_TRUE(selection.out.childEndedNormally);
  return selection;
}

// The block opens with an empty line. One space, the 20 characters of the label and three spaces
// put the code after 24 columns.
std::string firstLine(const char* code, const char* numbers) {
  return "\r\n " + std::string(record_io::view(label)) + "   " + code + numbers + "\r\n";
}
// The 24 spaces stand in for the label, so the codes line up under that of the first line.
std::string furtherLine(const char* code, const char* numbers) {
  return std::string(24, ' ') + code + numbers + "\r\n";
}

// LYR, active on days 105 to 114, is out on day 224; the other three keep the order in which they
// were added.
TEST(SelectNightRadiants, ListsTheActiveShowersInTableOrder) {
  Catalogue catalogue;
  addShower(catalogue, "CAP", 183, 226, {{185, 285, -16}, {225, 323, -4}}, 23, 1);
  addShower(catalogue, "LYR", 105, 114, {{105, 263, 34}});
  addShower(catalogue, "PER", 197, 235, {{204, 10, 50}, {224, 46, 58}}, 59, 0);
  addShower(catalogue, "KCG", 214, 236, {{214, 286, 59}}, 25, 2);
  const Selection s = select(catalogue, 224);
  EXPECT_EQ(s.out.console, "1995 08 12 13 Ondrej\nFin\n");
  EXPECT_EQ(s.out.result, firstLine("CAP", "  322   -4") + furtherLine("PER", "   46   58") +
                              furtherLine("KCG", "  286   59"));
  ASSERT_EQ(s.list.nightRadiantCount, 3);
  const NightRadiant& cap = s.list.radiants[1];
  EXPECT_EQ(record_io::view(cap.code), "CAP");
  EXPECT_EQ(cap.velocity, 23.0);
  EXPECT_EQ(cap.radiusClass, 1);
  // Day 224 lies 39 of the 40 days from the first position to the second.
  const double ra = 285.0 * (1.0 / 40.0) + 323.0 * (39.0 / 40.0);
  const double dec = -16.0 * (1.0 / 40.0) + -4.0 * (39.0 / 40.0);
  // The list keeps the unrounded place, right ascension 322.05 and declination -4.3, while the
  // listing shows 322 and -4.
  const sphere::Vector3 expected = sphere::unitVector(ra * f, dec * f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cap.direction[i], expected[i], 1e-15) << i;
  EXPECT_EQ(record_io::view(s.list.radiants[2].code), "PER");
  EXPECT_EQ(s.list.radiants[2].radiusClass, 0);
  // Day 224 is itself a listed position of PER, so the direction can be compared exactly.
  EXPECT_EQ(s.list.radiants[2].direction, sphere::unitVector(46.0 * f, 58.0 * f));
  EXPECT_EQ(record_io::view(s.list.radiants[3].code), "KCG");
  EXPECT_EQ(s.list.radiants[3].velocity, 25.0);
}

// Both ends of the activity period count. For a period that runs past the year's end, a January
// night is also tried 365 days on: night 9 becomes day 374 and is still active, night 10 becomes
// 375 and is not.
TEST(SelectNightRadiants, ActivityDaysAndTheTurnOfTheYear) {
  // One position per shower on day 0 and one on day 400: the right ascension is a tenth of the
  // evaluation day, which shows the day the radiant was taken on.
  const std::vector<Position> dayScale{{0, 0, 0}, {400, 40, 0}};
  struct Case {
    const char* name;
    std::int16_t start, end;
    std::int32_t night;
    const char* listing;  // "" when the shower is not active
  } const cases[] = {
      {"starts 13 August, the night of 12 August", 224, 240, 224, "   22    0"},
      {"last day of activity", 200, 224, 224, "   22    0"},
      {"ends 12 August, the night of 12 August", 200, 223, 224, ""},
      {"starts the day after", 225, 240, 224, ""},
      {"turn of the year, December", 353, 374, 353, "   35    0"},
      {"turn of the year, last day", 353, 374, 365, "   37    0"},
      {"turn of the year, January", 353, 374, 1, "   37    0"},  // day 366
      {"turn of the year, last day in January", 353, 374, 9, "   37    0"},  // day 374
      {"turn of the year, after", 353, 374, 10, ""},
      {"turn of the year, before", 353, 374, 352, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue catalogue;
    addShower(catalogue, "TST", c.start, c.end, dayScale);
    const Selection s = select(catalogue, c.night);
    const bool active = std::string(c.listing).size() > 0;
    EXPECT_EQ(s.list.nightRadiantCount, active ? 1 : 0);
    // A night without radiants still gets its label, followed by a fixed text in place of the
    // codes.
    const std::string expected =
        active ? firstLine("TST", c.listing)
               : "\r\n " + std::string(record_io::view(label)) + "   Not radiant selected\r\n";
    EXPECT_EQ(s.out.result, expected);
  }
}

TEST(SelectNightRadiants, EvaluationDayOneYearOnInJanuary) {
  // The radiant of a shower active over the year's end is taken on the night's day plus 365
  // in January: day 366 lies between the positions of days 360 and 370.
  Catalogue catalogue;
  addShower(catalogue, "QUA", 357, 377, {{360, 225, 51}, {370, 235, 41}});
  const Selection s = select(catalogue, 1);
  ASSERT_EQ(s.list.nightRadiantCount, 1);
  // Day 366 is 6 of the 10 days along: 225 * 0.4 + 235 * 0.6 = 231 and 51 * 0.4 + 41 * 0.6 = 45.
  EXPECT_EQ(s.out.result, firstLine("QUA", "  231   45"));
  const double ra = 225.0 * (4.0 / 10.0) + 235.0 * (6.0 / 10.0);
  const double dec = 51.0 * (4.0 / 10.0) + 41.0 * (6.0 / 10.0);
  const sphere::Vector3 expected = sphere::unitVector(ra * f, dec * f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.list.radiants[1].direction[i], expected[i], 1e-15);
}

TEST(SelectNightRadiants, RoundedPositionsHalvesAwayFromZero) {
  Catalogue catalogue;
  // Day 101 lies halfway between the two positions of each shower.
  addShower(catalogue, "NEG", 90, 110, {{100, 10, -10}, {102, 11, -5}});
  addShower(catalogue, "POS", 90, 110, {{100, 358, 10}, {102, 357, 5}});
  const Selection s = select(catalogue, 101);
  // NEG stands at 10.5 and -7.5, shown as 11 and -8; POS at 357.5 and 7.5, shown as 358 and 8.
  EXPECT_EQ(s.out.result, firstLine("NEG", "   11   -8") + furtherLine("POS", "  358    8"));
}

TEST(SelectNightRadiants, NightWithoutActiveShowers) {
  Catalogue catalogue;
  addShower(catalogue, "GEM", 337, 350, {{340, 112, 33}});
  const Selection s = select(catalogue, 224);
  EXPECT_EQ(s.out.console, "1995 08 12 13 Ondrej\nFin\n");
  EXPECT_EQ(s.out.result,
            "\r\n 1995 08 12 13 Ondrej   Not radiant selected\r\n");
  EXPECT_EQ(s.list.nightRadiantCount, 0);

  // A catalogue with no showers at all must give the same text as one whose showers are all out of
  // season.
  const Selection empty = select(Catalogue{}, 224);
  EXPECT_EQ(empty.out.result, s.out.result);
  EXPECT_EQ(empty.list.nightRadiantCount, 0);
}

// The first forty active showers in table order are kept. However many follow, 41 or 45 in all,
// the notice about them appears once.
TEST(SelectNightRadiants, FortyRadiantsAtMost) {
  struct Case {
    int activeShowers;
    bool manyRadiants;
  } const cases[] = {{40, false}, {41, true}, {45, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activeShowers);
    Catalogue catalogue;
    std::string expected;
    for (int i = 1; i <= c.activeShowers; ++i) {
      const std::string code = (i < 10 ? "S0" : "S") + std::to_string(i);
      // An inactive shower between each two active ones takes no place in the list.
      addShower(catalogue, "OFF", 10, 20, {{15, 1, 1}});
      // The only position lies on the night asked for, so the right ascension listed is the
      // shower's own number.
      addShower(catalogue, code.c_str(), 200, 230, {{215, static_cast<std::int16_t>(i), 0}});
      const std::string ra = std::to_string(i);
      const std::string numbers = std::string(5 - ra.size(), ' ') + ra + "    0";
      // Showers past the fortieth are in the catalogue but add no line to the expected text.
      if (i > 40) continue;
      expected += i == 1 ? firstLine(code.c_str(), numbers.c_str())
                         : furtherLine(code.c_str(), numbers.c_str());
    }
    if (c.manyRadiants) expected += std::string(24, ' ') + "Many radiants\r\n";
    const Selection s = select(catalogue, 215);
    EXPECT_EQ(s.out.result, expected);
    EXPECT_EQ(s.list.nightRadiantCount, 40);
    EXPECT_EQ(record_io::view(s.list.radiants[40].code), "S40");
  }
}

TEST(SelectNightRadiants, EachNightReplacesTheList) {
  Catalogue catalogue;
  addShower(catalogue, "PER", 197, 235, {{224, 46, 58}});
  addShower(catalogue, "GEM", 337, 350, {{340, 112, 33}});
  const Selection s = select(catalogue, 224);
  ASSERT_EQ(s.list.nightRadiantCount, 1);
  // A second night in the same run: the block label is shown again and the list rebuilt.
  const capture::Captured twoNights = capture::captureRecords([&] {
    auto list = std::make_unique<NightRadiantList>();
    selectNightRadiants(catalogue, 224, label, *list);
    // The same list is passed again; a selection that added to it would leave two radiants instead
    // of GEM alone.
    selectNightRadiants(catalogue, 340, record_io::makeText<20>("1995 12 05 06 Ondrej"), *list);
    // The list exists only in the child, so it is checked there, and a wrong one is reported
    // through the way the child ends.
    if (list->nightRadiantCount != 1 || record_io::view(list->radiants[1].code) != "GEM")
      _exit(5);
  });
  EXPECT_TRUE(twoNights.childEndedNormally);
  // Fin comes once after both labels, so it does not belong to the output of a single night.
  EXPECT_EQ(twoNights.console, "1995 08 12 13 Ondrej\n1995 12 05 06 Ondrej\nFin\n");
  EXPECT_EQ(twoNights.result, firstLine("PER", "   46   58") +
                                  "\r\n 1995 12 05 06 Ondrej   GEM  112   33\r\n");
}

}  // namespace
}  // namespace showerid
