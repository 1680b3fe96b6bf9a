// Outputs onto what is not a regular file: devices and FIFOs are written as they are, links are
// followed and the file at their end replaced; a run ended by a signal leaves no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "common/output/replaced_file.hpp"
#include "common/output/temporary_files.hpp"
#include "common/platform/output_target.hpp"

namespace meteor_output {
namespace {

namespace fs = std::filesystem;

// Drives ReplacedFile, outputTarget and the register of temporary files against real files, links,
// FIFOs and devices. A fixture test works in its own folder, made in SetUp and removed in
// TearDown, and most of them construct a ReplacedFile on a name, write, commit, then read the
// bytes back or list the folder for leftovers. Where a signal or a redirected stdout is needed, a
// forked child does the writing and leaves by _exit or by the signal, while the parent waits for
// it and then checks its status and the files on disk.
class ReplacedStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("meteor_stream_" + std::to_string(::getpid()) + "_" + info->name());
    // Process ids come round again, so a folder left by a run that died could bear the same name;
    // its files would spoil the checks on directory contents.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the stream. On a FIFO that end comes only when the writer has closed,
    // and a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A set makes the comparison independent of the order in which the directory is listed. A
  // temporary file left behind shows up as one name too many.
  std::set<std::string> names(const fs::path& folder) const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
      found.insert(entry.path().filename().string());
    return found;
  }

  fs::path folder_;
};

TEST_F(ReplacedStreamTest, TargetsByKind) {
  write(folder_ / "table.csv", "old");
  // A relative link target is resolved from the link's own folder, so link-to-link.csv leads to
  // link.csv and then to folder_/table.csv, whatever the working directory.
  fs::create_symlink("table.csv", folder_ / "link.csv");
  fs::create_symlink("link.csv", folder_ / "link-to-link.csv");
  fs::create_symlink("new.csv", folder_ / "dangling.csv");
  // Two links naming each other have no end to follow; the name as given is expected back, as a
  // file.
  fs::create_symlink(folder_ / "loop-b", folder_ / "loop-a");
  fs::create_symlink(folder_ / "loop-a", folder_ / "loop-b");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string name;
    platform::OutputKind kind;
    std::string path;
  } const cases[] = {
      {(folder_ / "table.csv").string(), platform::OutputKind::File, (folder_ / "table.csv").string()},
      {(folder_ / "missing.csv").string(), platform::OutputKind::File,
       (folder_ / "missing.csv").string()},
      {(folder_ / "link.csv").string(), platform::OutputKind::File, (folder_ / "table.csv").string()},
      {(folder_ / "link-to-link.csv").string(), platform::OutputKind::File,
       (folder_ / "table.csv").string()},
      {(folder_ / "dangling.csv").string(), platform::OutputKind::File, (folder_ / "new.csv").string()},
      {(folder_ / "loop-a").string(), platform::OutputKind::File, (folder_ / "loop-a").string()},
      {(folder_ / "fifo").string(), platform::OutputKind::Stream, (folder_ / "fifo").string()},
      {"/dev/null", platform::OutputKind::Stream, "/dev/null"},
      {"/dev/stdout", platform::OutputKind::Stream, "/dev/stdout"},
      {"/dev/fd/2", platform::OutputKind::Stream, "/dev/fd/2"},
  };
  for (const Case& c : cases) {
    const platform::OutputTarget target = platform::outputTarget(c.name);
    EXPECT_EQ(target.kind, c.kind) << c.name;
    EXPECT_EQ(target.path, c.path) << c.name;
  }
  // A name that stands for an already open descriptor yields its number; /dev/null is a stream too
  // but has none, hence -1.
  EXPECT_EQ(platform::outputTarget("/dev/stdout").descriptor, 1);
  EXPECT_EQ(platform::outputTarget("/dev/fd/2").descriptor, 2);
  EXPECT_EQ(platform::outputTarget("/dev/null").descriptor, -1);
}

