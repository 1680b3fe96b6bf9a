// The front door of showerid's catalogue library, for the programs that share it: the shower
// tables and their loading (from the working directory or a folder), and the radiants of a night.
#pragma once

#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_in_folder.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/catalogue/night_radiants.hpp"
