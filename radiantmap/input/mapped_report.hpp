// What radiantmap keeps of its reports: every night with its radiant list, and every meteor that
// can be traced back, with the trail geometry of the association.  Nights are numbered over all
// reports in the order read, as showerchart numbers the nights of one report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/output/text_encoding.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/association.hpp"
#include "showerid/report.hpp"

namespace radiantmap {

// A meteor of a map: plotted above the horizon with distinct begin and end points.
struct MappedMeteor {
  std::int32_t night = 0;            // index into MappedReport::nights
  std::int32_t meteorNumber = 0;
  std::int32_t timeSeconds = 0;
  double speed = 0.0;                // degrees per second as written; 0 for none or a letter
  double solarLongitude = 0.0;       // degrees, J2000.0; NaN when the night's date is faulty
  showerid::TrailGeometry trail;     // ends, zenith, midpoint, pole, zM, length
};

// A night as showerid's library holds it for the charts, and its meteors among the report's.
struct MappedNight : showerid::ChartedNight {
  std::int32_t firstMeteor = 0, endMeteor = 0;  // its meteors in MappedReport::meteors
  std::int32_t checkedMeteors = 0;   // meteor lines that passed the checks
  std::int32_t faultyLines = 0;
};

struct MappedReport {
  std::vector<MappedNight> nights;
  std::vector<MappedMeteor> meteors;
};

// The walk of one report through showerid's reader and association; several reports add to
// the same MappedReport.
class MapWalk final : public showerid::ReportClient, public showerid::ReportFaultListener {
 public:
  explicit MapWalk(MappedReport& report) : report_(report) {}

  void blockOpened(const showerid::BlockHeader& header,
                   const showerid::BlockValues& block) override;
  void meteorListOpened(const showerid::BlockValues& block,
                        const showerid::NightRadiantList& list) override;
  void meteorDecided(const showerid::MeteorOutcome& outcome) override;
  void blockFault(const showerid::BlockLabel&, std::string_view) override {}
  void meteorFault(const showerid::BlockLabel& label, std::int32_t meteorNumber,
                   std::string_view faultCode) override;

  // Ends the report's last night.
  void finish();

 private:
  void endNight();

  MappedReport& report_;
  showerid::ChartedNightFill fill_;
  bool nightOpen_ = false;
  bool dateValid_ = false;
  std::int32_t eveningDaysSince2000_ = 0;  // the evening date, days from 2000 January 1
};

// The solar longitude of a meteor seen `timeSeconds` after 0h UT, the time as the report writes
// it: times before 12:00:00 belong to the morning date, a day after the evening date (as the
// sidereal time counts them).  `eveningDaysSince2000` is the evening date, days from 2000
// January 1 (showerid's day count of the block).
double meteorSolarLongitude(std::int32_t eveningDaysSince2000, std::int32_t timeSeconds);

}  // namespace radiantmap
