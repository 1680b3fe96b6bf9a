// A tiny program that performs a scripted sequence of record layer calls, so that binding,
// prompting, stop words and fatal faults can be watched from outside the process.
//
// The command-line arguments are the file names for the units.  The script comes from the
// environment variable RECORD_IO_SCRIPT: steps separated by ';', each a word and its operand:
//   write U TEXT     writeRecord(U, "A", TEXT)
//   read U           readRecord(U, "A20") into a text; the result is shown as a message
//   values U N       readValues(U) of N integers; the result is shown as a message
//   label TEXT       writeRecord(console, "1X,A", TEXT)
//   message TEXT     writeMessage(TEXT)
//   prompt TEXT      writePrompt(TEXT)
//   stop WORD        stopRun(WORD)
//   fail WORD        stopRun(WORD) of a failed run
//   return           ends main without a stop word
// TEXT is everything after the single blank that follows the word, leading blanks included.
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/record_io/record_io.hpp"

namespace {

using namespace record_io;

const char* resultName(ReadResult result) {
  switch (result) {
    case ReadResult::Done: return "Done";
    case ReadResult::EndOfFile: return "EndOfFile";
    case ReadResult::Fault: return "Fault";
  }
  return "?";
}

// Splits "word operand" at its first blank.
std::string_view operandOf(std::string_view step, std::string_view& word) {
  const std::size_t blank = step.find(' ');
  word = step.substr(0, blank);
  return blank == std::string_view::npos ? std::string_view() : step.substr(blank + 1);
}

int unitOf(std::string_view text) { return std::atoi(std::string(text).c_str()); }

void perform(std::string_view step) {
  static const Layout textLine{"A"};
  static const Layout label{"1X,A"};
  static const Layout twentyColumns{"A20"};
  std::string_view word;
  std::string_view operand = operandOf(step, word);
  if (word == "write") {
    std::string_view unit;
    const std::string_view text = operandOf(operand, unit);
    writeRecord(unitOf(unit), textLine, {text});
  } else if (word == "read") {
    Text<20> text = blankText<20>();
    const ReadResult result = readRecord(unitOf(operand), twentyColumns, {text});
    writeMessage({"read ", operand, ": ", resultName(result), " [", view(text), "]"});
  } else if (word == "values") {
    std::string_view unit;
    const int count = unitOf(operandOf(operand, unit));
    std::int32_t values[4] = {-1, -1, -1, -1};
    const InItem items[4] = {values[0], values[1], values[2], values[3]};
    const ReadResult result =
        readValues(unitOf(unit), std::span<const InItem>(items, static_cast<std::size_t>(count)));
    std::string shown;
    for (int i = 0; i < count; ++i) shown += " " + std::to_string(values[i]);
    writeMessage({"values ", unit, ": ", resultName(result), shown});
  } else if (word == "label") {
    writeRecord(consoleUnit, label, {operand});
  } else if (word == "message") {
    writeMessage({operand});
  } else if (word == "prompt") {
    writePrompt(operand);
  } else if (word == "stop") {
    stopRun(operand);
  } else if (word == "fail") {
    stopRun(operand, RunOutcome::Failed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setCommandLine(argc, argv);
  const char* script = std::getenv("RECORD_IO_SCRIPT");
  std::string_view rest = script != nullptr ? script : "";
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view step = rest.substr(0, end);
    if (step == "return") return 0;
    perform(step);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return 0;
}
