// Loading and checking of the catalogue files "roje.tab" and "roje.kor".
#pragma once

#include <string>
#include <string_view>

#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

// Where the two catalogue files are read from.
struct CatalogueFiles {
  std::string showerFile = "roje.tab";
  std::string correctionFile = "roje.kor";
  // showerid's way: a missing file is read as an empty one (its load fails with the message of
  // an empty file), and a line on the standard error stream names it and the folder it was
  // looked for in; nothing is created.  Otherwise a missing file is a file that cannot be read.
  bool missingAsEmpty = true;
};

// Where the loader's messages go: " Inicializace dat roju" at the start, one line per fault
// found, " Konec inicializace" after a valid catalogue.  Each text is one console line as
// showerid shows it, its first character the blank of the console's first column.
class CatalogueMessages {
 public:
  virtual void message(std::string_view text) = 0;

 protected:
  ~CatalogueMessages() = default;
};

// Reads both files through the catalogue unit and fills `catalogue`.  True when the whole
// catalogue is valid; false after a fault, whose messages `messages` has received.
bool readCatalogue(Catalogue& catalogue, const CatalogueFiles& files, CatalogueMessages& messages);

// showerid's load: both files of the working directory, the messages on the console.  Returns
// only when the whole catalogue is valid; any fault ends the program with the stop word
// "Err Init".
void loadCatalogue(Catalogue& catalogue);

}  // namespace showerid
