// Binding units, the console, stop words and fatal faults, watched from outside a real process:
// the unit driver runs a scripted sequence of record layer calls in a fresh folder, with the
// given arguments and typed console input; its console, error stream, exit status and files
// are compared byte for byte.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/record_io/scratch_files.hpp"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

#ifdef RECORD_IO_UNIT_DRIVER
// The path is used after the child has changed its folder, so it has to be absolute. In the other
// branch METEOR_BINARY_DIR must be a string literal, as it is joined to the literal next to it.
const char* const driverPath = RECORD_IO_UNIT_DRIVER;
#else
const char* const driverPath = METEOR_BINARY_DIR "/tests/record_io/record_io_unit_driver";
#endif

// The status is the exit status, or 128 plus the signal number when a signal ended the driver. The
// console stays empty when stdout was sent elsewhere. The folder is left in place, so tests can
// look at links and permissions through work.
struct DriverRun {
  int status = -1;
  std::string console;
  std::string errors;
  Files files;  // every file of the folder afterwards
  fs::path work;
};

// Makes what `before` cannot hold (links, FIFOs) in the new folder before the driver starts.
using Preparation = std::function<void(const fs::path& work)>;

Files filesBelow(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // The test follows symbolic links, and fs::relative resolves them too. A link.txt leading to
    // data/real.txt is therefore entered under "data/real.txt", the same key as the file itself,
    // and adds no entry of its own.
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).generic_string()] = record_io_test::readBytes(entry.path());
  }
  return files;
}

// Runs the driver in a new folder holding `before`; stdout goes to `consoleTarget` when given.
DriverRun runDriver(const std::vector<std::string>& args, const std::string& script,
              const std::string& typed, const Files& before = {}, const char* consoleTarget = nullptr,
              const Preparation& prepare = {}) {
  static int runNumber = 0;
  const fs::path scratch = record_io_test::scratchFolder() / ("run" + std::to_string(++runNumber));
  // The streams are kept beside this folder, not in it, so the list of files made afterwards holds
  // nothing but what the driver worked on.
  const fs::path work = scratch / "work";
  fs::create_directories(work);
  for (const auto& [name, bytes] : before) record_io_test::writeBytes((work / name).string(), bytes);
  // Comes after the files of `before` are written, so that it can link to them or change their
  // permissions.
  if (prepare) prepare(work);
  const std::string stdinPath = (scratch / "stdin").string();
  const std::string stdoutPath = (scratch / "stdout").string();
  const std::string stderrPath = (scratch / "stderr").string();
  record_io_test::writeBytes(stdinPath, typed);

  // The child leaves through _exit, which runs none of the test program's exit handlers and does
  // not flush its copied output buffers a second time. Status 126 means the setup failed, 127 that
  // the driver could not be started.
  const pid_t child = fork();
  if (child == 0) {
    // The folder changes before the streams are opened, so their paths must not be relative to the
    // old one.
    if (chdir(work.c_str()) != 0) _exit(126);
    const int in = open(stdinPath.c_str(), O_RDONLY);
    // A given target is opened without O_CREAT: it has to exist already, as a device does.
    const int out = consoleTarget != nullptr ? open(consoleTarget, O_WRONLY)
                                             : open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Set in the child alone, so one run's script never reaches the test process or a later run.
    setenv("RECORD_IO_SCRIPT", script.c_str(), 1);
    // execv wants pointers to non-const char but does not change the strings, which makes the
    // casts harmless. The strings belong to args and outlive the call.
    std::vector<char*> argv{const_cast<char*>(driverPath)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(driverPath, argv.data());
    _exit(127);
  }
  int status = 0;
  // The driver must have ended before its streams and files are read, or they could still be
  // incomplete.
  waitpid(child, &status, 0);
  DriverRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (consoleTarget == nullptr) run.console = record_io_test::readBytes(stdoutPath);
  run.errors = record_io_test::readBytes(stderrPath);
  run.files = filesBelow(work);
  run.work = work;
  return run;
}

// The prompt "UNIT 13? " follows this line without a line end. Typed input comes from a file and
// is not echoed, so the line feed after the prompt in the expected texts is written by the driver
// itself.
const std::string question = "File name missing or blank - please enter file name\n";

// `files` is compared with the whole folder, so an input given in `before` has to be listed there
// again, unchanged.
struct ProcessCase {
  const char* name;
  std::vector<std::string> args;
  std::string script;
  std::string typed;
  Files before;
  std::string console;
  std::string errors;
  int status;
  Files files;
};

// Runs every case through the driver and compares all it produced.
template <std::size_t N>
void expectRuns(const ProcessCase (&cases)[N]) {
  for (const ProcessCase& c : cases) {
    const DriverRun run = runDriver(c.args, c.script, c.typed, c.before);
    EXPECT_EQ(run.console, c.console) << c.name;
    EXPECT_EQ(run.errors, c.errors) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.files, c.files) << c.name;
  }
}

