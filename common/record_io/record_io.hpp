// The fixed-column record layer shared by showerid and magdist.
//
// Files are sequences of text records (lines).  Every read or write handles whole records and is
// described by a Layout: a list of items in the notation
//
//   Aw  A  Iw  Fw.d  nX  'text'  /  \      repeat counts (4F6.2) and groups r(...)
//
// parsed once, typically into a static constant:  static const Layout kLine{"I4,I7,F5.1,1X,A1"};
// A malformed notation is a programming error: the constructor reports it on the standard error
// stream and aborts, so it shows at start-up, never as a misread record.
//
// Channels are small integers (units).  A unit is bound to a file on its first use: from the next
// command-line argument, or by asking at the console.  The console is the unit `consoleUnit`.
// File names are taken whole, however long, without the blanks at their ends (a typed name on
// Windows also without the double quotes around it).
//
// Nothing a run reads is ever written: an output whose file is one the run reads (the same file
// by any name: another spelling, a link) or the file of another output ends the run.  An output
// goes to a temporary file beside its target and replaces the earlier file only when the run
// ends with its stop word, so that a run that fails leaves the earlier file whole; a device or
// a FIFO is written directly, and a symbolic link is followed to the file it leads to.
//
// Input may be UTF-8 (a byte-order mark at its start is skipped), bytes of a single-byte code
// page, or UTF-16 with its byte-order mark (decoded to UTF-8).  A Windows console is read and
// written as wide characters, carried as UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace record_io {

enum class ReadResult { Done, EndOfFile, Fault };

// A fixed-length text, blank-padded.
template <std::size_t N>
using Text = std::array<char, N>;

template <std::size_t N>
constexpr Text<N> blankText() {
  Text<N> t{};
  t.fill(' ');
  return t;
}

// The text s cut or blank-padded to N characters.
template <std::size_t N>
constexpr Text<N> makeText(std::string_view s) {
  Text<N> t = blankText<N>();
  for (std::size_t i = 0; i < N && i < s.size(); ++i) t[i] = s[i];
  return t;
}

template <std::size_t N>
constexpr std::string_view view(const Text<N>& t) {
  return std::string_view(t.data(), N);
}

// The unit number that stands for the console (prompts, messages, typed answers).
inline constexpr int consoleUnit = 0;

// A layout notation parsed into a compact list of items.
class Layout {
 public:
  enum class Kind : std::uint8_t { Text, Integer, Real, Skip, Literal, NewRecord, NoLineEnd };

  struct Item {
    Kind kind;
    std::uint8_t decimals;   // Real: d of Fw.d
    std::int32_t width;      // Text: w (0 for A without width), Integer/Real: w, Skip: n
    std::int32_t literal;    // Literal: index of its text in the layout's literal store
    std::int32_t literalLength;
  };

  explicit Layout(std::string_view notation);

  // The expanded items (repeat counts unrolled), in order.
  std::span<const Item> items() const { return items_; }
  // Where the layout starts again when it runs out before the values: the first item of its
  // last top-level group, or 0 when it has none.
  std::size_t restartIndex() const { return restart_; }
  std::string_view literalText(const Item& item) const;
  bool hasNoLineEnd() const { return noLineEnd_; }
  bool hasDataItems() const { return hasData_; }
  // The notation as written, for messages about a misused layout.
  std::string_view notation() const { return notation_; }

 private:
  std::string notation_;
  std::vector<Item> items_;
  std::vector<char> literals_;
  std::size_t restart_ = 0;
  bool noLineEnd_ = false;
  bool hasData_ = false;
};

// A variable that a read fills: a 32-bit integer, a real, or a fixed-length text.
class InItem {
 public:
  enum class Kind : std::uint8_t { Integer, Real, Text };

  InItem(std::int32_t& value) : kind_(Kind::Integer), integer_(&value) {}
  InItem(double& value) : kind_(Kind::Real), real_(&value) {}
  InItem(std::span<char> text) : kind_(Kind::Text), text_(text.data()), length_(text.size()) {}
  template <std::size_t N>
  InItem(Text<N>& text) : InItem(std::span<char>(text)) {}

