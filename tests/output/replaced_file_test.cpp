// Files replaced whole or not at all: written under a temporary name, renamed at commit.
#include "common/output/replaced_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace meteor_output {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. Many tests compare the whole content of the folder
// through names(), which is how a temporary file left behind shows up, so a test must put nothing
// there that it does not account for.
class ReplacedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("meteor_output_" + std::to_string(::getpid()) + "_" + info->name());
    // Clears what an interrupted run with the same process id and test name may have left; a stray
    // file would upset the comparisons of names().
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A missing file reads as an empty string, just as an empty one does, so a test that expects
  // emptiness has to check existence as well.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Writes in place, truncating an old file, and the stream closes at the end of the statement, so
  // the bytes can be read back at once. It stands for files made by other means than ReplacedFile.
  static void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The names in the folder.
  std::set<std::string> names() const {
    // A set, because directory_iterator gives no fixed order. Folders and links count under their
    // own names, and nothing below a subfolder is listed.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_))
      found.insert(entry.path().filename().string());
    return found;
  }

  fs::path folder_;
};

// The inner block ends before the last checks, so they also cover the destructor: after a commit
// it must leave the target alone, and no temporary name may remain.
TEST_F(ReplacedFileTest, CommitCreatesTheTarget) {
  const fs::path target = folder_ / "associations.csv";
  {
    ReplacedFile file(target);
    ASSERT_FALSE(file.failed()) << file.error();
    file.write("night,meteor\n");
    // An empty write in the middle must neither fail nor disturb the bytes around it.
    file.write("");
    file.write("1,1\n");
    // Nothing stands under the target's name before the commit.
    EXPECT_FALSE(fs::exists(target));
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(file.error(), "");
    EXPECT_EQ(file.target(), target);
  }
  EXPECT_EQ(read(target), "night,meteor\n1,1\n");
  EXPECT_EQ(names(), std::set<std::string>{"associations.csv"});
}

// The new text is shorter than the old one on purpose: were the old file overwritten in place
// without truncation, its tail would still follow "new".
TEST_F(ReplacedFileTest, CommitReplacesTheOldTarget) {
  const fs::path target = folder_ / "index.html";
  write(target, "the old page, longer than the new one\n");
  {
    ReplacedFile file(target);
    file.write("new");
    // Until the commit the old file stands unchanged.
    EXPECT_EQ(read(target), "the old page, longer than the new one\n");
    ASSERT_TRUE(file.commit()) << file.error();
  }
  EXPECT_EQ(read(target), "new");
  EXPECT_EQ(names(), std::set<std::string>{"index.html"});
}

// A commit without any write is a success, not a fault, and the old content must not survive it.
TEST_F(ReplacedFileTest, CommitOfNothingGivesAnEmptyFile) {
  const fs::path target = folder_ / "empty.csv";
  write(target, "old");
  {
    ReplacedFile file(target);
    ASSERT_TRUE(file.commit()) << file.error();
  }
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

// Leaving the block without a commit is the way to give up a file: the destructor takes the
// temporary away and the old target was never touched.
TEST_F(ReplacedFileTest, UncommittedFileLeavesTheOldTargetAndNoTemporary) {
  const fs::path target = folder_ / "night-001.svg";
  write(target, "<svg>old</svg>");
  {
    ReplacedFile file(target);
    ASSERT_FALSE(file.failed()) << file.error();
    file.write("<svg>half of a new one");
    // The temporary file stands beside the target while it is written.
    EXPECT_EQ(names().size(), 2u);
  }
  EXPECT_EQ(read(target), "<svg>old</svg>");
  EXPECT_EQ(names(), std::set<std::string>{"night-001.svg"});
}

// With no old target the folder must end up empty, so the destructor may neither leave the
// temporary nor create the target.
TEST_F(ReplacedFileTest, UncommittedFileWithoutOldTargetLeavesNothing) {
  {
    ReplacedFile file(folder_ / "associations.csv");
    file.write("night\n");
  }
  EXPECT_TRUE(names().empty());
}

// Both files are open at once before either is committed. With a temporary name derived from the
// target alone, the two would write into the same file, or the first commit would take it away
// from the second.
TEST_F(ReplacedFileTest, TwoFilesOfOneTargetDoNotMeet) {
  // Each has a temporary name of its own; the later commit wins.
  const fs::path target = folder_ / "index.html";
  ReplacedFile first(target);
  ReplacedFile second(target);
  first.write("first");
  second.write("second");
  ASSERT_TRUE(first.commit()) << first.error();
  EXPECT_EQ(read(target), "first");
  ASSERT_TRUE(second.commit()) << second.error();
  EXPECT_EQ(read(target), "second");
  EXPECT_EQ(names(), std::set<std::string>{"index.html"});
}

// The fault is known right after construction, before anything is written. The message names the
// target, not the temporary file, so it makes sense to a user. A later write is ignored, commit
// returns false, and the first cause stays in error() unchanged.
TEST_F(ReplacedFileTest, MissingFolderFailsWithThePathAndTheCause) {
  const fs::path target = folder_ / "no-such-folder" / "associations.csv";
  ReplacedFile file(target);
  EXPECT_TRUE(file.failed());
  EXPECT_EQ(file.error(), target.string() + ": " + std::strerror(ENOENT));
  file.write("ignored");
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.error(), target.string() + ": " + std::strerror(ENOENT));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(names().empty());
}

