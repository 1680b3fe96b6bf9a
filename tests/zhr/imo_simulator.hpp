// A simulator of the IMO's rate and session files for the tests of the fitted profile: observers
// at real sites count, hour by hour on the nights of a return, the meteors of a known activity
// profile, each with a perception of their own.  Only periods with the radiant at least 25
// degrees up are written (as an observer counts a shower), with Lm and F drawn per period; the
// counts are Poisson with mean (Teff / C) * ZHR(L) * perception, C as zhr works it out.
#pragma once

#include <cstdint>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "showerid/catalogue.hpp"
#include "zhr/input/utc_time.hpp"
#include "zhr/rates/activity_bins.hpp"
#include "zhr/rates/activity_fit.hpp"
#include "zhr/rates/period_geometry.hpp"
#include "zhr/rates/periods.hpp"

namespace zhr::simulation {

// One shower "TST" with a fixed radiant near the Perseids' (RA 48, Dec 58, 59 km/s), active on
// catalogue days 205 to 240 (late July to late August).
inline std::unique_ptr<showerid::Catalogue> perseidLikeCatalogue() {
  auto catalogue = std::make_unique<showerid::Catalogue>();
  catalogue->showers.showerCount = 1;
  showerid::ShowerEntry& entry = catalogue->showers.entries[1];
  entry.code = {'T', 'S', 'T'};
  entry.activityStart = 205;
  entry.activityEnd = 240;
  entry.velocity = 59;
  entry.firstPosition = 1;
  entry.positionCount = 1;
  catalogue->positions.positionTotal = 1;
  catalogue->positions.positions[1] = {205, 48, 58};
  return catalogue;
}

struct Site {
  const char* city;
  double latitude;
  double longitude;
};

// Observatories and towns of Europe, north to south.
inline constexpr Site sites[] = {
    {"Helsinki", 60.17, 24.94},       {"Armagh", 54.35, -6.65},  {"Sankt Andreasberg", 51.71, 10.52},
    {"Kyiv", 50.45, 30.52},           {"Ondrejov", 49.91, 14.78}, {"Monte Baldo", 45.70, 10.85},
    {"Toulouse", 43.60, 1.44},        {"Calar Alto", 37.22, -2.55}};

struct Settings {
  std::vector<ProfileComponent> truth;  // the profile counted
  double populationIndex = 2.2;
  std::int32_t year = 2016;
  std::int32_t firstNight = 7;  // August, evening date
  std::int32_t nights = 10;
  std::vector<double> perception = std::vector<double>(8, 1.0);  // per observer, up to 8
  std::uint64_t seed = 1;
};

struct Files {
  std::string rates;
  std::string sessions;
};

inline const std::string rateHeader =
    "\"Rate ID\";\"User ID\";\"Obs Session ID\";\"Start Date\";\"End Date\";Ra;Decl;Teff;F;Lm;"
    "Shower;Method;Number\n";
inline const std::string sessionHeader =
    "\"Session ID\";\"Start Date\";\"Observer ID\";\"Submitter ID\";\"Actual Observer Name\";"
    "\"Submitted by\";City;Country;Latitude;Longitude;Elevation\n";

inline std::string timeText(double seconds) {
  const std::int64_t day = dayOf(seconds);
  const CalendarDate date = calendarDateOf(day);
  const int secondOfDay = static_cast<int>(seconds - static_cast<double>(day * secondsPerDay));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", date.year, date.month, date.day,
                secondOfDay / 3600, secondOfDay / 60 % 60);
  return text;
}

inline Files simulate(const showerid::Catalogue& catalogue, const Settings& settings) {
  std::mt19937_64 random(settings.seed);
  std::uniform_int_distribution<int> limitSteps(0, 70);  // Lm 5.90 to 6.60
  std::uniform_int_distribution<int> cloudSteps(0, 20);  // F 1.00 to 1.20
  NightRadiantListCache nights(catalogue);
  Files files{rateHeader, sessionHeader};
  std::int32_t rateId = 0;
  char firstDate[32];
  std::snprintf(firstDate, sizeof firstDate, "%04d-08-%02d 00:00:00", settings.year, settings.firstNight);
  const double firstEvening = static_cast<double>(parseUtcTime(firstDate).value_or(0));
  for (std::size_t observer = 0; observer < settings.perception.size(); ++observer) {
    const Site& site = sites[observer % std::size(sites)];
    for (std::int32_t night = 0; night < settings.nights; ++night) {
      const std::string session = std::to_string(1000 * (observer + 1) + night);
      const double evening = firstEvening + night * 86400.0;
      files.sessions += session + ";\"" + timeText(evening + 20 * 3600.0) + "\";" +
                        std::to_string(observer + 1) + ";" + std::to_string(observer + 1) +
                        ";\"\";\"\";\"" + site.city + "\";\"\";" + std::to_string(site.latitude) +
                        ";" + std::to_string(site.longitude) + ";0\n";
      for (int hour = 19; hour < 28; ++hour) {
        const double start = evening + hour * 3600.0;
        const double middle = start + 1800.0;
        const std::optional<RadiantPlace> place =
            radiantPlace(nights, 1, middle, site.latitude, site.longitude);
        if (!place || place->elevation < 25.0) continue;
        // The Sun well down: no counting before 20h or after 3h local mean time.
        const double localHour = std::fmod(hour + site.longitude / 15.0 + 24.0, 24.0);
        if (localHour > 3.5 && localHour < 20.5) continue;
        const int lm = 590 + limitSteps(random);
        const int f = 100 + cloudSteps(random);
        const double c = correctionFactor(settings.populationIndex, lm / 100.0, f / 100.0,
                                          place->elevation, 1.0);
        const double mean = 1.0 / c * profileZhr(settings.truth, solarLongitudeAt(middle)) *
                            settings.perception[observer];
        std::poisson_distribution<int> counts(mean);
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "0;0;1.0000;%d.%02d00;%d.%02d;TST;C;%d", f / 100, f % 100,
                      lm / 100, lm % 100, counts(random));
        files.rates += std::to_string(++rateId) + ";" + std::to_string(observer + 1) + ";" + session +
                       ";\"" + timeText(start) + "\";\"" + timeText(start + 3600.0) + "\";" + numbers + "\n";
      }
    }
  }
  return files;
}

}  // namespace zhr::simulation
