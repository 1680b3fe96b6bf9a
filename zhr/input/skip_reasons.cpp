// kindName, reasonText: the words of zhr's closing summary of skipped rows, "rate rows, F below
// 1: 3", one phrase per reason in the order of SkipReason.
//
// The faulty-row reasons name the field and the bound it breaks (Teff in hours, Lm in
// magnitudes, counts in meteors), so that an observer finds the row in the export; the
// selection reasons name the option that set the bound (--min-elevation, --min-lm, --max-f).
#include "zhr/input/skip_reasons.hpp"

namespace zhr {

std::string_view kindName(FileKind kind) {
  switch (kind) {
    case FileKind::Rate: return "rate";
    case FileKind::Magnitude: return "magnitude";
    case FileKind::Session: return "session";
    case FileKind::count: break;
  }
  return {};
}

std::string_view reasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::FewerFields: return "fewer fields than the header";
    case SkipReason::LineTooLong: return "a line longer than 1 MB";
    case SkipReason::UnclosedQuote: return "a quoted field not closed by the end of the next line";
    case SkipReason::RepeatedRate: return "a Rate ID given twice (first kept)";
    case SkipReason::RepeatedMagnitude: return "a Magnitude ID given twice (first kept)";
    case SkipReason::BadDate: return "a date that is not YYYY-MM-DD HH:MM:SS";
    case SkipReason::NotANumber: return "a number field that is not a number";
    case SkipReason::NegativeNumber: return "a negative count";
    case SkipReason::CountTooLarge: return "a count above 1000000";
    case SkipReason::NumberNotWhole: return "a Number that is not a whole number";
    case SkipReason::TeffOutOfRange: return "Teff not above 0 or above 12 h";
    case SkipReason::CloudFactorBelowOne: return "F below 1";
    case SkipReason::LimitOutOfRange: return "Lm not above 0 or above 8";
    case SkipReason::EndNotAfterStart: return "end not after start";
    case SkipReason::NoSession: return "no session with its ID";
    case SkipReason::SessionWithoutPosition: return "its session has no valid position";
    case SkipReason::PositionNotANumber: return "latitude or longitude not a number";
    case SkipReason::PositionOutOfRange: return "latitude not in -90..90 or longitude not in -180..180";
    case SkipReason::RepeatedSession: return "a Session ID given twice (first kept)";
    case SkipReason::UnknownShower: return "shower not in the catalogue";
    case SkipReason::Inactive: return "shower not active in the night";
    case SkipReason::BelowElevation: return "radiant below the lowest elevation";
    case SkipReason::LimitTooBright: return "Lm below the lowest limiting magnitude";
    case SkipReason::TooCloudy: return "F above the highest cloud factor";
    case SkipReason::ExcludedObserver: return "observer left out with --exclude-observer";
    case SkipReason::count: break;
  }
  return {};
}

}  // namespace zhr
