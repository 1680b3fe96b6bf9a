// The shower catalogue as the programs beside showerid read it: both files in a folder the user
// names, a missing file a fault rather than an empty catalogue, and the loader's console lines
// kept back unless the catalogue is faulty.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"

namespace showerid {

// "roje.tab" and "roje.kor" in `folder`; the working directory's files keep their plain names.
CatalogueFiles catalogueFilesIn(const std::string& folder);

// Reads the catalogue with showerid's checks.  Nothing when it is valid; else the loader's lines
// go to `faultLines`, one a line, and the fault is returned: "the shower catalogue (roje.tab,
// roje.kor) is faulty".
std::optional<std::string> readCatalogueQuietly(Catalogue& catalogue, const CatalogueFiles& files,
                                                std::ostream& faultLines);

// Both files of `folder` checked as readable files, then read as readCatalogueQuietly reads them.
// Nothing when the catalogue is valid; else the fault: "cannot read roje.tab: No such file or
// directory", or the faulty catalogue's.
std::optional<std::string> readCatalogueIn(const std::string& folder, Catalogue& catalogue,
                                           std::ostream& faultLines);

}  // namespace showerid
