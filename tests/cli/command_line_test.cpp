// The command-line conventions shared by the companion programs: the number validators, the
// options of the catalogue and output folders, and the one wording of each file fault.
#include "common/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace meteor_cli {
namespace {

namespace fs = std::filesystem;

// A CLI11 validator returns an empty string for an accepted value and the message otherwise.
// Taking the value by copy keeps any change the validator makes to it away from the caller.
std::string checked(const CLI::Validator& validator, std::string value) {
  return validator(value);
}

TEST(NumberValidators, TableOfValues) {
  // The last argument is the very message a value outside the range gets. With the lower bound
  // excluded, 0 is refused while 60 still passes.
  const CLI::Validator aboveZeroToSixty =
      numberWithin(0.0, LowestBound::Excluded, 60.0, "above 0 and at most 60");
  const CLI::Validator zeroToOne = numberWithin(0.0, LowestBound::Included, 1.0, "0 to 1");
  struct Case {
    // Points at the two validators above, which therefore have to outlive the table.
    const CLI::Validator* validator;
    const char* value;
    const char* message;  // empty: accepted
  } const cases[] = {
      {&aboveZeroToSixty, "6", ""},
      {&aboveZeroToSixty, " 6.5 ", ""},
      {&aboveZeroToSixty, "+6", ""},
      {&aboveZeroToSixty, "60", ""},
      {&aboveZeroToSixty, "0", "above 0 and at most 60"},
      {&aboveZeroToSixty, "60.000001", "above 0 and at most 60"},
      {&aboveZeroToSixty, "-1", "above 0 and at most 60"},
      {&aboveZeroToSixty, "six", "not a number: six"},
      {&aboveZeroToSixty, "", "not a number: "},
      {&aboveZeroToSixty, "1,2", "not a number: 1,2"},
      {&aboveZeroToSixty, "inf", "not a number: inf"},
      {&aboveZeroToSixty, "nan", "not a number: nan"},
      {&zeroToOne, "0", ""},
      {&zeroToOne, "1", ""},
      {&zeroToOne, "-0.0001", "0 to 1"},
  };
  // Text that is no finite number fails before the range is looked at, so "inf" gets the "not a
  // number" message and not the one for the range. Blanks around the number and a leading plus are
  // accepted, a decimal comma is not.
  for (const Case& c : cases) EXPECT_EQ(checked(*c.validator, c.value), c.message) << c.value;
  EXPECT_EQ(checked(anyNumber(), "-1e300"), "");
  EXPECT_EQ(checked(anyNumber(), "x"), "not a number: x");
}

TEST(FolderOptions, CatalogueAndOutputFolderOnTheCommandLine) {
  CLI::App app{"test", "test"};
  // These starting values must be set before the options are added, because the help shows them as
  // the defaults, as in DIR=. and DIR=charts.
  std::string catalogue = ".";
  std::string out = "charts";
  addCatalogueOption(app, catalogue);
  addOutputFolderOption(app, "-o,--out", out, "where the charts go");
  const std::string help = app.help();
  EXPECT_NE(help.find("-c,--catalogue DIR=."), std::string::npos) << help;
  EXPECT_NE(help.find("-o,--out DIR=charts"), std::string::npos) << help;
  // CLI11 takes the arguments of a vector from the back, so they are listed in reverse: this is
  // the command line -c there/catalogue -o here/charts.
  app.parse(std::vector<std::string>{"here/charts", "-o", "there/catalogue", "-c"});
  EXPECT_EQ(catalogue, "there/catalogue");
  EXPECT_EQ(out, "here/charts");
  // Reversed as well: -o followed by an empty folder name, which is refused during parsing.
  EXPECT_THROW(app.parse(std::vector<std::string>{"", "-o"}), CLI::ValidationError);
}

TEST(FaultWording, OneWordingPerFault) {
  EXPECT_EQ(cannotRead("report.txt", "No such file or directory"),
            "cannot read report.txt: No such file or directory");
  // Unlike cannotRead, this takes a single text that already joins the path and the reason.
  EXPECT_EQ(cannotWrite("out/a.csv: No space left on device"),
            "cannot write out/a.csv: No space left on device");
  EXPECT_EQ(cannotCreateFolder("a/b", "Not a directory"), "cannot create folder a/b: Not a directory");
}

TEST(FaultWording, AnOutputFolderIsMadeOrItsFaultWorded) {
  const fs::path root = fs::temp_directory_path() / ("cli-folders-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // Neither level exists yet, so the call has to create the parent folder too.
  const std::string made = (root / "one" / "two").string();
  EXPECT_EQ(makeOutputFolder(made), std::nullopt);
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(makeOutputFolder(made), std::nullopt);  // standing already
  // A regular file now stands where the next path needs a folder, so creation fails whatever
  // rights the user running the test has.
  std::ofstream(root / "file") << "x";
  const std::string blocked = (root / "file" / "charts").string();
  EXPECT_EQ(makeOutputFolder(blocked), "cannot create folder " + blocked + ": Not a directory");
  fs::remove_all(root);
}

}  // namespace
}  // namespace meteor_cli