TEST(UnitDriver, BindingPromptingAndStopWords) {
  // Steps of a script are divided by semicolons. One blank ends the command word, so the second
  // blank in "message  Start" belongs to the text and is printed. In the case of the long names
  // the first has 78 letters, two blanks and "tail": a cut at 80 columns would lose the tail. A
  // missing input gives a Fault and the run goes on to its stop word, unlike the failed outputs in
  // the next test.
  const ProcessCase cases[] = {
      {"two arguments, then a third unit asks",
       {"a.txt", "b.txt"}, "write 11 one;write 12 two;write 13 three;stop Fin", "c.txt\n", {},
       question + "UNIT 13? \nFin\n", "", 0,
       {{"a.txt", "one\r\n"}, {"b.txt", "two\r\n"}, {"c.txt", "three\r\n"}}},
      {"arguments go to units in the order of first use",
       {"a.txt", "b.txt"}, "write 12 first;write 11 second;stop Fin", "", {},
       "Fin\n", "", 0, {{"a.txt", "first\r\n"}, {"b.txt", "second\r\n"}}},
      {"a unit never used takes no argument and makes no file",
       {"a.txt", "b.txt"}, "write 11 x;stop Fin", "", {},
       "Fin\n", "", 0, {{"a.txt", "x\r\n"}}},
      {"a blank argument asks, the answer trimmed",
       {"   "}, "message  Start;write 11 x;stop OK", "  out.txt  \n", {},
       " Start\n" + question + "UNIT 11? \nOK\n", "", 0, {{"out.txt", "x\r\n"}}},
      {"empty answers ask again",
       {}, "write 10 x;stop OK", "\n   \nout.txt\n", {},
       question + "UNIT 10? \n" + question + "UNIT 10? \n" + question + "UNIT 10? \nOK\n", "", 0,
       {{"out.txt", "x\r\n"}}},
      {"arguments and answers are taken whole, however long",
       {std::string(78, 'n') + "  tail"}, "write 11 x;write 12 y;stop Fin",
       " " + std::string(85, 'm') + "\n", {},
       question + "UNIT 12? \nFin\n", "", 0,
       {{std::string(78, 'n') + "  tail", "x\r\n"}, {std::string(85, 'm'), "y\r\n"}}},
      {"an existing longer file is replaced",
       {"out.txt"}, "write 11 new;stop Fin", "", {{"out.txt", std::string(500, 'o') + "\r\n"}},
       "Fin\n", "", 0, {{"out.txt", "new\r\n"}}},
      {"a file read by a unit",
       {"in.txt"}, "read 10;read 10;read 10;stop Fin", "", {{"in.txt", "first\r\nsecond"}},
       "read 10: Done [first               ]\nread 10: Done [second              ]\n"
       "read 10: EndOfFile [                    ]\nFin\n",
       "", 0, {{"in.txt", "first\r\nsecond"}}},
      {"a missing input file makes the read a fault, told at once on the error stream",
       {"missing.txt"}, "read 10;read 10;stop Err", "", {},
       "read 10: Fault [                    ]\nread 10: Fault [                    ]\nErr\n",
       "record_io_unit_driver: cannot open unit 10 (file \"missing.txt\") for reading: No such file "
       "or directory\n", 0, {}},
      {"a file name typed for a read",
       {}, "message  Hi;read 10;stop Fin", "in.txt\n", {{"in.txt", "data\n"}},
       " Hi\n" + question + "UNIT 10? \nread 10: Done [data                ]\nFin\n", "", 0,
       {{"in.txt", "data\n"}}},
      {"console records, labels and messages",
       {}, "message  Inicializace dat roju;label 2023-08-12  Perseids;message  Konec;stop Fin", "", {},
       " Inicializace dat roju\n2023-08-12  Perseids\n Konec\nFin\n", "", 0, {}},
      {"a prompt keeps the cursor across the read; the next record ends its line",
       {}, "prompt  Sloupce? ;values 0 2;message  Hotovo;stop OK", "3, 5\n", {},
       "Sloupce? \nvalues 0: Done 3 5\n Hotovo\nOK\n", "", 0, {}},
      {"the line is ended before the console is read",
       {}, "message  Zadej;values 0 2;stop OK", "3\n5\n", {},
       " Zadej\nvalues 0: Done 3 5\nOK\n", "", 0, {}},
      {"a prompt followed by another record",
       {}, "prompt  A? ;message  B;stop OK", "", {}, "A? \n B\nOK\n", "", 0, {}},
      {"an empty console record",
       {}, "label ;message  x;stop OK", "", {}, "\n x\nOK\n", "", 0, {}},
      {"a stop word right at the start",
       {}, "stop Err Init", "", {}, "Err Init\n", "", 0, {}},
      {"returning without a stop word still completes the files",
       {"out.txt"}, "write 11 abc;message  bye;return", "", {}, " bye", "", 0, {{"out.txt", "abc\r\n"}}},
      {"free-form values from a file", {"v.txt"}, "values 10 3;values 10 1;stop Fin", "",
       {{"v.txt", "3,,7\n9\n"}},
       "values 10: Done 3 -1 7\nvalues 10: Done 9\nFin\n", "", 0, {{"v.txt", "3,,7\n9\n"}}},
  };
  expectRuns(cases);
}

