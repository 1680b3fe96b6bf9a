/*
 * Turns each reported fault into one record on the unit given at construction, with a separate
 * layout for block and meteor faults.
 */
#include "showerid/report/detail/error_log.hpp"

#include "common/record_io/record_io.hpp"

namespace showerid {

void ErrorLog::blockFault(const BlockLabel& label, std::string_view text) {
  static const record_io::Layout blockFaultLine{"1X,A20,2X,A"};
  record_io::writeRecord(unit_, blockFaultLine, {label, text});
}

void ErrorLog::meteorFault(const BlockLabel& label, std::int32_t meteorNumber,
                           std::string_view faultCode) {
  // Meteor 7 comes out as M, three blanks and 7.
  static const record_io::Layout meteorFaultLine{"1X,A20,2X,'M',I4,2X,A3"};
  record_io::writeRecord(unit_, meteorFaultLine, {label, meteorNumber, faultCode});
}

}  // namespace showerid
