// The progress line of long runs: its text, the line rewritten in place on a terminal and
// wiped at the end, whole lines elsewhere (the first at once), nothing on a terminal before the
// interval has passed, and the environment's say over whether it is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "radiantmap/statistics/progress_line.hpp"

namespace radiantmap {
namespace {

// The totals are fixed at 500 meteors and 18 maps, so the expected texts vary only in the map, the
// velocity and the two counts done.
MapStage stage(std::string_view map, double velocity, std::int32_t meteorsDone,
               std::int32_t mapsDone) {
  MapStage s;
  s.map = map;
  s.velocity = velocity;
  s.meteorsDone = meteorsDone;
  s.meteors = 500;
  s.mapsDone = mapsDone;
  s.maps = 18;
  return s;
}

// A whole velocity is written without decimals (20.0 as "20"), while 42.5 keeps its fraction.
TEST(ProgressLineTest, TextNamesTheMapTheVelocityTheMeteorsAndTheMapsDone) {
  const struct {
    MapStage stage;
    const char* text;
  } cases[] = {
      {stage("night-001", 20.0, 30, 0), "night-001 at 20 km/s: 30 of 500 meteors, 0 of 18 maps done"},
      {stage("all", 42.5, 500, 17), "all at 42.5 km/s: 500 of 500 meteors, 17 of 18 maps done"},
  };
  for (const auto& c : cases) EXPECT_EQ(progressText(c.stage), c.text);
}

TEST(ProgressLineTest, ElsewhereEveryLineEndsWithANewLine) {
  std::ostringstream out;
  {
    // The zero interval makes each call due at once. The inner scope destroys the line before the
    // text is read, so anything written at destruction would show up in the comparison.
    ProgressLine line(out, false, std::chrono::seconds(0));
    line.show(stage("night-001", 20.0, 30, 0));
    line.show(stage("night-002", 30.0, 60, 1));
  }
  EXPECT_EQ(out.str(),
            "night-001 at 20 km/s: 30 of 500 meteors, 0 of 18 maps done\n"
            "night-002 at 30 km/s: 60 of 500 meteors, 1 of 18 maps done\n");
}

TEST(ProgressLineTest, OnATerminalTheLineIsRewrittenInPlaceAndWipedAtTheEnd) {
  std::ostringstream out;
  ProgressLine line(out, true, std::chrono::seconds(0));
  line.show(stage("night-010", 70.0, 480, 12));
  line.show(stage("all", 70.0, 5, 13));
  const std::string first = "night-010 at 70 km/s: 480 of 500 meteors, 12 of 18 maps done";
  const std::string second = "all at 70 km/s: 5 of 500 meteors, 13 of 18 maps done";
  // A carriage return moves the cursor but erases nothing. The second text is 8 characters shorter
  // (60 against 52), and without 8 spaces the end of the first would stay on the screen.
  const std::string padding(first.size() - second.size(), ' ');
  EXPECT_EQ(out.str(), "\r" + first + "\r" + second + padding);
  // Wiping needs only the 52 characters of the last text, since the padding beyond it is already
  // blank; the final return leaves the cursor at the start of the line.
  line.finish();
  EXPECT_EQ(out.str(), "\r" + first + "\r" + second + padding + "\r" +
                           std::string(second.size(), ' ') + "\r");
  line.finish();  // nothing more to wipe
  // The two lines take 61 characters each and the wipe 54, together 2 * 60 + 52 + 4 = 176, so a
  // second wipe would show as a larger size.
  EXPECT_EQ(out.str().size(), 2 * first.size() + second.size() + 4);
}

TEST(ProgressLineTest, NothingIsShownBeforeTheIntervalHasPassed) {
  std::ostringstream out;
  {
    // Uses the default interval, which must be longer than the moment between construction and
    // this call. Destruction must write nothing either, as there is no line to wipe.
    ProgressLine line(out, true);
    line.show(stage("night-001", 20.0, 30, 0));
  }
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressLineTest, ElsewhereTheFirstLineComesAtOnceAndTheNextAfterTheInterval) {
  std::ostringstream out;
  {
    // With an hour between lines the second call cannot be due, and its text must not be made up
    // for at destruction.
    ProgressLine line(out, false, std::chrono::hours(1));
    line.show(stage("night-001", 20.0, 0, 0));
    line.show(stage("night-001", 20.0, 30, 0));
  }
  EXPECT_EQ(out.str(), "night-001 at 20 km/s: 0 of 500 meteors, 0 of 18 maps done\n");
}

#if !defined(_WIN32)
// setenv and unsetenv are POSIX functions, hence the guard. The last argument 1 replaces a value
// that is already set.
TEST(ProgressLineTest, TheEnvironmentAsksForTheLinesOrRefusesThem) {
  ASSERT_EQ(setenv("METEOR_PROGRESS", "1", 1), 0);
  EXPECT_TRUE(progressWanted());
  ASSERT_EQ(setenv("METEOR_PROGRESS", "0", 1), 0);
  EXPECT_FALSE(progressWanted());
  // Removed so that later tests in the same process do not inherit the "0".
  ASSERT_EQ(unsetenv("METEOR_PROGRESS"), 0);
}
#endif

}  // namespace
}  // namespace radiantmap
