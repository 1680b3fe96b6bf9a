// The texts that the chart and the page both show about a night and its meteors.  Functions
// named append...Escaped write texts from the report escaped for XML and HTML; the others
// write texts made here only (numbers, times, fixed words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "showerchart/night.hpp"

namespace showerchart {

// "HH:MM:SS" of a time in seconds from 0h.
void appendUtTime(std::string& out, std::int32_t seconds);

// "21:42:10-03:15:00 UT" from the first to the last meteor, in report order (a night passes
// midnight UT without a change of date); nothing when the night has no meteor.
void appendUtSpan(std::string& out, const Night& night);

// "49.9100° N, 14.7811° E", or "position unknown".
void appendStationPosition(std::string& out, const Night& night);

// A class name made from a shower code: letters, digits and '-' as they are, every other byte
// as '_' and two hexadecimal digits, so that different codes give different names and none
// can end the attribute or the selector.
void appendClassName(std::string& out, std::string_view code);

// `text` escaped, cut after `maxCharacters` characters (never inside a UTF-8 sequence) with an
// ellipsis, for texts that must fit a line of the chart.
void appendShortenedEscaped(std::string& out, std::string_view text, std::size_t maxCharacters);

// The words of an outcome: "shower", "sporadic", "no active radiant", "below horizon".
std::string_view outcomeWords(ChartOutcome outcome);

}  // namespace showerchart
