// Loading and checking of the catalogue files "roje.tab" and "roje.kor".
#pragma once

#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

// Reads both files of the working directory through the catalogue unit and fills `catalogue`.
// Returns only when the whole catalogue is valid; any fault is reported on the console and ends
// the program with the stop word "Err Init".
void loadCatalogue(Catalogue& catalogue);

}  // namespace showerid