TEST_F(ReplacedStreamTest, LinkIsFollowedAndItsTargetReplacedWhole) {
  fs::create_directories(folder_ / "real");
  // The old text is the longer one so that writing over it in place without truncation would leave
  // its tail and fail the comparison below.
  write(folder_ / "real" / "table.csv", "the old table, longer than the new one\n");
  fs::create_symlink(folder_ / "real" / "table.csv", folder_ / "table.csv");
  ReplacedFile file(folder_ / "table.csv");
  file.write("new\n");
  // The temporary file stands beside the link's end, on its file system.
  EXPECT_EQ(names(folder_ / "real").size(), 2u);
  ASSERT_TRUE(file.commit()) << file.error();
  // A rename onto the name as given would have put a regular file where the link was.
  EXPECT_TRUE(fs::is_symlink(folder_ / "table.csv"));
  EXPECT_EQ(read(folder_ / "real" / "table.csv"), "new\n");
  EXPECT_EQ(names(folder_ / "real"), std::set<std::string>{"table.csv"});
}

TEST_F(ReplacedStreamTest, DanglingLinkGetsItsFile) {
  fs::create_symlink("made.csv", folder_ / "link.csv");
  ReplacedFile file(folder_ / "link.csv");
  file.write("x");
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
  EXPECT_EQ(read(folder_ / "made.csv"), "x");
}

TEST_F(ReplacedStreamTest, DeviceIsWrittenAndStays) {
  struct stat before {};
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  ReplacedFile file("/dev/null");
  ASSERT_FALSE(file.failed()) << file.error();
  // A device has to be taken as a stream: renaming a temporary file onto it would replace the node
  // itself.
  EXPECT_TRUE(file.writesStream());
  file.write("nothing to keep");
  ASSERT_TRUE(file.commit()) << file.error();
  struct stat after {};
  ASSERT_EQ(::stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  // The type and the device number together show that the same device still stands there, not a
  // regular file under its name.
  EXPECT_EQ(after.st_rdev, before.st_rdev);
}

TEST_F(ReplacedStreamTest, FullDeviceTellsAFullDisk) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ReplacedFile file("/dev/full");
  ASSERT_FALSE(file.failed()) << file.error();
  file.write(std::string(100000, 'x'));
  // The write's own outcome is not checked, as the bytes may still be buffered; commit is where
  // the failure must be told at the latest, with the path and the system's reason.
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.error(), std::string("/dev/full: ") + std::strerror(ENOSPC));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(ReplacedStreamTest, FifoIsWrittenForItsReader) {
  const fs::path fifo = folder_ / "table.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // The reader needs its own thread because opening a FIFO for writing blocks until someone opens
  // it for reading, and the reader's open likewise waits for the writer.
  std::thread reader([&] { received = read(fifo); });
  {
    ReplacedFile file(fifo);  // opens once the reader has
    file.write("night,meteor\n");
    ASSERT_TRUE(file.commit()) << file.error();
  }
  // The reader ends only once the writing end is closed, which the block above ensures. The join
  // also has to come before `received` is looked at, since the thread fills it by reference.
  reader.join();
  EXPECT_EQ(received, "night,meteor\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(names(folder_), std::set<std::string>{"table.fifo"});
}

TEST_F(ReplacedStreamTest, StdoutWrittenInPlaceOfTheShell) {
  // `--csv /dev/stdout > out.csv`: the bytes land at the end of the file the shell opened, which
  // is not replaced behind its back.
  const fs::path out = folder_ / "out.csv";
  // The redirection is done in a child so that the test program keeps its own stdout.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::write(STDOUT_FILENO, "console line\n", 13);
    // The bytes must go through the shared descriptor and its offset: the console line fills bytes
    // 0 to 12, the csv line starts at 13 and "after" at 22. An independent open starting at offset
    // 0 would overwrite the console line.
    ReplacedFile file("/dev/stdout");
    file.write("csv line\n");
    // Commit has to hand over everything buffered, or "after" would land before the csv line.
    const bool committed = file.commit();
    ::write(STDOUT_FILENO, "after\n", 6);  // the console goes on after the file's bytes
    ::_exit(committed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(out), "console line\ncsv line\nafter\n");
}

// The child writes files as a run does and is then ended by `signal`: no temporary file may
// stay, and the old target must stand unchanged.
void expectSignalLeavesNoTemporary(const fs::path& folder, int signal) {
  // The stream is a temporary, closed at the end of this statement, so the old page is on disk
  // before the fork. Rewriting it also gives each signal the same start.
  std::ofstream(folder / "index.html", std::ios::binary) << "old page";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplacedFile page(folder / "index.html");
    ReplacedFile chart(folder / "night-001.svg");
    page.write("new page, half written");
    chart.write("<svg>");
    // Completing does not rename: night-001.svg must be missing from the folder afterwards, just
    // as its temporary file must.
    chart.complete();  // one completed, one still open
    ::raise(signal);
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The clean-up has to end in death by the same signal, so that a waiting shell sees an
  // interrupted run; an ordinary exit would fail here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run should end as the signal ends it";
  EXPECT_EQ(WTERMSIG(status), signal);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename());
  EXPECT_EQ(left, std::set<std::string>{"index.html"}) << "signal " << signal;
  std::ifstream in(folder / "index.html", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old page");
}

TEST_F(ReplacedStreamTest, EndingSignalsRemoveTheTemporaryFiles) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // A failed ASSERT inside the helper returns from the helper only, so the remaining signals are
    // still tried; the trace names the one at fault.
    expectSignalLeavesNoTemporary(folder_, signal);
  }
}

