// --exclude-observer: the rows of the observers named leave the observations before any
// selection, each counted by the reason "observer left out with --exclude-observer".
#include "zhr/rates/observer_exclusion.hpp"

#include <algorithm>
#include <vector>

namespace zhr {

// Works in two passes over flags indexed by id number: the rate pass marks the sessions of the
// rows it drops, and the magnitude pass reads those marks, so the rates must go first.
void excludeObservers(Observations& observations, std::span<const std::string> ids) {
  std::vector<bool> excluded(static_cast<std::size_t>(observations.observerIds.size()), false);
  bool any = false;
  for (const std::string& id : ids) {
    const std::int32_t number = observations.observerIds.find(id);
    // An id with a negative number is passed over silently; the other ids still take effect.
    if (number < 0) continue;
    excluded[static_cast<std::size_t>(number)] = true;
    any = true;
  }
  if (!any) return;
  std::vector<bool> sessionExcluded(static_cast<std::size_t>(observations.sessionIds.size()), false);
  // This test also marks and counts, which holds because remove_if applies it exactly once to each
  // row.
  const auto leftOut = [&](const RateRow& row) {
    if (row.observer < 0 || !excluded[static_cast<std::size_t>(row.observer)]) return false;
    sessionExcluded[static_cast<std::size_t>(row.session)] = true;
    observations.skips.add(FileKind::Rate, SkipReason::ExcludedObserver);
    return true;
  };
  std::vector<RateRow>& rates = observations.rates;
  rates.erase(std::remove_if(rates.begin(), rates.end(), leftOut), rates.end());
  std::vector<MagnitudeRow>& magnitudes = observations.magnitudes;
  magnitudes.erase(std::remove_if(magnitudes.begin(), magnitudes.end(),
                                  [&](const MagnitudeRow& row) {
                                    const std::size_t session = static_cast<std::size_t>(row.session);
                                    // A negative session becomes a huge index in the cast, -1 the
                                    // largest size_t, so the size comparison must come before the
                                    // lookup; such a row stays.
                                    if (session >= sessionExcluded.size() || !sessionExcluded[session])
                                      return false;
                                    observations.skips.add(FileKind::Magnitude, SkipReason::ExcludedObserver);
                                    return true;
                                  }),
                   magnitudes.end());
}

}  // namespace zhr