// Here a regular file stands where the path needs a folder, which gives ENOTDIR instead of ENOENT;
// that file must keep its content.
TEST_F(ReplacedFileTest, TargetUnderAFileFailsWithTheCause) {
  write(folder_ / "charts", "a file where the folder should be");
  const fs::path target = folder_ / "charts" / "index.html";
  ReplacedFile file(target);
  EXPECT_TRUE(file.failed());
  EXPECT_EQ(file.error(), target.string() + ": " + std::strerror(ENOTDIR));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(read(folder_ / "charts"), "a file where the folder should be");
}

// The folder has an entry of its own, so a rename cannot put anything in its place. This is the
// one way here to fail at commit after construction and writing went well.
TEST_F(ReplacedFileTest, FailedRenameKeepsTheOldTargetAndRemovesTheTemporary) {
  // A folder stands under the target's name: the file is written, the rename fails.
  const fs::path target = folder_ / "night-001.svg";
  fs::create_directories(target / "inside");
  ReplacedFile file(target);
  ASSERT_FALSE(file.failed()) << file.error();
  file.write("<svg/>");
  EXPECT_FALSE(file.commit());
  // rfind with position 0 tests for a prefix. The cause after it is only required to be present,
  // not to have a certain wording.
  EXPECT_EQ(file.error().rfind(target.string() + ": ", 0), 0u) << file.error();
  EXPECT_GT(file.error().size(), target.string().size() + 2);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  // The file object is still alive here, so the failed commit itself removed the temporary; the
  // destructor has not run yet.
  EXPECT_EQ(names(), std::set<std::string>{"night-001.svg"});
}

// One target has an old version and the other none; an empty string from writeAll means that all
// went well.
TEST_F(ReplacedFileTest, WriteAllReplacesEveryFile) {
  write(folder_ / "r.csv", "old table");
  const std::vector<OutputFile> files = {{folder_ / "r.csv", "code,r\nPER,2.2\n"},
                                         {folder_ / "section-AAA.svg", "<svg/>"}};
  EXPECT_EQ(writeAll(files), "");
  EXPECT_EQ(read(folder_ / "r.csv"), "code,r\nPER,2.2\n");
  EXPECT_EQ(read(folder_ / "section-AAA.svg"), "<svg/>");
  EXPECT_EQ(names(), (std::set<std::string>{"r.csv", "section-AAA.svg"}));
}

TEST_F(ReplacedFileTest, WriteAllReplacesNoneWhenOneFails) {
  // The second target cannot be made (its folder is a file): the first file, though written
  // without fault, must not replace its old version either.
  write(folder_ / "r.csv", "old table");
  write(folder_ / "charts", "a file where the folder should be");
  const fs::path chart = folder_ / "charts" / "section-AAA.svg";
  // The good file stands first in the list: if each file were renamed as soon as it was written,
  // r.csv would already hold the new table when the chart fails.
  const std::vector<OutputFile> files = {{folder_ / "r.csv", "new table"}, {chart, "<svg/>"}};
  EXPECT_EQ(writeAll(files), chart.string() + ": " + std::strerror(ENOTDIR));
  EXPECT_EQ(read(folder_ / "r.csv"), "old table");
  EXPECT_EQ(names(), (std::set<std::string>{"charts", "r.csv"}));
}

