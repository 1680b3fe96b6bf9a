#include "magdist/column_settings.hpp"

#include "common/record_io/record_io.hpp"

namespace magdist {

ColumnSettings askColumnSettings() {
  for (;;) {
    record_io::writePrompt(" Zadejte pocatecni sloupce pro roj a pro jasnost: ");
    // Every answer starts from zeros: a value that the answer does not give (it ends early
    // with "/") is 0 and so out of range, whatever an earlier answer said.
    ColumnSettings columns;
    record_io::readValues(record_io::consoleUnit,
                          {columns.showerColumn, columns.magnitudeColumn});
    if (columnsAreValid(columns)) return columns;
    record_io::writeMessage({" Chybne zadani sloupcu!"});
  }
}

}  // namespace magdist
