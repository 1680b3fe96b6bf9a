// Why a row of the IMO's files was not used, counted by reason for the closing summary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zhr {

enum class SkipReason : std::size_t {
  // Faulty rows, in every kind of file.
  FewerFields,           // fewer fields than the header
  LineTooLong,           // a line longer than maxLineBytes
  UnclosedQuote,         // a quoted field not closed by the end of the next line
  RepeatedRate,          // rate: a Rate ID given before (the first one is kept)
  RepeatedMagnitude,     // magnitude: a Magnitude ID given before (the first one is kept)
  BadDate,               // a start or end that is not "YYYY-MM-DD HH:MM:SS" (1901-2099)
  NotANumber,            // Teff, F, Lm or Number (rate), a count (magnitude) not a number
  NegativeNumber,        // Number or a magnitude count below 0
  CountTooLarge,         // Number or a magnitude count above 1,000,000
  NumberNotWhole,        // Number not a whole number
  TeffOutOfRange,        // Teff <= 0 or > 12 h
  CloudFactorBelowOne,   // F < 1
  LimitOutOfRange,       // Lm <= 0 or > 8
  EndNotAfterStart,
  NoSession,             // no session with the row's Obs Session ID
  SessionWithoutPosition,  // the row's session has no valid latitude and longitude
  PositionNotANumber,    // session: latitude or longitude not a number
  PositionOutOfRange,    // session: latitude outside -90..90 or longitude outside -180..180
  RepeatedSession,       // session: a Session ID given before (the first one is kept)
  // Rate rows of the chosen showers.
  UnknownShower,         // the catalogue does not know the shower
  Inactive,              // the shower is not active in the night of the period
  BelowElevation,        // the corrected radiant stands lower than --min-elevation
  LimitTooBright,        // Lm < --min-lm
  TooCloudy,             // F > --max-f
  ExcludedObserver,      // rate and magnitude rows of an observer named by --exclude-observer
  count
};

enum class FileKind : std::size_t { Rate, Magnitude, Session, count };

// "rate", "magnitude", "session".
std::string_view kindName(FileKind kind);

// A phrase for the summary: "fewer fields than the header" and so on.
std::string_view reasonText(SkipReason reason);

class SkipCounts {
 public:
  void add(FileKind kind, SkipReason reason) { ++counts_[index(kind)][index(reason)]; }
  std::int64_t count(FileKind kind, SkipReason reason) const {
    return counts_[index(kind)][index(reason)];
  }

 private:
  static constexpr std::size_t index(FileKind kind) { return static_cast<std::size_t>(kind); }
  static constexpr std::size_t index(SkipReason reason) { return static_cast<std::size_t>(reason); }
  std::array<std::array<std::int64_t, static_cast<std::size_t>(SkipReason::count)>,
             static_cast<std::size_t>(FileKind::count)>
      counts_{};
};

}  // namespace zhr
