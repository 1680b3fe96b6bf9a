/*
 * Formats times, positions, class names and shortened labels by appending to the caller's string,
 * so that a chart or page grows in one buffer. Nothing here keeps state between calls.
 */
#include "showerchart/chart_text.hpp"

#include <cmath>

#include "common/output/escape.hpp"
#include "common/output/text_encoding.hpp"
#include "common/output/decimal_text.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

namespace {

constexpr std::string_view degreeSign = "\xC2\xB0";
constexpr std::string_view ellipsis = "\xE2\x80\xA6";
constexpr std::string_view enDash = "\xE2\x80\x93";

void appendTwoDigits(std::string& out, std::int32_t value) {
  if (value < 10) out += '0';
  meteor_output::appendInteger(out, value);
}

// The sign goes into the letter, not the number: -14.78111 with 'E' and 'W' becomes 14.7811° W.
// Zero takes the positive letter.
void appendDegrees(std::string& out, double value, char positive, char negative) {
  meteor_output::appendFixed(out, std::fabs(value), 4);
  out += degreeSign;
  out += ' ';
  out += value < 0.0 ? negative : positive;
}

}  // namespace

// 11530 seconds gives 03:12:10. Negative times are shown as 00:00:00, and hours are not wrapped at
// 24.
void appendUtTime(std::string& out, std::int32_t seconds) {
  if (seconds < 0) seconds = 0;
  appendTwoDigits(out, seconds / 3600);
  out += ':';
  appendTwoDigits(out, seconds / 60 % 60);
  out += ':';
  appendTwoDigits(out, seconds % 60);
}

void appendUtSpan(std::string& out, const Night& night) {
  if (night.meteors.empty()) return;
  appendUtTime(out, night.meteors.front().timeSeconds);
  out += enDash;
  appendUtTime(out, night.meteors.back().timeSeconds);
  out += " UT";
}

void appendStationPosition(std::string& out, const Night& night) {
  if (!night.position) {
    out += "position unknown";
    return;
  }
  appendDegrees(out, night.position->latitude, 'N', 'S');
  out += ", ";
  appendDegrees(out, night.position->longitude, 'E', 'W');
}

void appendClassName(std::string& out, std::string_view code) {
  constexpr std::string_view hexDigits = "0123456789ABCDEF";
  for (const char c : code) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '-';
    // The underscore is not plain and becomes _5F itself, otherwise a code containing "_2F" would
    // give the same name as one containing '/'.
    if (plain) {
      out += c;
      continue;
    }
    // A plain char may be signed, and a byte such as 0xC2 would then give a negative index into
    // the digits.
    const auto byte = static_cast<unsigned char>(c);
    out += '_';
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0F];
  }
}

void appendShortenedEscaped(std::string& out, std::string_view text,
                            std::size_t maxCharacters) {
  std::size_t at = 0, characters = 0;
  while (at < text.size() && characters < maxCharacters) {
    const std::size_t length = meteor_output::utf8SequenceLength(text, at);
    // A length of 0 still moves on by one byte, otherwise the rest of the count would be spent on
    // the same byte and the text cut there.
    at += length == 0 ? 1 : length;
    ++characters;
  }
  // The cut comes before the escaping, so an '&' counts as one character and its entity is never
  // split.
  meteor_output::appendXmlEscaped(out, text.substr(0, at));
  if (at < text.size()) out += ellipsis;
}

std::string_view outcomeWords(ChartOutcome outcome) {
  switch (outcome) {
    case ChartOutcome::Shower: return "shower";
    case ChartOutcome::Sporadic: return "sporadic";
    case ChartOutcome::NoRadiants: return "no active radiant";
    case ChartOutcome::BelowHorizon: return "below horizon";
  }
  return "sporadic";
}

}  // namespace showerchart
