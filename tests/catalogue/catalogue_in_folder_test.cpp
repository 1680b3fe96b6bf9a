// The catalogue as the charting programs read it: the files in a named folder, the loader's
// lines shown only for a faulty catalogue.
#include "showerid/catalogue/catalogue_in_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace showerid {
namespace {

namespace fs = std::filesystem;

// Both "." and the empty name give bare file names without a folder in front; other names are
// joined to the file names with a slash.
TEST(CatalogueFilesIn, NamesBothFilesInTheFolder) {
  struct Case {
    std::string folder, showerFile, correctionFile;
  } const cases[] = {
      {".", "roje.tab", "roje.kor"},
      {"", "roje.tab", "roje.kor"},
      {"catalogue", "catalogue/roje.tab", "catalogue/roje.kor"},
      {"/data/2024", "/data/2024/roje.tab", "/data/2024/roje.kor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const CatalogueFiles files = catalogueFilesIn(c.folder);
    EXPECT_EQ(files.showerFile, c.showerFile);
    EXPECT_EQ(files.correctionFile, c.correctionFile);
    EXPECT_FALSE(files.missingAsEmpty);
  }
}

TEST(ReadCatalogueQuietly, AValidCatalogueShowsNothing) {
  const CatalogueFiles files =
      catalogueFilesIn(std::string(METEOR_SOURCE_DIR) + "/tests/programs/fixtures/catalogue");
  const auto catalogue = std::make_unique<Catalogue>();
  // Stands in for the console, so the test can prove that a good load leaves no output behind.
  std::ostringstream lines;
  EXPECT_EQ(readCatalogueQuietly(*catalogue, files, lines), std::nullopt);
  EXPECT_EQ(lines.str(), "");
}

TEST(ReadCatalogueQuietly, AFaultyCatalogueShowsTheLoadersLinesAndNamesBothFiles) {
  // The process id keeps test runs going on at the same time out of each other's folders; the
  // removal below clears what a stopped run with the same id may have left.
  const fs::path folder =
      fs::temp_directory_path() / ("catalogue_in_folder_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file already exists with zero
  // bytes when the loader opens it.
  std::ofstream(folder / "roje.tab", std::ios::binary) << "";  // an empty catalogue is faulty
  const fs::path fixture = fs::path(METEOR_SOURCE_DIR) / "tests/programs/fixtures/catalogue";
  // The correction file is a sound copy, which leaves the empty shower file as the only cause of
  // the fault.
  fs::copy_file(fixture / "roje.kor", folder / "roje.kor");

  const CatalogueFiles files = catalogueFilesIn(folder.string());
  const auto catalogue = std::make_unique<Catalogue>();
  std::ostringstream lines;
  const std::optional<std::string> fault = readCatalogueQuietly(*catalogue, files, lines);
  // Removed before the assertion, because a failing ASSERT leaves the test at once and would skip
  // any cleanup after it.
  fs::remove_all(folder);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(*fault, "the shower catalogue (" + files.showerFile + ", " + files.correctionFile +
                        ") is faulty");
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  // The size check after it demands that something follows the heading line.
  EXPECT_EQ(lines.str().rfind(" Inicializace dat roju\n", 0), 0u) << lines.str();
  EXPECT_GT(lines.str().size(), std::string(" Inicializace dat roju\n").size());
}

// The same catalogue object and stream serve both calls, so the test also shows that a call
// refused for a missing file does not spoil the next one. The stream stays empty throughout: the
// missing file is reported only through the returned text.
TEST(ReadCatalogueIn, AMissingFileIsNamedBeforeAnythingIsRead) {
  const fs::path folder =
      fs::temp_directory_path() / ("catalogue_in_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path fixture = fs::path(METEOR_SOURCE_DIR) / "tests/programs/fixtures/catalogue";
  fs::copy_file(fixture / "roje.tab", folder / "roje.tab");
  const auto catalogue = std::make_unique<Catalogue>();
  std::ostringstream lines;
  const std::optional<std::string> missing = readCatalogueIn(folder.string(), *catalogue, lines);
  fs::copy_file(fixture / "roje.kor", folder / "roje.kor");
  const std::optional<std::string> whole = readCatalogueIn(folder.string(), *catalogue, lines);
  fs::remove_all(folder);
  // Comparing the optional itself with a string needs no check for a value first, since an empty
  // optional simply compares unequal. The reason comes from strerror, so it follows the wording of
  // the system.
  EXPECT_EQ(missing, "cannot read " + (folder / "roje.kor").string() + ": " +
                         std::strerror(ENOENT));
  EXPECT_EQ(whole, std::nullopt);
  EXPECT_EQ(lines.str(), "");
}

}  // namespace
}  // namespace showerid