TEST_F(ReplacedStreamTest, IgnoredSignalStaysIgnored) {
  // Under nohup SIGHUP is ignored: the run must go on.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    // The signal is ignored before the first ReplacedFile exists, so setting up the clean-up must
    // leave that disposition alone. Otherwise the raise below would end the child and WIFEXITED
    // would be false.
    ReplacedFile page(folder_ / "index.html");
    ::raise(SIGHUP);
    page.write("page");
    ::_exit(page.commit() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(folder_ / "index.html"), "page");
}

TEST_F(ReplacedStreamTest, SignalDuringTheCommitsWaitsUntilAllAreRenamed) {
  std::ofstream(folder_ / "a.svg") << "old a";
  std::ofstream(folder_ / "b.svg") << "old b";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<std::unique_ptr<ReplacedFile>> files;
    files.push_back(std::make_unique<ReplacedFile>(folder_ / "a.svg"));
    files.push_back(std::make_unique<ReplacedFile>(folder_ / "b.svg"));
    for (const auto& file : files) file->write("new");
    {
      // Holds the ending signals from before the raise to the end of the block. Its destructor
      // lets the pending SIGTERM through, after both renames.
      EndingSignalsHeld held;
      ::raise(SIGTERM);  // waits while the commits run
      for (const auto& file : files) file->commit();
    }
    ::_exit(0);  // not reached: the signal ends the run once it is let through
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Shows that the signal was delayed and not lost; the contents below then rule out a mix of a
  // new a.svg and an old b.svg.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read(folder_ / "a.svg"), "new");
  EXPECT_EQ(read(folder_ / "b.svg"), "new");
  EXPECT_EQ(names(folder_), (std::set<std::string>{"a.svg", "b.svg"}));
}

TEST(TemporaryFiles, ManySlotsComeAndGo) {
  // More files than one block holds, registered and forgotten out of order.
  std::vector<TemporarySlot*> slots;
  for (int i = 0; i < 700; ++i) {
    slots.push_back(registerTemporary("/nonexistent/t" + std::to_string(i), -1));
    ASSERT_NE(slots.back(), nullptr);
  }
  // Frees the 350 slots of even index and leaves the 350 odd ones registered, so free and used
  // slots alternate.
  for (std::size_t i = 0; i < slots.size(); i += 2) forgetTemporary(slots[i]);
  std::set<TemporarySlot*> distinct(slots.begin(), slots.end());
  // All 700 were registered at once, so no slot may have been handed out twice.
  EXPECT_EQ(distinct.size(), slots.size());
  TemporarySlot* reused = registerTemporary("/nonexistent/again", -1);
  // A freed slot is taken again before new ones are made, and the search finds the first one.
  EXPECT_EQ(reused, slots[0]);
  forgetTemporary(reused);
  for (std::size_t i = 1; i < slots.size(); i += 2) forgetTemporary(slots[i]);
  // Null is accepted and does nothing.
  forgetTemporary(nullptr);
}

}  // namespace
}  // namespace meteor_output
