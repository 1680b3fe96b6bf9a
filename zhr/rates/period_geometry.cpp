// The radiant of a counting period, as showerid places it for a meteor: the night's evening
// date (UT date of t - 12 h), the night's radiant list, the local sidereal time (degrees) from
// the sidereal time at 0h UT of the evening date, and the elevation h = 90 - z' (degrees) with
// z' corrected for the zenith attraction with the shower's velocity, as showerid corrects it.
#include "zhr/rates/period_geometry.hpp"

#include <cstring>

#include "common/sphere/sphere.hpp"
#include "showerid/report.hpp"

namespace zhr {
namespace {

constexpr double halfDay = 43200.0;
constexpr std::int32_t daysPerCatalogueYear = 365;

}  // namespace

CalendarDate eveningDateAt(double seconds) { return calendarDateOf(dayOf(seconds - halfDay)); }

// The activity period runs from the start of its first day to the end of its last, on the
// shower's own day scale (days past 364 lie in the next year); its middle lies in the next
// year of the period's start when it falls on day 365 or later.
std::int32_t returnYear(const showerid::ShowerEntry& shower, const showerid::Activity& activity,
                        std::int32_t nightDayNumber, std::int32_t eveningYear) {
  // A night matched one year on (its day number plus 365) lies in the year after the start.
  const std::int32_t startYear =
      activity.evaluationDay == nightDayNumber ? eveningYear : eveningYear - 1;
  const double middle = (shower.activityStart + shower.activityEnd + 1) / 2.0;
  return middle >= daysPerCatalogueYear ? startYear + 1 : startYear;
}

double localSiderealTime(double seconds, double longitude) {
  const CalendarDate evening = eveningDateAt(seconds);
  const std::int32_t days = showerid::daysSince2000(evening.year, evening.month, evening.day);
  const double zeroHour = showerid::zeroHourSiderealTime(days, longitude * 3600.0);
  // Seconds from 0h UT of the instant's own date: from noon on for the evening date, before
  // noon for the morning date, as the clock times of a report.
  const double timeOfDay = seconds - static_cast<double>(dayOf(seconds) * secondsPerDay);
  return showerid::meteorSiderealTime(timeOfDay, zeroHour);
}

const showerid::NightRadiantList& NightRadiantListCache::of(std::int32_t nightDayNumber) {
  std::unique_ptr<showerid::NightRadiantList>& list =
      lists_[static_cast<std::size_t>(nightDayNumber)];
  if (!list) {
    list = std::make_unique<showerid::NightRadiantList>();
    showerid::findNightRadiants(catalogue_, nightDayNumber, *list);
  }
  return *list;
}

std::optional<RadiantPlace> radiantPlace(NightRadiantListCache& lists, std::int32_t shower,
                                         double seconds, double latitude, double longitude) {
  const showerid::ShowerEntry& entry = lists.catalogue().showers.entries[shower];
  const CalendarDate evening = eveningDateAt(seconds);
  const std::int32_t nightDayNumber = showerid::nightDayNumber(evening.month, evening.day);
  const showerid::NightRadiantList& night = lists.of(nightDayNumber);
  const showerid::NightRadiant* radiant = nullptr;
  for (std::int32_t m = 1; m <= night.nightRadiantCount && !radiant; ++m)
    if (night.radiants[m].code == entry.code) radiant = &night.radiants[m];
  if (!radiant) return std::nullopt;

  RadiantPlace place;
  place.returnYear = returnYear(entry, showerid::activityOn(entry, nightDayNumber), nightDayNumber,
                                evening.year);
  place.siderealTime = localSiderealTime(seconds, longitude);
  const sphere::Vector3 zenith = sphere::unitVector(place.siderealTime * sphere::radiansPerDegree,
                                                    latitude * sphere::radiansPerDegree);
  place.attraction = showerid::zenithAttraction(radiant->direction, zenith, radiant->velocity);
  place.elevation = 90.0 - place.attraction.correctedZenithDistance;
  return place;
}

std::int32_t catalogueShower(const showerid::Catalogue& catalogue, std::string_view code) {
  if (code.size() != 3) return 0;
  for (std::int32_t shower = 1; shower <= catalogue.showers.showerCount; ++shower) {
    const showerid::ShowerCode& known = catalogue.showers.entries[shower].code;
    if (std::memcmp(known.data(), code.data(), 3) == 0) return shower;
  }
  return 0;
}

}  // namespace zhr
