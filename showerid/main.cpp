// showerid: assigns the meteors of a visual observation report to the meteor showers of the
// catalogue "roje.tab" / "roje.kor".
//
//   showerid [report [name] [name]]
//   showerid --version   (the one argument, while no file has that name)
//
// The report takes the first name; the result file and the error log take the next ones in the
// order in which they are first written, and the error log is created only when the report has
// a fault.  A missing name is asked for at the console.
#include "common/cli/version_request.hpp"
#include "common/platform/program.hpp"
#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"

int main(int argc, char** argv) {
  platform::Utf8Arguments arguments(argc, argv);
  if (meteor_cli::asksForVersionAlone(arguments.count(), arguments.values()))
    return meteor_cli::printVersion("showerid");
  record_io::setCommandLine(arguments.count(), arguments.values());

  showerid::Catalogue catalogue;
  showerid::loadCatalogue(catalogue);

  const showerid::EndKind end = showerid::processReport(catalogue);
  if (end == showerid::EndKind::Complete) record_io::stopRun("Fin");
  record_io::stopRun("Err", record_io::RunOutcome::Failed);
}