TEST(UnitDriver, FatalFaultsEndTheRunWithStatusOne) {
  const std::string program = "record_io_unit_driver: ";
  // In these cases the stop word is not printed and no output reaches its final name, not even
  // that of a unit written without trouble before the fault: out.txt still holds "old". Bad
  // numbers typed at the console end the run, while the same text in a file is a Fault the program
  // can handle. "out.txt" and "./out.txt" count as one file although the first has not been put in
  // place yet.
  const ProcessCase cases[] = {
      {"output file in a missing folder",
       {"nodir/out.txt"}, "message  Hi;write 11 x;stop Fin", "", {},
       " Hi\n", program + "cannot open unit 11 (file \"nodir/out.txt\") for writing: No such file or directory\n",
       1, {}},
      {"a failed run puts none of its files in place",
       {"a.txt", "nodir/b.txt"}, "write 11 keep;write 12 x;stop Fin", "", {},
       "", program + "cannot open unit 12 (file \"nodir/b.txt\") for writing: No such file or directory\n",
       1, {}},
      {"an earlier file stays whole when the run fails after writing it",
       {"out.txt", "nodir/b.txt"}, "write 11 new;write 12 y;stop Fin", "", {{"out.txt", "old\r\n"}},
       "", program + "cannot open unit 12 (file \"nodir/b.txt\") for writing: No such file or directory\n",
       1, {{"out.txt", "old\r\n"}}},
      {"an output named as the input is refused, the input untouched",
       {"in.txt"}, "read 10;write 11 x;stop Fin", "in.txt\n", {{"in.txt", "data\n"}},
       "read 10: Done [data                ]\n" + question + "UNIT 11? \n",
       program + "cannot open unit 11 (file \"in.txt\") for writing: it is the file \"in.txt\", "
       "which this run reads\n", 1, {{"in.txt", "data\n"}}},
      {"two outputs onto one file are refused",
       {"out.txt", "./out.txt"}, "write 11 x;write 12 y;stop Fin", "", {},
       "", program + "cannot open unit 12 (file \"./out.txt\") for writing: it is the file \"out.txt\" "
       "of unit 11, which this run writes\n", 1, {}},
      {"output to a full device",
       {"/dev/full"}, "write 11 x;stop Fin", "", {},
       "", program + "cannot write unit 11 (file \"/dev/full\"): No space left on device\n", 1, {}},
      {"output to a full device found at the end of a run without a stop word",
       {"/dev/full"}, "write 11 x;return", "", {},
       "", program + "cannot write unit 11 (file \"/dev/full\"): No space left on device\n", 1, {}},
      {"console input ends during the file name question",
       {}, "message  Hi;write 11 x;stop Fin", "", {},
       " Hi\n" + question + "UNIT 11? \n",
       program + "cannot read the file name of unit 11 from the console: end of input\n", 1, {}},
      {"console input ends after empty answers",
       {}, "write 11 x;stop Fin", "\n", {},
       question + "UNIT 11? \n" + question + "UNIT 11? \n",
       program + "cannot read the file name of unit 11 from the console: end of input\n", 1, {}},
      {"letters typed for numbers",
       {}, "prompt  Sloupce? ;values 0 2;stop OK", "a b\n", {},
       "Sloupce? \n", program + "cannot read numbers from the console: \"a\" is not an integer\n", 1, {}},
      {"a real typed for an integer",
       {}, "values 0 2;stop OK", "1 2.5\n", {},
       "", program + "cannot read numbers from the console: \"2.5\" is not an integer\n", 1, {}},
      {"console input ends before all numbers",
       {}, "prompt  Sloupce? ;values 0 2;stop OK", "7\n", {},
       "Sloupce? \n", program + "cannot read numbers from the console: end of input\n", 1, {}},
  };
  expectRuns(cases);
}