TEST_F(ReplacedFileTest, ReplaceAllTellsTheFileWhoseRenameFailed) {
  // A rename comes last, once every file is complete; one that fails (a folder under the second
  // target's name) is told with that target, and the files renamed before it stay whole.
  const fs::path blocked = folder_ / "night-002.svg";
  fs::create_directories(blocked / "inside");
  std::vector<std::unique_ptr<ReplacedFile>> files;
  files.push_back(std::make_unique<ReplacedFile>(folder_ / "night-001.svg"));
  files.push_back(std::make_unique<ReplacedFile>(blocked));
  for (const auto& file : files) file->write("<svg/>");
  const std::string fault = replaceAll(files);
  EXPECT_EQ(fault.rfind(blocked.string() + ": ", 0), 0u) << fault;
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(read(folder_ / "night-001.svg"), "<svg/>");
  // The vector still holds both files at this point, so the temporary of the blocked one went when
  // its rename failed, not when it was destroyed.
  EXPECT_EQ(names(), (std::set<std::string>{"night-001.svg", "night-002.svg"}));
}

TEST_F(ReplacedFileTest, CommittedFileHasTheModeOfAnyNewFile) {
  // Charts and the page are meant to be opened by others (a browser, a web server, the other
  // observers of the group): the file must get the permissions any new file gets under the
  // process's umask, as the result files of showerid do, not those of a private temporary file.
  const fs::path target = folder_ / "index.html";
  const fs::path reference = folder_ / "reference.txt";
  // The ordinary open asks for 0666 less the umask, so under a umask of 022 both files should have
  // 0644; a file made by mkstemp would have 0600. Comparing with a reference file keeps the test
  // independent of the umask it runs under.
  write(reference, "made with the ordinary open");
  {
    ReplacedFile file(target);
    file.write("<!DOCTYPE html>");
    ASSERT_TRUE(file.commit()) << file.error();
  }
  struct stat made {}, expected {};
  ASSERT_EQ(::stat(target.c_str(), &made), 0);
  ASSERT_EQ(::stat(reference.c_str(), &expected), 0);
  // st_mode also holds the file type, so only the nine permission bits are compared.
  EXPECT_EQ(made.st_mode & 0777, expected.st_mode & 0777)
      << std::oct << "committed 0" << (made.st_mode & 0777) << ", a new file 0"
      << (expected.st_mode & 0777);
}

// The three targets reach one file by its plain path, by a path with a "." in it and through a
// symbolic link, so comparing the path texts would catch only the first. The message gives the
// target as the caller spelled it and the input as it was added.
TEST_F(ReplacedFileTest, NoOutputReplacesAnInputUnderAnySpelling) {
  write(folder_ / "tables.txt", "the input");
  fs::create_symlink(folder_ / "tables.txt", folder_ / "link.txt");
  InputFiles inputs;
  inputs.add((folder_ / "tables.txt").string());
  inputs.add((folder_ / "missing.txt").string());  // names nothing: left out
  for (const fs::path& target : {folder_ / "tables.txt", folder_ / "." / "tables.txt",
                                 folder_ / "link.txt"}) {
    SCOPED_TRACE(target.string());
    // The harmless file comes first and must not appear either: one refused target stops the whole
    // set, which the check of names() below confirms.
    const std::vector<OutputFile> files = {{folder_ / "other.csv", "x"}, {target, "output"}};
    EXPECT_EQ(writeAll(files, inputs),
              target.string() + ": that is the input file " + (folder_ / "tables.txt").string());
    EXPECT_EQ(read(folder_ / "tables.txt"), "the input");
    EXPECT_EQ(names(), (std::set<std::string>{"link.txt", "tables.txt"}));
  }
  // The same inputs do not hinder a set that touches none of them.
  EXPECT_EQ(writeAll({{folder_ / "other.csv", "x"}}, inputs), "");
  EXPECT_EQ(read(folder_ / "other.csv"), "x");
}

// Completed files kept compactly until the run commits them with its other files.
TEST_F(ReplacedFileTest, CompletedFilesWaitUnderTheirTemporaryNamesAndCommitFirst) {
  write(folder_ / "night-001.svg", "old chart");
  write(folder_ / "end.svg", "old end");
  fs::create_symlink(folder_ / "end.svg", folder_ / "night-002.svg");
  CompletedFiles completed;
  for (const char* name : {"night-001.svg", "night-002.svg", "night-003.svg"}) {
    auto file = std::make_unique<ReplacedFile>(folder_ / name);
    file->write(std::string("<svg>") + name);
    // add takes the pointer by reference and empties it on success, so from here on the collection
    // owns the file.
    ASSERT_TRUE(completed.add(file)) << name;
    EXPECT_EQ(file, nullptr);  // taken
  }
  ASSERT_EQ(completed.size(), 3u);
  EXPECT_EQ(completed.target(1), folder_ / "night-002.svg");
  // Three temporary files beside the old ones, nothing replaced yet.
  EXPECT_EQ(names().size(), 6u);
  EXPECT_EQ(read(folder_ / "night-001.svg"), "old chart");
  std::vector<std::unique_ptr<ReplacedFile>> others;
  others.push_back(std::make_unique<ReplacedFile>(folder_ / "index.html"));
  others.back()->write("page");
  EXPECT_EQ(replaceAll(completed, others, {}), "");
  EXPECT_EQ(read(folder_ / "night-001.svg"), "<svg>night-001.svg");
  // Replacing the link itself would leave "old end" here and turn night-002.svg into a regular
  // file.
  EXPECT_EQ(read(folder_ / "end.svg"), "<svg>night-002.svg");  // the link followed, kept
  EXPECT_TRUE(fs::is_symlink(folder_ / "night-002.svg"));
  EXPECT_EQ(read(folder_ / "night-003.svg"), "<svg>night-003.svg");
  EXPECT_EQ(read(folder_ / "index.html"), "page");
  EXPECT_EQ(names(), (std::set<std::string>{"end.svg", "index.html", "night-001.svg",
                                            "night-002.svg", "night-003.svg"}));
}

