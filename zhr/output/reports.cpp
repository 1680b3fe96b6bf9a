// The console report and the CSV tables (RFC 4180, UTF-8, LF): numbers with fixed decimals,
// correctly rounded (common/output), times UTC to the minute "YYYY-MM-DD HH:MM".
#include "zhr/output/reports.hpp"

#include <cstdio>

#include "common/output/escape.hpp"
#include "common/output/decimal_text.hpp"
#include "zhr/input/utc_time.hpp"

namespace zhr {
namespace {

using meteor_output::fixedText;

// Right-aligns by adding spaces on the left: "12.5" at width 9 gets five. Text that already fills
// the width comes back whole, so a large number pushes its row out of line but loses no digit. The
// early return also keeps the unsigned subtraction below from wrapping round to a huge count.
std::string padded(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

// Only exactly 1 takes the singular; 0 reads "0 magnitude rows".
std::string rowsText(std::int32_t rows) {
  return std::to_string(rows) + (rows == 1 ? " magnitude row" : " magnitude rows");
}

void appendBinTable(std::string& out, const ReturnProfile& profile) {
  // The heading is laid out by hand to match the widths below: 12, then two spaces and the 16
  // characters of the time, then 9, 11, 9, 9 and 9. A change to one width needs the same change
  // here.
  out += "  sol. long.  time (UTC)        periods  observers  meteors      ZHR    error\n";
  for (const ActivityBin& bin : profile.bins) {
    out += padded(fixedText(bin.solarLongitude, 3), 12);
    out += "  " + minuteText(bin.time);
    out += padded(std::to_string(bin.periods), 9);
    out += padded(std::to_string(bin.observers), 11);
    out += padded(fixedText(bin.meteors, 0), 9);
    out += padded(fixedText(bin.zhr, 1), 9);
    out += padded(fixedText(bin.zhrError, 1), 9);
    out += '\n';
  }
}

// Walks every pair of file kind and skip reason by casting indices, which relies on both enums
// running from 0 without gaps and ending in `count`. The lines are gathered first because the
// heading depends on whether there are any.
void appendSkips(std::string& out, const SkipCounts& skips) {
  std::string lines;
  for (std::size_t kind = 0; kind < static_cast<std::size_t>(FileKind::count); ++kind) {
    for (std::size_t reason = 0; reason < static_cast<std::size_t>(SkipReason::count); ++reason) {
      const std::int64_t count =
          skips.count(static_cast<FileKind>(kind), static_cast<SkipReason>(reason));
      if (count == 0) continue;
      lines += "  " + std::string(kindName(static_cast<FileKind>(kind))) + " rows, " +
               std::string(reasonText(static_cast<SkipReason>(reason))) + ": " +
               std::to_string(count) + '\n';
    }
  }
  out += lines.empty() ? "Skipped rows: none\n" : "Skipped rows:\n" + lines;
}

}  // namespace

// The caller supplies the plus-minus sign; consoleReport passes the ASCII "+-". A given r is
// printed without an error, since no fit stands behind it.
std::string populationIndexText(const ReturnProfile& profile, std::string_view plusMinus) {
  const PopulationFit& fit = profile.fit;
  switch (profile.source) {
    case PopulationIndexSource::Given:
      return "r = " + fixedText(profile.populationIndex, 3) + " (given)";
    case PopulationIndexSource::Fitted:
      return "r = " + fixedText(profile.populationIndex, 3) + " " + std::string(plusMinus) +
             " " + fixedText(fit.error, 3) + " (fitted from " + fixedText(fit.meteors, 1) +
             " meteors in " + rowsText(fit.rows) + ")";
    // Leaves the switch for the text below, which still reads the fit: its reason, meteors and
    // rows have to be filled in even when no r came out.
    case PopulationIndexSource::Missing: break;
  }
  return "no r: " + std::string(noFitReason(fit.reason)) + " (" + fixedText(fit.meteors, 1) +
         " meteors in " + rowsText(fit.rows) + ")";
}

std::string consoleReport(const std::vector<ShowerProfile>& showers, const SkipCounts& skips) {
  std::string out;
  for (const ShowerProfile& shower : showers) {
    // A shower without returns still gets a line, so it does not vanish from the report.
    if (shower.returns.empty()) {
      out += shower.code + ": no selected periods\n\n";
      continue;
    }
    for (const ReturnProfile& profile : shower.returns) {
      out += shower.code + " " + std::to_string(profile.year) + ": " +
             std::to_string(profile.periods) + (profile.periods == 1 ? " period, " : " periods, ") +
             populationIndexText(profile, "+-");
      // The r text has not been ended with a newline yet, so this continues the same line; the bin
      // table and the fit are then passed over.
      if (profile.source == PopulationIndexSource::Missing) {
        out += "; skipped, give r with --r\n\n";
        continue;
      }
      out += '\n';
      appendBinTable(out, profile);
      // Printed for a failed fit too, as fitLines then gives the reason; the CSV reports leave
      // such returns out.
      if (profile.fitted) out += fitLines(*profile.fitted);
      out += '\n';
    }
  }
  // The counts cover the whole input, not one shower, so they come once, after the loop.
  appendSkips(out, skips);
  return out;
}

std::string csvReport(const std::vector<ShowerProfile>& showers) {
  std::string out;
  // The names and the values of each record are matched by position alone, so a new column must go
  // into the same place in both lists.
  meteor_output::appendCsvRecord(out, {"shower", "year", "bin_start", "bin_end", "solar_longitude",
                                       "time_utc", "periods", "observers", "meteors", "teff", "r",
                                       "zhr", "zhr_error"});
  for (const ShowerProfile& shower : showers) {
    for (const ReturnProfile& profile : shower.returns) {
      const std::string year = std::to_string(profile.year);
      // The same r for every bin of the return, so it is formatted once. A return without bins
      // writes no record, and this text is then unused.
      const std::string r = fixedText(profile.populationIndex, 3);
      for (const ActivityBin& bin : profile.bins) {
        // bin_end is bin_start plus the width and is not reduced: a 1 degree bin from 359.5 ends
        // at 360.500, while its solar_longitude may read 0.200. teff is the plain sum of hours,
        // not the corrected time that zhr is divided by, so zhr cannot be recomputed from these
        // columns. A bin with 0 meteors and 5 corrected hours has zhr 0.5 / 5 = 0.1, not 0.
        meteor_output::appendCsvRecord(
            out, {shower.code, year, fixedText(bin.binStart, 3), fixedText(bin.binEnd, 3),
                  fixedText(bin.solarLongitude, 3), minuteText(bin.time),
                  std::to_string(bin.periods), std::to_string(bin.observers),
                  fixedText(bin.meteors, 0), fixedText(bin.teff, 2), r,
                  fixedText(bin.zhr, 1), fixedText(bin.zhrError, 1)});
      }
    }
  }
  return out;
}

std::string fitLines(const ReturnFit& fitted) {
  const ProfileFit& fit = fitted.fit;
  // A failed fit yields this one line and returns before the components are touched.
  if (fit.failure != FitFailure::None)
    return "  no fitted profile: " + std::string(fitFailureText(fit.failure)) + " (" +
           std::to_string(fit.periods) + (fit.periods == 1 ? " period, " : " periods, ") +
           fixedText(fit.meteors, 0) + " meteors)\n";
  std::string out;
  for (std::size_t k = 0; k < fit.components.size(); ++k) {
    const ProfileComponent& c = fit.components[k];
    // A lone component goes unnumbered; several are counted from 1.
    out += fit.components.size() == 1 ? "  fitted maximum" : "  fitted component " + std::to_string(k + 1);
    // timesOfMaximum runs parallel to the components and must hold an entry for each. phi belongs
    // to the whole fit and so repeats on each line.
    out += ": " + fixedText(c.lambdaMax, 3) + " +- " + fixedText(c.lambdaMaxError, 3) +
           " deg (" + minuteText(fitted.timesOfMaximum[k]) + " UTC), ZHR " +
           fixedText(c.zhrMax, 1) + " +- " + fixedText(c.zhrMaxError, 1) + ", B+ " +
           fixedText(c.bPlus, 3) + ", B- " + fixedText(c.bMinus, 3) + ", phi " +
           fixedText(fit.dispersion, 2) + '\n';
  }
  return out;
}

std::string fitCsvReport(const std::vector<ShowerProfile>& showers) {
  std::string out;
  meteor_output::appendCsvRecord(
      out, {"shower", "year", "component", "periods", "meteors", "lambda_max", "lambda_max_error",
            "time_max_utc", "zhr_max", "zhr_max_error", "b_plus", "b_plus_error", "b_minus",
            "b_minus_error", "fwhm", "dispersion", "deviance"});
  for (const ShowerProfile& shower : showers) {
    for (const ReturnProfile& profile : shower.returns) {
      // The test for a fit must come first, as the second half reads through it.
      if (!profile.fitted || profile.fitted->fit.failure != FitFailure::None) continue;
      const ProfileFit& fit = profile.fitted->fit;
      for (std::size_t k = 0; k < fit.components.size(); ++k) {
        const ProfileComponent& c = fit.components[k];
        // periods, meteors, dispersion and deviance describe the whole fit and repeat for each
        // component, so adding them up over a return's records counts them twice or more.
        meteor_output::appendCsvRecord(
            out, {shower.code, std::to_string(profile.year), std::to_string(k + 1),
                  std::to_string(fit.periods), fixedText(fit.meteors, 0),
                  fixedText(c.lambdaMax, 3), fixedText(c.lambdaMaxError, 3),
                  minuteText(profile.fitted->timesOfMaximum[k]), fixedText(c.zhrMax, 1),
                  fixedText(c.zhrMaxError, 1), fixedText(c.bPlus, 3),
                  fixedText(c.bPlusError, 3), fixedText(c.bMinus, 3),
                  fixedText(c.bMinusError, 3), fixedText(c.fwhm(), 3),
                  fixedText(fit.dispersion, 2), fixedText(fit.deviance, 1)});
      }
    }
  }
  return out;
}

std::string observerCsvReport(const std::vector<ShowerProfile>& showers) {
  std::string out;
  meteor_output::appendCsvRecord(out, {"shower", "year", "observer", "periods", "teff", "meteors",
                                       "expected", "ratio", "ratio_error"});
  for (const ShowerProfile& shower : showers) {
    for (const ReturnProfile& profile : shower.returns) {
      // The same condition as in fitCsvReport, so both tables cover the same fits and can be
      // joined on shower and year.
      if (!profile.fitted || profile.fitted->fit.failure != FitFailure::None) continue;
      // The observers hang on the return's fit, not on a component: a fit with two components
      // still gives one record per entry here.
      for (const ObserverRatio& observer : profile.fitted->observers) {
        meteor_output::appendCsvRecord(
            out, {shower.code, std::to_string(profile.year), observer.observer,
                  std::to_string(observer.periods), fixedText(observer.teff, 2),
                  fixedText(observer.meteors, 0), fixedText(observer.expected, 2),
                  fixedText(observer.ratio(), 2), fixedText(observer.ratioError(), 2)});
      }
    }
  }
  return out;
}

}  // namespace zhr