TEST(UnitDriver, AFullConsoleIsAFatalFault) {
  // Unlike a fault in opening or writing a unit, a failing console does not keep the finished file
  // back: the status is 1, but out.txt is in place.
  const DriverRun run = runDriver({"out.txt"}, "write 11 kept;message  Hi;stop Fin", "", {}, "/dev/full");
  EXPECT_EQ(run.errors, "record_io_unit_driver: cannot write the console: No space left on device\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.files, (Files{{"out.txt", "kept\r\n"}}));
}

TEST(UnitDriver, AFailedStopWordEndsWithStatusOneAndItsFilesInPlace) {
  // The command "fail" prints its word and completes the files as "stop" does; just the status
  // differs. So status 1 alone does not tell that the files are missing.
  const DriverRun failed = runDriver({"out.txt"}, "write 11 x;fail Err", "");
  EXPECT_EQ(failed.console, "Err\n");
  EXPECT_EQ(failed.errors, "");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.files, (Files{{"out.txt", "x\r\n"}}));
  const DriverRun complete = runDriver({"out.txt"}, "write 11 x;stop Fin", "");
  EXPECT_EQ(complete.status, 0);
}

TEST(UnitDriver, AnOutputThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  const DriverRun run = runDriver({"link.txt"}, "write 11 new;stop Fin", "", {}, nullptr,
                                  [](const fs::path& work) {
                                    fs::create_directories(work / "data");
                                    record_io_test::writeBytes((work / "data/real.txt").string(),
                                                               std::string(300, 'o') + "\r\n");
                                    // The target is relative and is looked up from the folder of
                                    // the link, not from the current one.
                                    fs::create_symlink("data/real.txt", work / "link.txt");
                                  });
  EXPECT_EQ(run.status, 0) << run.errors;
  // An output renamed onto the link itself would turn link.txt into a plain file. The check has to
  // stop the test here, as read_symlink throws for anything that is not a link.
  ASSERT_TRUE(fs::is_symlink(run.work / "link.txt"));
  EXPECT_EQ(fs::read_symlink(run.work / "link.txt"), fs::path("data/real.txt"));
  // The file the link leads to is replaced; nothing else is left behind (links are not listed).
  EXPECT_EQ(run.files, (Files{{"data/real.txt", "new\r\n"}}));
}

TEST(UnitDriver, AnOutputThroughADanglingLinkMakesTheFileAtItsEnd) {
  const DriverRun run = runDriver({"link.txt"}, "write 11 new;stop Fin", "", {}, nullptr,
                                  [](const fs::path& work) {
                                    // The link may be made before its target exists. The driver
                                    // then has to create made.txt and leave the link as it is.
                                    fs::create_symlink("made.txt", work / "link.txt");
                                  });
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::is_symlink(run.work / "link.txt"));
  EXPECT_EQ(run.files, (Files{{"made.txt", "new\r\n"}}));
}

TEST(UnitDriver, AnOutputOntoTheInputByALinkIsRefused) {
  struct LinkCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*make)(const fs::path& from, const fs::path& to);
  };
  const LinkCase cases[] = {
      {"symbolic link", [](const fs::path& from, const fs::path& to) { fs::create_symlink(from.filename(), to); }},
      {"hard link", [](const fs::path& from, const fs::path& to) { fs::create_hard_link(from, to); }},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Unit 10 is used first and takes in.txt, so alias.txt goes to unit 11. A hard link shows no
    // relation in its path, so the two names can be matched only by the file behind them.
    const DriverRun run = runDriver({"in.txt", "alias.txt"}, "read 10;write 11 x;stop Fin", "",
                                    {{"in.txt", "data\n"}}, nullptr, [&c](const fs::path& work) {
                                      c.make(work / "in.txt", work / "alias.txt");
                                    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "record_io_unit_driver: cannot open unit 11 (file \"alias.txt\") for writing: "
                          "it is the file \"in.txt\", which this run reads\n");
    // Read through the link as well as by its own name: opening for writing must not have emptied
    // the file before the refusal.
    EXPECT_EQ(record_io_test::readBytes((run.work / "alias.txt").string()), "data\n");
    EXPECT_EQ(record_io_test::readBytes((run.work / "in.txt").string()), "data\n");
  }
}