// One target has an old version and one has none, so both ways of giving up are covered for files
// held in the collection.
TEST_F(ReplacedFileTest, CompletedFilesNotCommittedLeaveTheOldTargetsAndNoTemporary) {
  write(folder_ / "night-001.svg", "old chart");
  {
    CompletedFiles completed;
    for (const char* name : {"night-001.svg", "night-002.svg"}) {
      auto file = std::make_unique<ReplacedFile>(folder_ / name);
      file->write("<svg/>");
      ASSERT_TRUE(completed.add(file));
    }
    // Both objects are destroyed at the end of the block, and the files must go with the new owner
    // exactly once. The three names counted below are the old chart and two temporaries, so the
    // move itself neither removed nor committed anything.
    CompletedFiles moved = std::move(completed);  // the files go with the move
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(names().size(), 3u);
  }
  EXPECT_EQ(read(folder_ / "night-001.svg"), "old chart");
  EXPECT_EQ(names(), std::set<std::string>{"night-001.svg"});
}

TEST_F(ReplacedFileTest, CompletedFilesTakeNoFailedFileAndReplaceNoInput) {
  CompletedFiles completed;
  auto failed = std::make_unique<ReplacedFile>(folder_ / "missing" / "night-001.svg");
  // A refused file stays with the caller, unlike an accepted one, so its error can still be read.
  EXPECT_FALSE(completed.add(failed));
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->failed());
  EXPECT_EQ(completed.size(), 0u);

  write(folder_ / "report.txt", "the report");
  auto chart = std::make_unique<ReplacedFile>(folder_ / "night-001.svg");
  auto onInput = std::make_unique<ReplacedFile>(folder_ / "report.txt");
  // The chart is added before the file that falls on an input, and it still must not appear: the
  // inputs are compared with all targets before the first rename.
  ASSERT_TRUE(completed.add(chart));
  ASSERT_TRUE(completed.add(onInput));
  InputFiles inputs;
  inputs.add((folder_ / "report.txt").string());
  EXPECT_EQ(replaceAll(completed, {}, inputs),
            (folder_ / "report.txt").string() + ": that is the input file " +
                (folder_ / "report.txt").string());
  EXPECT_EQ(read(folder_ / "report.txt"), "the report");
  EXPECT_FALSE(fs::exists(folder_ / "night-001.svg"));
}

TEST_F(ReplacedFileTest, CompletedFileWhoseRenameFailsIsTold) {
  const fs::path blocked = folder_ / "night-002.svg";
  fs::create_directories(blocked / "inside");
  {
    CompletedFiles completed;
    // The blocked target stands in the middle, to show what happens on both sides of a failure:
    // renames go in the order of adding and stop at the first that fails.
    for (const fs::path& target : {folder_ / "night-001.svg", blocked, folder_ / "night-003.svg"}) {
      auto file = std::make_unique<ReplacedFile>(target);
      file->write("<svg/>");
      ASSERT_TRUE(completed.add(file));
    }
    // The collection ends with this block, so the check of names() further down also covers the
    // temporary of night-003.svg, which was never renamed.
    const std::string fault = replaceAll(completed, {}, {});
    EXPECT_EQ(fault.rfind(blocked.string() + ": ", 0), 0u) << fault;
    EXPECT_GT(fault.size(), blocked.string().size() + 2);
  }
  // The one before it stays replaced; the one after it was not, and no temporary is left.
  EXPECT_EQ(read(folder_ / "night-001.svg"), "<svg/>");
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(names(), (std::set<std::string>{"night-001.svg", "night-002.svg"}));
}

}  // namespace
}  // namespace meteor_output
