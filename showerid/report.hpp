// The front door of showerid's report library, for the programs that share it: the walk
// through an observation report and its events, the block texts as the charts show them, the
// day counts of a night and the sidereal time of the station, and a night as the charts hold it.
#pragma once

#include "showerid/report/block_text.hpp"
#include "showerid/report/calendar.hpp"
#include "showerid/report/charted_night.hpp"
#include "showerid/report/report_driver.hpp"
#include "showerid/report/sidereal_time.hpp"