TEST(UnitDriver, AnExistingDeviceOrFifoIsWrittenDirectly) {
  const DriverRun device = runDriver({"/dev/null"}, "write 11 x;stop Fin", "");
  EXPECT_EQ(device.status, 0) << device.errors;
  // Putting a finished file in place of the name would have replaced the device by a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // The FIFO is open for reading here first, so that opening it for writing does not wait.
  const fs::path scratch = record_io_test::scratchFolder() / "fifo";
  fs::create_directories(scratch);
  const fs::path fifo = scratch / "pipe";
  // mkfifo fails when the name exists, so one left by an earlier run is removed first.
  fs::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const DriverRun run = runDriver({fifo.string()}, "write 11 through;write 11 the pipe;stop Fin", "");
  EXPECT_EQ(run.status, 0) << run.errors;
  char got[64] = {};
  // The driver has ended by now, and the bytes wait in the pipe because this end stayed open. The
  // two records are 9 and 10 bytes, so a single read into 64 bytes gets both.
  const ssize_t length = read(reader, got, sizeof got);
  close(reader);
  // A failed read returns -1; it is turned into an empty string so that the comparison fails
  // instead of the cast producing a huge length.
  EXPECT_EQ(std::string(got, length > 0 ? static_cast<std::size_t>(length) : 0),
            "through\r\nthe pipe\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  // The FIFO is the sole entry of its folder, so no temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 1);
  fs::remove(fifo);
}

// The driver writes unit 11, then waits for console input that never comes; the signal ends it.
TEST(UnitDriver, AProgramEndedBySignalLeavesNoTemporaryFileAndTheEarlierFileWhole) {
  for (const int number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(number);
    const fs::path work = record_io_test::scratchFolder() / ("signal" + std::to_string(number));
    // The folder is named after the signal, not after a running number, so what an earlier run
    // left there has to go first.
    fs::remove_all(work);
    fs::create_directories(work);
    record_io_test::writeBytes((work / "out.txt").string(), "old\r\n");
    // The write end stays open in the test process, so the driver's read of the console waits
    // instead of seeing the end of the input.
    int console[2];
    ASSERT_EQ(pipe(console), 0);
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(work.c_str()) != 0) _exit(126);
      dup2(console[0], 0);
      close(console[1]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      setenv("RECORD_IO_SCRIPT", "write 11 new;values 0 1;stop Fin", 1);
      // The list of execl ends in a null pointer, and the cast gives it the pointer type that a
      // variable argument list needs.
      execl(driverPath, driverPath, "out.txt", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(console[0]);
    // Until the temporary file stands beside out.txt.
    bool writing = false;
    // Waits up to 500 times 10 ms, about five seconds. A signal sent before the temporary file
    // exists would prove nothing about its removal.
    for (int wait = 0; wait < 500 && !writing; ++wait) {
      for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().filename().string().starts_with("out.txt.tmp-")) writing = true;
      if (!writing) usleep(10000);
    }
    EXPECT_TRUE(writing);
    kill(child, number);
    int status = 0;
    waitpid(child, &status, 0);
    // Closed after the child is gone; earlier it would give the driver an end of input, and it
    // could end by that fault instead of the signal.
    close(console[1]);
    // The driver must die of the signal itself, not turn it into an ordinary exit status, so that
    // whoever started it can see the cause.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number);
    EXPECT_EQ(filesBelow(work), (Files{{"out.txt", "old\r\n"}}));
  }
}

TEST(UnitDriver, AReplacedFileKeepsItsPermissions) {
  const DriverRun run = runDriver({"out.txt"}, "write 11 new;stop Fin", "", {{"out.txt", "old\r\n"}},
                                  nullptr, [](const fs::path& work) {
                                    // 0640 differs from the 0644 a new file usually gets, so
                                    // finding it afterwards shows that the mode was carried over
                                    // from the old file.
                                    fs::permissions(work / "out.txt", fs::perms(0640));
                                  });
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.files, (Files{{"out.txt", "new\r\n"}}));
  EXPECT_EQ(fs::status(run.work / "out.txt").permissions(), fs::perms(0640));
}

}  // namespace
