// magdist: tables of the magnitude distribution of each shower, section by section, from a
// report whose data lines carry a three-letter shower code and a magnitude in columns that the
// user names at the start.
//
//   magdist [input [output]]
//   magdist --version   (the one argument, while no file has that name)
//
// The input is read first, so it takes the first argument and the output the second; a
// missing name is asked for at the console.
#include "common/cli/version_request.hpp"
#include "common/platform/program.hpp"
#include "common/record_io/record_io.hpp"
#include "magdist/column_settings.hpp"
#include "magdist/section_walk.hpp"

int main(int argc, char** argv) {
  platform::Utf8Arguments arguments(argc, argv);
  if (meteor_cli::asksForVersionAlone(arguments.count(), arguments.values()))
    return meteor_cli::printVersion("magdist");
  record_io::setCommandLine(arguments.count(), arguments.values());
  const magdist::ColumnSettings columns = magdist::askColumnSettings();
  const magdist::WalkEnd end = magdist::walkSections(columns);
  record_io::stopRun(end.stopWord, end.outcome);
}
