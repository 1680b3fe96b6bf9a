// Files by UTF-8 names: binary mode, the faults Linux names, unique files, a rename that
// replaces, the last byte of a buffer.  Built natively and for Windows (run under Wine).
#include "common/platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/platform/paths.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, which SetUp makes empty and TearDown removes with all it
// holds. The read and write helpers go through the standard streams and not through openFile, so a
// fault in the functions under test can't cancel itself out between writing and checking.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name together keep apart test programs running at the same
    // time and tests within one program.
    folder_ = fs::temp_directory_path() /
              ("platform_" + std::to_string(::getpid()) + "_" + info->name());
    // A run that was killed leaves its folder behind, and process ids come round again. Removing a
    // folder that isn't there is no error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A name in the test folder, as UTF-8.
  std::string named(std::string_view name) const {
    // The name may hold further "/" parts, as in "no folder/results.txt"; nothing here makes the
    // folders it names.
    return utf8FromPath(folder_) + "/" + std::string(name);
  }
  static std::string read(const std::string& utf8Name) {
    // A file that can't be opened reads as "", so a test expecting an empty file must also check
    // that it exists.
    std::ifstream in(pathFromUtf8(utf8Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void write(const std::string& utf8Name, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // next line of a test finds the bytes in the file.
    std::ofstream(pathFromUtf8(utf8Name), std::ios::binary) << bytes;
  }
  static void writeThrough(int fd, const std::string& bytes) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_EQ(::write(fd, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<long>(bytes.size()));
  }

  fs::path folder_;
};

TEST_F(FilesTest, WritesAndReadsEveryByteAsItIs) {
  const std::string name = named("Horáček říjen 2024.txt");
  // In text mode Windows would write each LF as CR LF, and in reading would drop CRs before LF and
  // take the 0x1A byte as the end of the file. The space after \x1A also ends the escape, which
  // would otherwise swallow a following hex digit.
  const std::string bytes = "line\r\nCR alone\r, LF alone\n\x1A after Ctrl-Z\r\n";
  const int out = openFile(name.c_str(), FileAccess::WriteEmptied);
  ASSERT_GE(out, 0) << std::strerror(errno);
  writeThrough(out, bytes);
  ::close(out);
  EXPECT_EQ(read(name), bytes);

  const int in = openFile(name.c_str(), FileAccess::Read);
  ASSERT_GE(in, 0) << std::strerror(errno);
  char buffer[128];
  const auto got = ::read(in, buffer, sizeof buffer);
  ::close(in);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), bytes);
}

TEST_F(FilesTest, DescriptorsLieAboveTheConsole) {
  const std::string name = named("a.txt");
  const int fd = openFile(name.c_str(), FileAccess::WriteEmptied);
  // Descriptors 0, 1 and 2 are standard input, output and errors: a data file holding one of them
  // would receive the program's messages.
  EXPECT_GT(fd, 2);
  ::close(fd);
}

TEST_F(FilesTest, WritingEmptiesAnExistingFile) {
  const std::string name = named("results.txt");
  // Longer than the new text on purpose: without emptying, its tail would stand after the five
  // bytes "new\r\n".
  write(name, "an older and longer result file\r\n");
  const int fd = openFile(name.c_str(), FileAccess::WriteEmptied);
  ASSERT_GE(fd, 0);
  writeThrough(fd, "new\r\n");
  ::close(fd);
  EXPECT_EQ(read(name), "new\r\n");
}

TEST_F(FilesTest, ReadingCanCreateAMissingFileEmpty) {
  const std::string name = named("roje.kor");
  const int fd = openFile(name.c_str(), FileAccess::ReadCreatingMissing);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ::close(fd);
  EXPECT_TRUE(fs::exists(pathFromUtf8(name)));
  EXPECT_EQ(read(name), "");
}

