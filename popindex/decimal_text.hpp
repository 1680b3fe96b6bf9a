// Numbers written with a fixed number of decimals, independent of the C locale.
#pragma once

#include <string>

namespace popindex {

// "2.09" for (2.0912, 2); "-0.00" never: a value that rounds to zero is written "0.00".
std::string fixedDecimals(double value, int decimals);

}  // namespace popindex
