// Where a shower's radiant stood for a counting period: the night of the period, whether the
// shower was active in it and in which return, the local sidereal time, and the radiant's
// elevation corrected for the zenith attraction.  Every step is showerid's own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "showerid/association.hpp"
#include "showerid/catalogue.hpp"
#include "zhr/input/utc_time.hpp"

namespace zhr {

// The evening date of the night an instant belongs to: the UT date twelve hours earlier, so
// that 02:00 UT belongs to the night that began the evening before.
CalendarDate eveningDateAt(double seconds);

// The year of a return: the year in which the middle of the activity period holding the night
// lies.  `activity` is the shower's activity in the night of day number `nightDayNumber`,
// whose evening date lies in `eveningYear`.
std::int32_t returnYear(const showerid::ShowerEntry& shower, const showerid::Activity& activity,
                        std::int32_t nightDayNumber, std::int32_t eveningYear);

// Local sidereal time, degrees, at `seconds` (UTC) at east longitude `longitude` (degrees), as
// showerid takes it for a meteor: from the sidereal time at 0h UT of the evening date.
double localSiderealTime(double seconds, double longitude);

// The radiant lists of the nights, as showerid makes them, one per night day number, each made
// on first use and kept.
class NightRadiantListCache {
 public:
  explicit NightRadiantListCache(const showerid::Catalogue& catalogue) : catalogue_(catalogue) {}
  const showerid::NightRadiantList& of(std::int32_t nightDayNumber);
  const showerid::Catalogue& catalogue() const { return catalogue_; }

 private:
  const showerid::Catalogue& catalogue_;
  std::array<std::unique_ptr<showerid::NightRadiantList>, 367> lists_;
};

struct RadiantPlace {
  std::int32_t returnYear = 0;
  double siderealTime = 0.0;   // degrees
  showerid::ZenithAttraction attraction;
  double elevation = 0.0;      // h = 90 - z', degrees
};

// The radiant of catalogue shower `shower` (index into its table) at `seconds` for a site at
// `latitude`, `longitude` (degrees); no value when the night's radiant list does not hold the
// shower (it is not active then).
std::optional<RadiantPlace> radiantPlace(NightRadiantListCache& lists, std::int32_t shower,
                                         double seconds, double latitude, double longitude);

// The index of the shower with `code` in the catalogue's table, or 0.
std::int32_t catalogueShower(const showerid::Catalogue& catalogue, std::string_view code);

}  // namespace zhr