TEST_F(FilesTest, FaultsAreNamedAsLinuxNamesThem) {
  write(named("report.txt"), "a file, not a folder");
  struct Case {
    const char* what;
    std::string name;
    FileAccess access;
    int error;
  } const cases[] = {
      {"a missing file", named("missing.txt"), FileAccess::Read, ENOENT},
      {"a file in a missing folder", named("no folder/results.txt"), FileAccess::WriteEmptied, ENOENT},
      {"a file under a file", named("report.txt/errors.txt"), FileAccess::WriteEmptied, ENOTDIR},
      {"a folder opened for writing", utf8FromPath(folder_), FileAccess::WriteEmptied, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two cases in a row expect ENOENT, so a value left from the first could pass for the
    // second's.
    errno = 0;
    EXPECT_EQ(openFile(c.name.c_str(), c.access), -1);
    EXPECT_EQ(errno, c.error) << std::strerror(errno);
  }
}

TEST_F(FilesTest, AFolderIsSeenAsOne) {
  // Linux opens a folder for reading and tells it by its descriptor; Windows cannot open it and
  // says so with the same cause.
  const std::string folder = utf8FromPath(folder_);
  const int fd = openFile(folder.c_str(), FileAccess::Read);
  if (fd >= 0) {
    EXPECT_TRUE(isFolder(fd));
    ::close(fd);
  } else {
    EXPECT_EQ(errno, EISDIR) << std::strerror(errno);
  }
  // The counterpart: an ordinary file must not be taken for a folder.
  write(named("file.txt"), "x");
  const int file = openFile(named("file.txt").c_str(), FileAccess::Read);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(isFolder(file));
  ::close(file);
}

TEST_F(FilesTest, UnreadableCauseNamesWhatStandsInTheWay) {
  write(named("report.txt"), "a report");
  struct Case {
    const char* what;
    std::string name;
    std::string cause;
  } const cases[] = {
      {"a readable file", named("report.txt"), ""},
      {"a missing file", named("missing.txt"), std::strerror(ENOENT)},
      {"a file under a file", named("report.txt/roje.tab"), std::strerror(ENOTDIR)},
      {"a folder", utf8FromPath(folder_), std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty cause means the file can be read. The expected texts come from strerror, so the
    // wording is that of the system the test runs on.
    EXPECT_EQ(unreadableCause(c.name), c.cause);
  }
}

TEST_F(FilesTest, MakeFoldersMakesTheWholePathOrTellsWhatIsInTheWay) {
  // Neither "charts" nor "2024" exists yet, so one call has to make both levels.
  EXPECT_EQ(makeFolders(folder_ / "charts" / "2024"), "");
  EXPECT_TRUE(fs::is_directory(folder_ / "charts" / "2024"));
  EXPECT_EQ(makeFolders(folder_ / "charts"), "");  // one that stands already
  write(named("report.txt"), "a file, not a folder");
  // A file as the last part of the path gives the same cause as one in the middle of it, ENOTDIR
  // and not EEXIST.
  EXPECT_EQ(makeFolders(folder_ / "report.txt"), std::strerror(ENOTDIR));
  EXPECT_EQ(makeFolders(folder_ / "report.txt" / "charts"), std::strerror(ENOTDIR));
  EXPECT_EQ(read(named("report.txt")), "a file, not a folder");
}

TEST_F(FilesTest, UniqueFilesHaveNamesOfTheirOwn) {
  const std::string prefix = named("index.html.tmp-");
  std::set<std::string> names;
  // The files stay in the folder until TearDown, so each new name has to avoid all the earlier
  // ones.
  for (int i = 0; i < 20; ++i) {
    std::string name;
    const int fd = createUniqueFile(prefix, name);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_GT(fd, 2);
    EXPECT_TRUE(name.starts_with(prefix)) << name;
    // Six characters follow the prefix.
    EXPECT_EQ(name.size(), prefix.size() + 6) << name;
    writeThrough(fd, "x\r\n");
    ::close(fd);
    EXPECT_EQ(read(name), "x\r\n");
    names.insert(name);
  }
  // The set keeps equal names once, so a repeated name would leave fewer than 20.
  EXPECT_EQ(names.size(), 20u);
}

TEST_F(FilesTest, UniqueFileInAMissingFolderFails) {
  // Filled beforehand, to show that a failed call clears the name and does not merely leave it
  // alone.
  std::string name = "left over";
  errno = 0;
  EXPECT_EQ(createUniqueFile(named("missing/associations.csv.tmp-"), name), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(name, "");
}

TEST_F(FilesTest, ReplacingTakesThePlaceOfAnExistingFile) {
  const std::string target = named("associations.csv");
  const std::string fresh = named("associations.csv.tmp-abcdef");
  write(target, "older\n");
  write(fresh, "newer\n");
  ASSERT_TRUE(replaceFile(fresh.c_str(), target.c_str())) << std::strerror(errno);
  EXPECT_EQ(read(target), "newer\n");
  EXPECT_FALSE(fs::exists(pathFromUtf8(fresh)));

  // Onto a missing target, and from a missing file.
  write(fresh, "again\n");
  // This moves the fresh file away again, which makes it the missing source of the call below.
  ASSERT_TRUE(replaceFile(fresh.c_str(), named("grafy říjen.csv").c_str()));
  EXPECT_EQ(read(named("grafy říjen.csv")), "again\n");
  errno = 0;
  EXPECT_FALSE(replaceFile(fresh.c_str(), target.c_str()));
  EXPECT_EQ(errno, ENOENT);
  // A failed replacement leaves the target with its earlier contents.
  EXPECT_EQ(read(target), "newer\n");
}

TEST_F(FilesTest, RemovingAFile) {
  const std::string name = named("výsledky.txt");
  write(name, "x");
  EXPECT_TRUE(removeFile(name.c_str()));
  EXPECT_FALSE(fs::exists(pathFromUtf8(name)));
  // The file is already gone, so a second removal reports failure.
  EXPECT_FALSE(removeFile(name.c_str()));
}

TEST(FindLastByte, TableOfBuffers) {
  struct Case {
    std::string data;
    std::size_t count;
    std::ptrdiff_t expected;  // offset, -1 for none
  } const cases[] = {
      {"", 0, -1},
      {"abc", 3, -1},
      {"\n", 1, 0},
      {"a\nb\nc", 5, 3},
      {"a\nb\nc", 3, 1},  // only the first count bytes count
      {"a\nb\n", 4, 3},
      {"\n\n\n", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // In "a\nb\nc" the line feeds stand at offsets 1 and 3: a count of 5 finds 3, while a count of
    // 3 sees only "a\nb" and finds 1.
    const char* found = findLastByte(c.data.data(), '\n', c.count);
    EXPECT_EQ(found == nullptr ? -1 : found - c.data.data(), c.expected);
  }
}

TEST_F(FilesTest, TheWholeFileIsReadAcrossBlocks) {
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"empty.txt", ""},
      {"short.txt", "one line\r\n"},
      {"blocks.txt", std::string(3 * 65536 + 17, 'x') + "\nend"},
  };
  for (const Case& c : cases) {
    write(named(c.name), c.bytes);
    // Old contents must be replaced, not added to, even when the file is empty.
    std::string text = "left over";
    EXPECT_EQ(readWholeFile(named(c.name), text), "") << c.name;
    EXPECT_EQ(text, c.bytes) << c.name;
  }
}

TEST_F(FilesTest, TheWholeFileReaderNamesTheCause) {
  std::string text;
  EXPECT_EQ(readWholeFile(named("missing.txt"), text), std::strerror(ENOENT));
  fs::create_directories(folder_ / "folder");
  EXPECT_EQ(readWholeFile(named("folder"), text), std::strerror(EISDIR));
}

TEST_F(FilesTest, BlocksStopWhenTheReaderHasEnough) {
  // 327680 bytes, at least five blocks of the largest size allowed below, so a reader that ignored
  // the stop would count more than one.
  write(named("long.txt"), std::string(5 * 65536, 'y'));
  std::size_t blocks = 0;
  std::size_t bytes = 0;
  // Stopping early at the reader's wish is no fault: the cause stays empty.
  EXPECT_EQ(readInBlocks(named("long.txt"),
                         [&](std::string_view block) {
                           ++blocks;
                           bytes += block.size();
                           return false;
                         }),
            "");
  EXPECT_EQ(blocks, 1u);
  EXPECT_GT(bytes, 0u);
  // A block may be shorter than 65536 bytes but not longer.
  EXPECT_LE(bytes, 65536u);
}

}  // namespace
}  // namespace platform
