// UnitTable: units bound to files or the console, the console line rules, stop words and
// fatal faults.  The one piece of mutable state of the record layer.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/platform/console.hpp"
#include "common/platform/file_identity.hpp"
#include "common/platform/files.hpp"
#include "common/platform/interrupt.hpp"
#include "common/platform/output_place.hpp"
#include "common/platform/output_target.hpp"
#include "common/platform/paths.hpp"
#include "common/platform/program.hpp"
#include "common/record_io/channels.hpp"
#include "common/record_io/limits.hpp"
#include "common/record_io/record_io.hpp"
#include "common/record_io/record_io_testing.hpp"
#include "common/record_io/records.hpp"
#include "common/record_io/values.hpp"

namespace record_io {
namespace {

enum class Use : std::uint8_t { Unbound, Reading, Writing, Failed };

// A unit being written goes to a temporary file beside its target, renamed onto the target when
// the run ends with a stop word, so that an earlier file is replaced whole or not at all; a
// device or a FIFO is written directly (temporary empty).
struct Unit {
  Use use = Use::Unbound;
  std::string name;       // as given or typed, without leading and trailing blanks
  std::string target;     // the file written: the name, or the end of its symbolic links
  std::string temporary;  // the file being written under its temporary name, or empty
  std::string place;      // the target as an absolute path, for telling two outputs apart
  channels::InputChannel input;
  channels::OutputChannel output;
  bool firstRecordSent = false;  // the first record written has gone to the file
  bool completed = false;        // written and closed, not yet renamed onto its target
};

// A file the run has read: no output may replace it.
struct FileRead {
  platform::FileIdentity identity;
  std::string name;
};

bool sameFile(const std::optional<platform::FileIdentity>& a, const platform::FileIdentity& b) {
  return a.has_value() && *a == b;
}

// The console: what is typed comes from the standard input, line by line (a last line without
// a line feed counts), and its input ends where the standard input ends; what is shown goes to
// the standard output, with "\n" line ends.  A line is open when something was shown on it and
// no line end has followed.  After a prompt the cursor stays behind it, also while the answer
// is read.
struct Console {
  channels::InputChannel input;
  channels::OutputChannel output;
  bool attached = false;
  bool lineOpen = false;
  bool afterPrompt = false;
};

struct UnitTable {
  std::array<Unit, maxUnit + 1> units;
  std::array<FileRead, maxFilesRead> filesRead;
  std::size_t filesReadCount = 0;
  Console console;
  platform::ConsoleOutput errorStream;
  bool errorStreamAttached = false;
  int argumentCount = 0;
  char** arguments = nullptr;
  int argumentCounter = 1;
  std::string_view programName = "meteor";
  std::string record;  // the output record being built; keeps its size between records
  bool finishing = false;
  RunEndHandler runEndHandler = nullptr;  // a testing hook; none in the programs
};

void finishAtExit();

UnitTable& unitTable() {
  static UnitTable table;
  static const bool registered = (std::atexit(finishAtExit), true);
  (void)registered;
  return table;
}

// The last step of every run: a testing handler may take the control back; otherwise the
// process ends, after a stop word through the normal exit, after a fatal fault at once.  A
// console window opened for the program alone (a double-click on Windows) is held open first.
[[noreturn]] void endRun(int status, bool byStopWord) {
  if (const RunEndHandler handler = unitTable().runEndHandler; handler != nullptr) handler(status);
  platform::holdOwnConsoleWindow();
  if (byStopWord) std::exit(status);
  ::_exit(status);
}

// Shows bytes on the standard error stream (a Windows console as its letters).
void showOnErrorStream(std::string_view bytes) {
  UnitTable& table = unitTable();
  if (!table.errorStreamAttached) {
    table.errorStream.attach(STDERR_FILENO);
    table.errorStreamAttached = true;
  }
  while (!bytes.empty()) {
    const long written = table.errorStream.write(bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nothing more can be told
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// "<program>: <what>" and a line end on the standard error stream.
void tellErrorStream(std::string_view what) {
  const UnitTable& table = unitTable();
  std::string line(table.programName);
  line += ": ";
  line += what;
  line += '\n';
  showOnErrorStream(line);
}

std::string quotedName(std::string_view name) {
  std::string text = "\"";
  text += name;
  text += '"';
  return text;
}

// --- Fatal faults ----------------------------------------------------------------------------

// Completes and closes every file as far as it goes, ignoring further faults.
void closeEverythingQuietly(UnitTable& table) {
  table.finishing = true;
  for (Unit& unit : table.units) {
    if (unit.use == Use::Writing) {
      // A file under its temporary name goes, and the earlier file stays whole; a device or a
      // FIFO takes what there is.
      if (!unit.completed) {
        if (!unit.temporary.empty() || unit.output.flush() != 0) unit.output.discard();
        ::close(unit.output.fd());
        unit.output.detach();
      }
      if (!unit.temporary.empty()) platform::removeFile(unit.temporary.c_str());
      unit.temporary.clear();
      unit.completed = false;
    } else if (unit.use == Use::Reading) {
      ::close(unit.input.fd());
      unit.input.detach();
    }
    unit.use = Use::Unbound;
  }
  if (table.console.attached && table.console.output.flush() != 0) table.console.output.discard();
}

// One line on the standard error stream: "<program>: <what>", then every file is closed and
// the run ends with exit status 1.
[[noreturn]] void failRun(const char* what) {
  UnitTable& table = unitTable();
  // What the console was shown so far comes before the message, its open line ended: the run
  // is over, so the line is complete.  A console that cannot be written is left as it is.
  Console& con = table.console;
  if (con.attached) {
    if (con.lineOpen && con.output.write("\n") == 0) con.lineOpen = false;
    if (con.output.flush() != 0) con.output.discard();
  }
  tellErrorStream(what);
  closeEverythingQuietly(table);
  std::fflush(nullptr);
  endRun(1, false);
}

// "cannot write unit 11 (file "out.txt"): No space left on device"
std::string unitFault(const char* operation, int unitNumber, const Unit& unit,
                      std::string_view cause, const char* purpose = "") {
  std::string what = "cannot ";
  what += operation;
  what += " unit " + std::to_string(unitNumber) + " (file " + quotedName(unit.name) + ")";
  what += purpose;
  what += ": ";
  what += cause;
  return what;
}

[[noreturn]] void failOnUnit(const char* operation, int unitNumber, const Unit& unit,
                             std::string_view cause, const char* purpose = "") {
  failRun(unitFault(operation, unitNumber, unit, cause, purpose).c_str());
}

[[noreturn]] void failOnConsole(const char* operation, const char* cause) {
  char what[400];
  std::snprintf(what, sizeof what, "cannot %s the console: %s", operation, cause);
  failRun(what);
}

// A call that cannot be meant: reported, then abort.
[[noreturn]] void misuse(const char* problem, int unitNumber) {
  std::fprintf(stderr, "record layer used wrongly on unit %d: %s\n", unitNumber, problem);
  std::abort();
}

// --- Console ---------------------------------------------------------------------------------

Console& console() {
  Console& console = unitTable().console;
  if (!console.attached) {
    console.input.attach(STDIN_FILENO);
    console.output.attach(STDOUT_FILENO);
    console.attached = true;
  }
  return console;
}

void showOnConsole(std::string_view bytes) {
  if (const int error = console().output.write(bytes); error != 0)
    failOnConsole("write", std::strerror(error));
}

void flushConsole() {
  if (const int error = console().output.flush(); error != 0)
    failOnConsole("write", std::strerror(error));
}

void endConsoleLine() {
  Console& con = console();
  if (con.lineOpen) showOnConsole("\n");
  con.lineOpen = false;
  con.afterPrompt = false;
}

// One console record: a line of its own, its first character not shown.
void showConsoleRecord(std::string_view record, bool lineEnd) {
  endConsoleLine();
  if (!record.empty()) showOnConsole(record.substr(1));
  Console& con = console();
  con.lineOpen = true;
  con.afterPrompt = !lineEnd;
}

// Before the console is read: the open line is ended, except right after a prompt, whose
// cursor stays behind it while the answer is typed.  Reading shows nothing, so the prompt's line
// is still the open one afterwards: the next console record, the next file-name question or the
// stop word ends it.
void prepareConsoleRead() {
  Console& con = console();
  if (con.lineOpen && !con.afterPrompt) {
    showOnConsole("\n");
    con.lineOpen = false;
  }
  flushConsole();
}

class ConsoleLines final : public records::LineSource {
 public:
  ReadResult nextLine(std::string_view& line) override {
    return console().input.nextLine(line);
  }
};

class ConsoleSink final : public records::RecordSink {
 public:
  void endRecord(std::string_view record, bool lineEnd) override { showConsoleRecord(record, lineEnd); }
};

// --- Binding ---------------------------------------------------------------------------------

std::string_view trimmed(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The name without leading and trailing blanks, whole, however long.  A typed name within
// double quotes is taken without them where a file name cannot hold them (Windows).
void setName(Unit& unit, std::string_view name, bool typed = false) {
  name = trimmed(name);
  if (typed) name = trimmed(platform::withoutQuotes(name));
  unit.name.assign(name);
}

// Takes the unit's file name from the next command-line argument, asking at the console while
// the name is missing or blank.
void takeFileName(int unitNumber, Unit& unit) {
  UnitTable& table = unitTable();
  if (table.argumentCounter < table.argumentCount) {
    setName(unit, table.arguments[table.argumentCounter]);
    ++table.argumentCounter;
  } else {
    unit.name.clear();
  }
  while (unit.name.empty()) {
    endConsoleLine();
    char question[96];
    const int length = std::snprintf(question, sizeof question,
                                     "File name missing or blank - please enter file name\n"
                                     "UNIT %d? ",
                                     unitNumber);
    showOnConsole(std::string_view(question, static_cast<std::size_t>(length)));
    // The cursor stays behind "? " while the name is typed, and that line stays open.
    Console& con = console();
    con.lineOpen = true;
    con.afterPrompt = true;
    flushConsole();
    std::string_view answer;
    const ReadResult got = con.input.nextLine(answer);
    if (got != ReadResult::Done) {
      char operation[64];
      std::snprintf(operation, sizeof operation, "read the file name of unit %d from", unitNumber);
      failOnConsole(operation, got == ReadResult::EndOfFile ? "end of input" : std::strerror(errno));
    }
    setName(unit, answer, true);
  }
}

Unit& unitAt(int unitNumber) {
  if (unitNumber <= consoleUnit || unitNumber > maxUnit) misuse("no such unit", unitNumber);
  return unitTable().units[static_cast<std::size_t>(unitNumber)];
}

// The console's open line is ended before a line on the standard error stream, so that the
// two do not share a line; the console's bytes stay the same (the next console record, the
// next question or the stop word would end that line anyway).
void endConsoleLineForErrorStream() {
  Console& con = console();
  if (con.lineOpen) {
    showOnConsole("\n");
    con.lineOpen = false;
    con.afterPrompt = false;
  }
  flushConsole();
}

// A file the run reads is remembered, so that no output replaces it.
void rememberFileRead(int fd, const std::string& name) {
  UnitTable& table = unitTable();
  const std::optional<platform::FileIdentity> identity = platform::fileIdentityOf(fd);
  if (!identity) return;
  for (std::size_t i = 0; i < table.filesReadCount; ++i)
    if (table.filesRead[i].identity == *identity) return;
  if (table.filesReadCount == table.filesRead.size()) return;
  table.filesRead[table.filesReadCount++] = FileRead{*identity, name};
}

// Opens a unit on an existing file for reading.  False, with errno telling why, when it cannot.
bool openUnitForReading(Unit& unit) {
  int fd = platform::openFile(unit.name.c_str(), platform::FileAccess::Read);
  if (fd >= 0 && platform::isFolder(fd)) {
    // Linux opens a folder and fails at its first read; Windows fails at the open.
    ::close(fd);
    fd = -1;
    errno = EISDIR;
  }
  if (fd < 0) {
    unit.use = Use::Failed;
    return false;
  }
  rememberFileRead(fd, unit.name);
  unit.input.attach(fd);
  unit.use = Use::Reading;
  return true;
}

// The unit ready for reading: bound on first use.  False when its file cannot be read: that is
// told on the standard error stream at once, before any question that may follow, so that a
// question for an output is not taken for the input's.
bool unitForReading(int unitNumber, Unit& unit) {
  if (unit.use == Use::Writing) misuse("read from a unit that is being written", unitNumber);
  if (unit.use == Use::Unbound) {
    takeFileName(unitNumber, unit);
    if (!openUnitForReading(unit)) {
      const std::string cause = std::strerror(errno);
      endConsoleLineForErrorStream();
      tellErrorStream(unitFault("open", unitNumber, unit, cause, " for reading"));
    }
  }
  return unit.use == Use::Reading;
}

// An output onto a file this run reads, or onto the file of another output, would lose it: the
// cause for refusing, or empty.
std::string clashOf(int unitNumber, const platform::OutputTarget& target) {
  const UnitTable& table = unitTable();
  const std::optional<platform::FileIdentity> identity = platform::fileIdentity(target.path);
  const std::string place = platform::absolutePlace(target.path);
  for (std::size_t i = 0; i < table.filesReadCount; ++i)
    if (sameFile(identity, table.filesRead[i].identity))
      return "it is the file " + quotedName(table.filesRead[i].name) + ", which this run reads";
  for (std::size_t number = 0; number < table.units.size(); ++number) {
    const Unit& other = table.units[number];
    if (static_cast<int>(number) == unitNumber || other.use != Use::Writing) continue;
    const std::optional<platform::FileIdentity> otherIdentity = platform::fileIdentity(other.target);
    if (other.place == place || (identity && otherIdentity && *identity == *otherIdentity))
      return "it is the file " + quotedName(other.name) + " of unit " + std::to_string(number) +
             ", which this run writes";
  }
  return {};
}

// A program ended from outside removes the files it was writing under temporary names (the
// earlier files stay as they were).
void removeTemporaryFilesAtInterrupt() {
  for (const Unit& unit : unitTable().units)
    if (unit.use == Use::Writing && !unit.temporary.empty())
      platform::removeAtInterrupt(unit.completed ? -1 : unit.output.fd(), unit.temporary.c_str());
}

// A folder cannot take an output: opened directly, it fails at once with the usual words.
bool namesFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(platform::pathFromUtf8(path), error);
}

// The unit ready for writing: bound on first use.  A new or regular file is written under a
// temporary name beside its target; a device or a FIFO directly.
Unit& unitForWriting(int unitNumber) {
  Unit& unit = unitAt(unitNumber);
  if (unit.use == Use::Reading || unit.use == Use::Failed)
    misuse("write to a unit that is being read", unitNumber);
  if (unit.use == Use::Unbound) {
    takeFileName(unitNumber, unit);
    const platform::OutputTarget target = platform::outputTarget(unit.name);
    if (const std::string clash = clashOf(unitNumber, target); !clash.empty())
      failOnUnit("open", unitNumber, unit, clash, " for writing");
    unit.target = target.path;
    unit.place = platform::absolutePlace(target.path);
    unit.temporary.clear();
    int fd = -1;
    // From the temporary file's creation until the unit is bound to it (and so known to the
    // clean-up), the ending signals wait: one that came between would leave the file behind.
    std::optional<platform::InterruptsHeld> held;
    if (target.kind == platform::OutputKind::File && !namesFolder(target.path)) {
      held.emplace();
      platform::callOnInterrupt(removeTemporaryFilesAtInterrupt);
      fd = platform::createUniqueFile(target.path + ".tmp-", unit.temporary);
      if (fd >= 0) {
        platform::givePermissionsOf(target.path, fd);
      } else if ((errno == EACCES || errno == EPERM || errno == EROFS) &&
                 platform::fileIdentity(target.path).has_value()) {
        // A folder that takes no new file, holding a file that may be written: the file is
        // written in place, as the only way there is.
        fd = platform::openFile(target.path.c_str(), platform::FileAccess::WriteEmptied);
      }
    } else if (target.descriptor >= 0) {
      // A descriptor of this process (/dev/stdout): written through a copy of it, so that the
      // bytes share its file position.
      fd = platform::copyDescriptor(target.descriptor);
    } else {
      // A device or a FIFO as it is; a folder, to fail with the usual words.
      fd = platform::openFile(target.path.c_str(), target.kind == platform::OutputKind::Stream
                                                       ? platform::FileAccess::WriteStream
                                                       : platform::FileAccess::WriteEmptied);
    }
    if (fd < 0) failOnUnit("open", unitNumber, unit, std::strerror(errno), " for writing");
    unit.output.attach(fd, unit.temporary.empty());
    unit.firstRecordSent = false;
    unit.completed = false;
    unit.use = Use::Writing;
  }
  return unit;
}

class UnitLines final : public records::LineSource {
 public:
  explicit UnitLines(Unit& unit) : unit_(unit) {}
  ReadResult nextLine(std::string_view& line) override { return unit_.input.nextLine(line); }

 private:
  Unit& unit_;
};

class FileSink final : public records::RecordSink {
 public:
  FileSink(int unitNumber, Unit& unit) : unitNumber_(unitNumber), unit_(unit) {}
  void endRecord(std::string_view record, bool lineEnd) override {
    put(record);
    if (lineEnd) put("\r\n");
    // The first record goes to the file at once, the rest through the buffer: a file that takes
    // no output at all (a full device) ends the run at its first record, not at the stop word.
    if (!unit_.firstRecordSent) {
      unit_.firstRecordSent = true;
      if (const int error = unit_.output.flush(); error != 0)
        failOnUnit("write", unitNumber_, unit_, std::strerror(error));
    }
  }

 private:
  void put(std::string_view bytes) {
    if (const int error = unit_.output.write(bytes); error != 0)
      failOnUnit("write", unitNumber_, unit_, std::strerror(error));
  }
  int unitNumber_;
  Unit& unit_;
};

// --- Ending the run --------------------------------------------------------------------------

// Writes out and closes a unit being written; a fault ends the run as a fatal fault (its file
// under the temporary name is then removed).
void completeUnit(int unitNumber, Unit& unit) {
  if (unit.completed) return;
  if (const int error = unit.output.flush(); error != 0)
    failOnUnit("write", unitNumber, unit, std::strerror(error));
  const int fd = unit.output.fd();
  unit.output.detach();
  unit.completed = true;
  if (::close(fd) != 0) failOnUnit("close", unitNumber, unit, std::strerror(errno));
}

// Renames a completed unit onto its target.
void commitUnit(int unitNumber, Unit& unit) {
  if (!unit.temporary.empty()) {
    if (!platform::replaceFile(unit.temporary.c_str(), unit.target.c_str()))
      failOnUnit("replace the file of", unitNumber, unit, std::strerror(errno));
    unit.temporary.clear();
  }
  unit.completed = false;
  unit.use = Use::Unbound;
}

// Completes every file, then renames each onto its target, so that a fault on one replaces
// none; a fault here ends the run as a fatal fault.
void closeEverything() {
  UnitTable& table = unitTable();
  if (table.finishing) return;
  for (std::size_t number = 0; number < table.units.size(); ++number) {
    Unit& unit = table.units[number];
    if (unit.use == Use::Writing) completeUnit(static_cast<int>(number), unit);
  }
  for (std::size_t number = 0; number < table.units.size(); ++number) {
    Unit& unit = table.units[number];
    if (unit.use == Use::Writing) {
      commitUnit(static_cast<int>(number), unit);
    } else if (unit.use == Use::Reading) {
      ::close(unit.input.fd());
      unit.input.detach();
      unit.use = Use::Unbound;
    } else {
      unit.use = Use::Unbound;
    }
  }
}

void finishAtExit() {
  UnitTable& table = unitTable();
  if (table.finishing) return;
  closeEverything();
  if (table.console.attached) flushConsole();
  table.finishing = true;
}

class TextLines final : public records::LineSource {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  ReadResult nextLine(std::string_view& line) override {
    // The text is one record; a layout that needs a further one fails.
    if (used_) return ReadResult::Fault;
    used_ = true;
    line = text_;
    return ReadResult::Done;
  }

 private:
  std::string_view text_;
  bool used_ = false;
};

class TextSink final : public records::RecordSink {
 public:
  TextSink(const Layout& layout, std::span<char> text) : layout_(layout), text_(text) {}
  void endRecord(std::string_view record, bool lineEnd) override {
    if (++records_ > 1) records::misuse(layout_, "a text holds one record only", 0);
    (void)lineEnd;
    for (std::size_t i = record.size(); i < text_.size(); ++i) text_[i] = ' ';
  }

 private:
  const Layout& layout_;
  std::span<char> text_;
  int records_ = 0;
};

}  // namespace

// --- The operations --------------------------------------------------------------------------

ReadResult readRecord(int unit, const Layout& layout, std::span<const InItem> items) {
  if (unit == consoleUnit) {
    prepareConsoleRead();
    ConsoleLines lines;
    return records::readThroughLayout(lines, layout, items);
  }
  Unit& bound = unitAt(unit);
  if (!unitForReading(unit, bound)) return ReadResult::Fault;
  UnitLines lines(bound);
  return records::readThroughLayout(lines, layout, items);
}

ReadResult readRecord(int unit, const Layout& layout, std::initializer_list<InItem> items) {
  return readRecord(unit, layout, std::span<const InItem>(items.begin(), items.size()));
}

void writeRecord(int unit, const Layout& layout, std::span<const OutItem> items) {
  records::RecordBuilder builder(unitTable().record);
  if (unit == consoleUnit) {
    ConsoleSink sink;
    records::writeThroughLayout(layout, items, builder, sink);
    return;
  }
  Unit& bound = unitForWriting(unit);
  FileSink sink(unit, bound);
  records::writeThroughLayout(layout, items, builder, sink);
}

void writeRecord(int unit, const Layout& layout, std::initializer_list<OutItem> items) {
  writeRecord(unit, layout, std::span<const OutItem>(items.begin(), items.size()));
}

ReadResult readFromText(std::string_view text, const Layout& layout, std::span<const InItem> items) {
  TextLines lines(text);
  return records::readThroughLayout(lines, layout, items);
}

ReadResult readFromText(std::string_view text, const Layout& layout,
                        std::initializer_list<InItem> items) {
  return readFromText(text, layout, std::span<const InItem>(items.begin(), items.size()));
}

void writeToText(std::span<char> text, const Layout& layout, std::span<const OutItem> items) {
  records::RecordBuilder builder(text);
  TextSink sink(layout, text);
  records::writeThroughLayout(layout, items, builder, sink);
}

void writeToText(std::span<char> text, const Layout& layout, std::initializer_list<OutItem> items) {
  writeToText(text, layout, std::span<const OutItem>(items.begin(), items.size()));
}

ReadResult readValues(int unit, std::span<const InItem> items) {
  values::ValueFault fault;
  if (unit != consoleUnit) {
    Unit& bound = unitAt(unit);
    if (!unitForReading(unit, bound)) return ReadResult::Fault;
    UnitLines lines(bound);
    return values::readFreeForm(lines, items, fault);
  }
  // Nobody can handle a console answer that is not a number, nor the end of console input.
  prepareConsoleRead();
  ConsoleLines lines;
  const ReadResult got = values::readFreeForm(lines, items, fault);
  if (got == ReadResult::EndOfFile) failOnConsole("read numbers from", "end of input");
  if (got == ReadResult::Fault) {
    if (fault.length == 0) failOnConsole("read numbers from", std::strerror(errno));
    char cause[128];
    const std::string_view value = fault.view();
    std::snprintf(cause, sizeof cause, "\"%.*s\" is not %s", static_cast<int>(value.size()),
                  value.data(), fault.forInteger ? "an integer" : "a number");
    failOnConsole("read numbers from", cause);
  }
  return got;
}

ReadResult readValues(int unit, std::initializer_list<InItem> items) {
  return readValues(unit, std::span<const InItem>(items.begin(), items.size()));
}

void writeMessage(std::initializer_list<std::string_view> texts) {
  // The record is the automatic blank in its first column, then the texts.
  std::string& record = unitTable().record;
  std::size_t length = 1;
  for (std::string_view text : texts) length += text.size();
  if (record.size() < length) record.resize(length);
  record[0] = ' ';
  std::size_t at = 1;
  for (std::string_view text : texts) {
    std::memcpy(record.data() + at, text.data(), text.size());
    at += text.size();
  }
  showConsoleRecord(std::string_view(record.data(), length), true);
}

void writePrompt(std::string_view text) {
  static const Layout prompt{"A,\\"};
  writeRecord(consoleUnit, prompt, {OutItem(text)});
}

void stopRun(std::string_view word, RunOutcome outcome) {
  // The files first: a fault while completing them ends the run without the stop word.
  closeEverything();
  endConsoleLine();
  showOnConsole(word);
  showOnConsole("\n");
  flushConsole();
  unitTable().finishing = true;
  endRun(outcome == RunOutcome::Complete ? 0 : 1, true);
}

void setCommandLine(int argc, char** argv) {
  UnitTable& table = unitTable();
  table.argumentCount = argc;
  table.arguments = argv;
  table.argumentCounter = 1;
  if (argc > 0 && argv[0] != nullptr) table.programName = platform::programName(argv[0]);
}

bool openForReading(int unit, std::string_view fileName) {
  Unit& bound = unitAt(unit);
  if (bound.use != Use::Unbound) closeUnit(unit);
  setName(bound, fileName);
  return openUnitForReading(bound);
}

bool openExistingForReading(int unit, std::string_view path) {
  Unit& bound = unitAt(unit);
  if (bound.use != Use::Unbound) closeUnit(unit);
  // Opened by the path as given, blanks at its ends included.
  bound.name.assign(path);
  return openUnitForReading(bound);
}

bool closeUnit(int unit) {
  Unit& bound = unitAt(unit);
  bool closed = true;
  if (bound.use == Use::Writing) {
    completeUnit(unit, bound);
    commitUnit(unit, bound);
  } else if (bound.use == Use::Reading) {
    closed = ::close(bound.input.fd()) == 0;
    bound.input.detach();
  }
  bound.use = Use::Unbound;
  return closed;
}

void reportOnErrorStream(std::string_view text) {
  endConsoleLineForErrorStream();
  tellErrorStream(text);
}

// --- Testing hooks ---------------------------------------------------------------------------

void setRunEndHandler(RunEndHandler handler) { unitTable().runEndHandler = handler; }

void resetUnitTable() {
  UnitTable& table = unitTable();
  closeEverythingQuietly(table);
  for (Unit& unit : table.units) {
    unit.name.clear();
    unit.target.clear();
  }
  table.filesReadCount = 0;
  Console& con = table.console;
  if (con.attached) {
    con.input.detach();
    con.output.detach();
  }
  con.attached = false;
  con.lineOpen = false;
  con.afterPrompt = false;
  table.argumentCount = 0;
  table.arguments = nullptr;
  table.argumentCounter = 1;
  table.programName = "meteor";
  table.finishing = false;
  table.errorStreamAttached = false;
}

}  // namespace record_io
