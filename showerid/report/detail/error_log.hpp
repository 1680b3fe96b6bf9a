// The error log of showerid: one line per fault found in the observation report.
//
//   block fault:   column 1 blank, 2-21 block label, 22-23 blank, 24 on the fault text
//   meteor fault:  column 1 blank, 2-21 block label, 22-23 blank, 24 "M",
//                  25-28 meteor number, 29-30 blank, 31-33 fault code
//
// The log's unit is bound to its file by the first line written, so a report without faults
// creates no log file.
#pragma once

#include <cstdint>
#include <string_view>

#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/report_faults.hpp"
#include "showerid/units.hpp"

namespace showerid {

class ErrorLog final : public ReportFaultListener {
 public:
  explicit ErrorLog(int unit = errorLogUnit) : unit_(unit) {}

  void blockFault(const BlockLabel& label, std::string_view text) override;

  // A meteor number wider than four columns is written as "****".
  void meteorFault(const BlockLabel& label, std::int32_t meteorNumber,
                   std::string_view faultCode) override;

 private:
  int unit_;
};

}  // namespace showerid
