#include "popindex/limiting_magnitude.hpp"

#include <charconv>
#include <cstddef>
#include <string>

#include "common/platform/decimal_conversion.hpp"

namespace popindex {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Letters, digits and the bytes of non-ASCII characters make up words.
bool isWordCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isLmAt(std::string_view title, std::size_t at) {
  if (at + 2 > title.size()) return false;
  if ((title[at] != 'L' && title[at] != 'l') || (title[at + 1] != 'M' && title[at + 1] != 'm'))
    return false;
  return at == 0 || !isWordCharacter(title[at - 1]);
}

// The number that starts at `at`: digits, then optionally a point or comma and more digits.
std::optional<double> numberAt(std::string_view title, std::size_t at) {
  std::string digits;
  while (at < title.size() && isDigit(title[at])) digits += title[at++];
  if (digits.empty()) return std::nullopt;
  if (at + 1 < title.size() && (title[at] == '.' || title[at] == ',') && isDigit(title[at + 1])) {
    digits += '.';
    ++at;
    while (at < title.size() && isDigit(title[at])) digits += title[at++];
  }
  double value = 0.0;
  platform::fromChars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// The limiting magnitude after an "LM" at `at`, when the words after it give one.
std::optional<double> valueAfterLm(std::string_view title, std::size_t at) {
  std::size_t next = at + 2;
  if (next < title.size() && (title[next] == '=' || title[next] == ':')) {
    ++next;
  } else if (next < title.size() && !isBlank(title[next])) {
    return std::nullopt;  // "LMT", "LM6", "LM-": not the word LM
  }
  while (next < title.size() && isBlank(title[next])) ++next;
  return numberAt(title, next);
}

}  // namespace

std::optional<double> titleLimitingMagnitude(std::string_view title) {
  for (std::size_t at = 0; at + 2 <= title.size(); ++at) {
    if (!isLmAt(title, at)) continue;
    if (const std::optional<double> value = valueAfterLm(title, at)) return value;
  }
  return std::nullopt;
}

}  // namespace popindex
