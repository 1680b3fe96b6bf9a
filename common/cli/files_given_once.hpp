// Input files named on the command line, each read once: a file named twice (the same name
// again, another spelling, a link to it) would count everything in it twice.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace meteor_cli {

// `names` without those that name a file named before, in their order.  Each one dropped gets
// a line on `warnings`: "<program>: <name>: given twice, read once" for the same name, or
// "<program>: <name>: the same file as <earlier name>, read once".  A name that names nothing
// that can be found is kept (its reader then says what is wrong with it).
std::vector<std::string> filesGivenOnce(std::string_view program,
                                        const std::vector<std::string>& names,
                                        std::ostream& warnings);

}  // namespace meteor_cli