  Kind kind() const { return kind_; }
  std::int32_t& integer() const { return *integer_; }
  double& real() const { return *real_; }
  std::span<char> text() const { return {text_, length_}; }

 private:
  Kind kind_;
  std::int32_t* integer_ = nullptr;
  double* real_ = nullptr;
  char* text_ = nullptr;
  std::size_t length_ = 0;
};

// A value that a write formats: a 32-bit integer, a real, or a text.
class OutItem {
 public:
  enum class Kind : std::uint8_t { Integer, Real, Text };

  OutItem(std::int32_t value) : kind_(Kind::Integer), integer_(value) {}
  OutItem(double value) : kind_(Kind::Real), real_(value) {}
  OutItem(std::string_view text) : kind_(Kind::Text), text_(text) {}
  OutItem(const char* text) : OutItem(std::string_view(text)) {}
  template <std::size_t N>
  OutItem(const Text<N>& text) : OutItem(view(text)) {}

  Kind kind() const { return kind_; }
  std::int32_t integer() const { return integer_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  std::int32_t integer_ = 0;
  double real_ = 0.0;
  std::string_view text_;
};

// Reads the next record (more than one where the layout starts over) of a unit into the items.
// Binds the unit on its first use; a file that cannot be opened makes that read a Fault, and is
// named on the standard error stream with the cause at once.
ReadResult readRecord(int unit, const Layout& layout, std::span<const InItem> items);
ReadResult readRecord(int unit, const Layout& layout, std::initializer_list<InItem> items);

// Writes the items as one record (more where the layout has '/' or starts over).  Binds the unit
// on its first use.  A fault while opening or writing ends the run (exit status 1), and so does
// an output onto a file the run reads or writes already.
void writeRecord(int unit, const Layout& layout, std::span<const OutItem> items);
void writeRecord(int unit, const Layout& layout, std::initializer_list<OutItem> items = {});

// Converts fields of a text held in memory; columns beyond its end read as blanks.
ReadResult readFromText(std::string_view text, const Layout& layout, std::span<const InItem> items);
ReadResult readFromText(std::string_view text, const Layout& layout, std::initializer_list<InItem> items);

// Writes into a text variable from its column 1; the columns after the written ones are blanked.
void writeToText(std::span<char> text, const Layout& layout, std::span<const OutItem> items);
void writeToText(std::span<char> text, const Layout& layout, std::initializer_list<OutItem> items);

// Reads free-form integers and reals ("3, 4.5 2*7 /") from a unit or the console.  On the
// console a value that does not convert, or the end of the console input, ends the run (exit
// status 1): no caller could ask again.
ReadResult readValues(int unit, std::span<const InItem> items);
ReadResult readValues(int unit, std::initializer_list<InItem> items);

// One console message line: the texts one after the other.
void writeMessage(std::initializer_list<std::string_view> texts);

// A console text that leaves the cursor after it (its first character, like that of every
// formatted console record, is not shown).
void writePrompt(std::string_view text);

// Whether the stop word tells of a complete run or of a failed one.
enum class RunOutcome { Complete, Failed };

// Ends the open console line, shows the stop word on a line of its own, completes every file
// and puts it in place, and ends the program: with exit status 0 after a complete run, 1 after a
// failed one, so that a script can tell them apart.
[[noreturn]] void stopRun(std::string_view word, RunOutcome outcome = RunOutcome::Complete);

// Hands the command-line arguments to the unit table; the argument counter starts at 1.
// argv[0] names the program in messages on the standard error stream.
void setCommandLine(int argc, char** argv);

// Opens a unit on an existing file named by the program itself, for reading only.  A file that
// does not exist is not created.  False, with errno telling why, when the file cannot be opened.
bool openForReading(int unit, std::string_view fileName);

// The same by a path as given (blanks at its ends included).
bool openExistingForReading(int unit, std::string_view path);

// One line "<program>: <text>" on the standard error stream, after what the console shows.
void reportOnErrorStream(std::string_view text);

// Closes a unit; a file being written is completed and put in place (a fault there ends the run).
// The unit is unbound afterwards.  False when closing a file being read fails.
bool closeUnit(int unit);

}  // namespace record_io
