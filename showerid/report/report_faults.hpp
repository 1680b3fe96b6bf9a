// Where the report reader sends the faults it finds.  The error log is one listener; a program
// that shows the faults elsewhere is another.  The reader calls the listener at once, before it
// hands on the event that follows, so a listener sees faults and events in report order.
#pragma once

#include <cstdint>
#include <string_view>

#include "showerid/catalogue/night_radiants.hpp"

namespace showerid {

class ReportFaultListener {
 public:
  // A fault of the block (its header, locality line, meteor list) or of the report as a whole:
  // one of the reader's Czech fault texts, e.g. "Chybne datum".
  virtual void blockFault(const BlockLabel& label, std::string_view text) = 0;

  // A meteor line that failed its checks: its number in the list and the code of its first
  // fault ("CAS", "XXX", "VEL" or "POS").
  virtual void meteorFault(const BlockLabel& label, std::int32_t meteorNumber,
                           std::string_view faultCode) = 0;

 protected:
  ~ReportFaultListener() = default;
};

}  // namespace showerid
