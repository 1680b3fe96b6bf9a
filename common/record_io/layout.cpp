// Layout: the notation of a record layout parsed once into a flat list of items.
//
// Grammar (blanks outside quoted texts are ignored, letters in either case):
//   list  := [ entry { ',' entry } ]      a '/' or '\' needs no comma on either side
//   entry := [r] 'A' [w] | [r] 'I' w | [r] 'F' w '.' d | n 'X' | [r] "'" text "'"
//          | [r] '/' | [r] '\' | [r] '(' list ')'
// Repeat counts and groups are unrolled, so the item list is what a read or write walks through.
// The restart index is the first item of the last group written at the top level.
#include <cstdio>
#include <cstdlib>

#include "common/record_io/limits.hpp"
#include "common/record_io/record_io.hpp"

namespace record_io {
namespace {

class NotationParser {
 public:
  NotationParser(std::string_view notation, std::vector<Layout::Item>& items,
                 std::vector<char>& literals)
      : text_(notation), items_(items), literals_(literals) {}

  // Parses the whole notation; returns the restart index.
  std::size_t parse() {
    parseList(0);
    if (position_ < text_.size()) fail("')' without a matching '('");
    return restart_;
  }

 private:
  [[noreturn]] void fail(const char* problem) const {
    std::fprintf(stderr, "record layout \"%.*s\": %s at position %zu\n",
                 static_cast<int>(text_.size()), text_.data(), problem, position_ + 1);
    std::abort();
  }

  void skipBlanks() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t'))
      ++position_;
  }

  bool atEnd() const { return position_ >= text_.size(); }
  char peek() const { return text_[position_]; }

  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  bool atNumber() {
    skipBlanks();
    return !atEnd() && isDigit(peek());
  }

  // An unsigned decimal number (blanks between its digits are allowed, as everywhere).
  std::int32_t number() {
    skipBlanks();
    if (atEnd() || !isDigit(peek())) fail("number expected");
    std::int64_t value = 0;
    while (true) {
      skipBlanks();
      if (atEnd() || !isDigit(peek())) break;
      value = value * 10 + (peek() - '0');
      if (value > maxLayoutNumber) fail("number too large");
      ++position_;
    }
    return static_cast<std::int32_t>(value);
  }

  std::int32_t positiveNumber() {
    std::int32_t value = number();
    if (value == 0) fail("count or width of zero");
    return value;
  }

  void append(const Layout::Item& item, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (items_.size() >= maxLayoutItems) fail("too many items after unrolling repeat counts");
      items_.push_back(item);
    }
  }

  // list := [entry {',' entry}], ended by the end of the text or by ')' (left for the caller).
  void parseList(int depth) {
    bool expectEntry = true;   // at the start or after a comma
    bool afterComma = false;
    bool lastWasMark = false;  // the last entry was '/' or '\'
    while (true) {
      skipBlanks();
      if (atEnd() || peek() == ')') {
        if (afterComma) fail("item expected after ','");
        if (!atEnd() && depth == 0) fail("')' without a matching '('");
        return;
      }
      if (peek() == ',') {
        if (expectEntry && !lastWasMark) fail("empty item");
        ++position_;
        expectEntry = true;
        afterComma = true;
        lastWasMark = false;
        continue;
      }
      if (!expectEntry && !lastWasMark && !startsMark()) fail("',' expected");
      lastWasMark = parseEntry(depth);
      expectEntry = false;
      afterComma = false;
    }
  }

  // True when the next entry is a '/' or '\' (possibly with a repeat count).
  bool startsMark() const {
    std::size_t at = position_;
    while (at < text_.size() && (isDigit(text_[at]) || text_[at] == ' ' || text_[at] == '\t')) ++at;
    return at < text_.size() && (text_[at] == '/' || text_[at] == '\\');
  }

