// What zhr keeps of the IMO's files: the sessions, and the rate and magnitude rows of the
// showers it profiles, each with the indices of its session, observer and shower.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zhr/input/row_ids.hpp"
#include "zhr/input/skip_reasons.hpp"

namespace zhr {

// Texts numbered in the order they are first met (session IDs, User IDs, shower codes).
class TextNumbers {
 public:
  std::int32_t numberOf(std::string_view text);  // adds a new text
  // -1 for a text not met.
  std::int32_t find(std::string_view text) const;
  const std::string& text(std::int32_t number) const { return texts_[static_cast<std::size_t>(number)]; }
  std::int32_t size() const { return static_cast<std::int32_t>(texts_.size()); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> numbers_;
  std::vector<std::string> texts_;
};

struct Session {
  bool given = false;          // a session row with this ID was read
  bool validPosition = false;  // its latitude and longitude are numbers within range
  double latitude = 0.0;       // degrees, north positive
  double longitude = 0.0;      // degrees, east positive
};

// One rate row: a counting period of one shower.
struct RateRow {
  std::int32_t session = 0;   // number of its Obs Session ID
  std::int32_t observer = 0;  // number of its User ID; an empty one counts once per session
  std::int32_t shower = 0;    // number of its shower code
  std::int64_t start = 0;     // UTC, seconds from 2000-01-01
  std::int64_t end = 0;
  double teff = 0.0;          // hours
  double cloudFactor = 0.0;   // F
  double limitingMagnitude = 0.0;
  double meteors = 0.0;       // Number
};

// The magnitudes of the columns "Mag N6" to "Mag 7".
inline constexpr int brightestColumnMagnitude = -6;
inline constexpr int faintestColumnMagnitude = 7;
inline constexpr int magnitudeColumns = faintestColumnMagnitude - brightestColumnMagnitude + 1;

struct MagnitudeRow {
  std::int32_t session = 0;
  std::int32_t shower = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::array<double, magnitudeColumns> counts{};  // from magnitude -6 to 7; halves allowed
};

struct Observations {
  TextNumbers sessionIds;
  TextNumbers observerIds;
  TextNumbers showerCodes;
  IdSet rateIds;
  IdSet magnitudeIds;
  std::vector<Session> sessions;  // by session number
  std::vector<RateRow> rates;
  std::vector<MagnitudeRow> magnitudes;
  // Shower numbers in the order of their first rate row, the rate files taken as given.
  std::vector<std::int32_t> rateShowerOrder;
  std::vector<bool> showerInRates;  // by shower number: it has a rate row
  std::array<std::int32_t, static_cast<std::size_t>(FileKind::count)> files{};  // by kind
  SkipCounts skips;
};

}  // namespace zhr
