// Observers left out of a run (--exclude-observer): their rate rows, and the magnitude rows of
// their sessions, take no part in the bins, the fitted profile or r.
#pragma once

#include <span>
#include <string>

#include "zhr/input/observations.hpp"

namespace zhr {

// Removes the rate rows whose User ID is one of `ids`, and the magnitude rows of every session
// such a row belongs to (the magnitude file is matched to observers through its sessions),
// counting each in `observations.skips`.
void excludeObservers(Observations& observations, std::span<const std::string> ids);

}  // namespace zhr