  // Parses one entry; true when it was '/' or '\'.
  bool parseEntry(int depth) {
    const bool counted = atNumber();
    const std::int32_t count = counted ? positiveNumber() : 1;
    skipBlanks();
    if (atEnd()) fail("item expected");
    const char letter = upper(peek());
    Layout::Item item{};
    switch (letter) {
      case '(':
        parseGroup(depth, count);
        return false;
      case 'X':
        if (!counted) fail("'X' needs a column count in front");
        ++position_;
        item.kind = Layout::Kind::Skip;
        item.width = count;
        append(item, 1);
        return false;
      case 'A':
        ++position_;
        item.kind = Layout::Kind::Text;
        item.width = atNumber() ? positiveNumber() : 0;
        if (item.width > maxTextWidth) fail("text width too large");
        append(item, count);
        return false;
      case 'I':
        ++position_;
        item.kind = Layout::Kind::Integer;
        item.width = positiveNumber();
        if (item.width > maxNumericWidth) fail("field width too large");
        append(item, count);
        return false;
      case 'F':
        ++position_;
        item.kind = Layout::Kind::Real;
        item.width = positiveNumber();
        if (item.width > maxNumericWidth) fail("field width too large");
        skipBlanks();
        if (atEnd() || peek() != '.') fail("'.' expected after the width of an F item");
        ++position_;
        {
          const std::int32_t decimals = number();
          if (decimals > maxDecimals) fail("too many decimals");
          item.decimals = static_cast<std::uint8_t>(decimals);
        }
        append(item, count);
        return false;
      case '\'':
        parseLiteral(item);
        append(item, count);
        return false;
      case '/':
        ++position_;
        item.kind = Layout::Kind::NewRecord;
        append(item, count);
        return true;
      case '\\':
        ++position_;
        item.kind = Layout::Kind::NoLineEnd;
        append(item, count);
        return true;
      default:
        fail("unknown item");
    }
  }

  // 'text' with '' standing for one quote; stored once, repeated items share it.
  void parseLiteral(Layout::Item& item) {
    ++position_;
    item.kind = Layout::Kind::Literal;
    item.literal = static_cast<std::int32_t>(literals_.size());
    while (true) {
      if (atEnd()) fail("text without its closing quote");
      const char c = peek();
      ++position_;
      if (c == '\'') {
        if (atEnd() || peek() != '\'') break;
        ++position_;
      }
      literals_.push_back(c);
    }
    item.literalLength = static_cast<std::int32_t>(literals_.size()) - item.literal;
  }

  void parseGroup(int depth, std::int32_t count) {
    ++position_;  // '('
    const std::size_t first = items_.size();
    parseList(depth + 1);
    if (atEnd()) fail("'(' without its closing ')'");
    if (items_.size() == first) fail("empty group");
    ++position_;  // ')'
    const std::size_t last = items_.size();
    for (std::int32_t copy = 1; copy < count; ++copy) {
      for (std::size_t i = first; i < last; ++i) {
        if (items_.size() >= maxLayoutItems) fail("too many items after unrolling repeat counts");
        items_.push_back(items_[i]);
      }
    }
    if (depth == 0) restart_ = first;
  }

  std::string_view text_;
  std::vector<Layout::Item>& items_;
  std::vector<char>& literals_;
  std::size_t position_ = 0;
  std::size_t restart_ = 0;
};

}  // namespace

Layout::Layout(std::string_view notation) : notation_(notation) {
  restart_ = NotationParser(notation_, items_, literals_).parse();
  for (const Item& item : items_) {
    if (item.kind == Kind::NoLineEnd) noLineEnd_ = true;
    if (item.kind == Kind::Text || item.kind == Kind::Integer || item.kind == Kind::Real)
      hasData_ = true;
  }
  items_.shrink_to_fit();
  literals_.shrink_to_fit();
}

std::string_view Layout::literalText(const Item& item) const {
  return std::string_view(literals_.data() + item.literal,
                          static_cast<std::size_t>(item.literalLength));
}

}  // namespace record_io
