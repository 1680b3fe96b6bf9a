// showerid: assigns the meteors of a visual observation report to the meteor showers of the
// catalogue "roje.tab" / "roje.kor".
//
//   showerid [report [results [errors]]]
//
// The report is read first; the result file and the error log take the next arguments in the
// order in which they are first written.  A missing name is asked for at the console.
#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"

int main(int argc, char** argv) {
  record_io::setCommandLine(argc, argv);

  showerid::Catalogue catalogue;
  showerid::loadCatalogue(catalogue);

  const showerid::EndKind end = showerid::processReport(catalogue);
  record_io::stopRun(end == showerid::EndKind::Complete ? "Fin" : "Err");
}
