// The walk of showerid through the observation report, from the first line to its end.
#pragma once

#include "showerid/catalogue/catalogue.hpp"
#include "showerid/report/report_reader.hpp"

namespace showerid {

// Reads the report event by event: lists the radiants of each night when its meteor list
// opens and associates every checked meteor with them.  Returns how the report ended.
EndKind processReport(const Catalogue& catalogue);

}  // namespace showerid
