#include "zhr/input/imo_files.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/platform/decimal_conversion.hpp"
#include "common/cli/command_line.hpp"
#include "common/platform/files.hpp"
#include "zhr/input/utc_time.hpp"

namespace zhr {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The roles of the columns each kind uses, in the order of the name tables below.
enum RateColumn { RateUser, RateSession, RateStart, RateEnd, RateTeff, RateF, RateLm, RateShower,
                  RateNumber, rateColumnCount };
constexpr std::string_view rateNames[] = {"User ID", "Obs Session ID", "Start Date", "End Date",
                                          "Teff", "F", "Lm", "Shower", "Number"};

enum MagnitudeColumn { MagSession, MagShower, MagStart, MagEnd, MagFirstCount };
constexpr std::string_view magnitudeNames[] = {
    "Obs Session ID", "Shower", "Start Date", "End Date", "Mag N6", "Mag N5", "Mag N4",
    "Mag N3", "Mag N2", "Mag N1", "Mag 0", "Mag 1", "Mag 2", "Mag 3", "Mag 4", "Mag 5",
    "Mag 6", "Mag 7"};
static_assert(std::size(magnitudeNames) == MagFirstCount + magnitudeColumns);

enum SessionColumn { SessionIdColumn, SessionLatitude, SessionLongitude };
constexpr std::string_view sessionNames[] = {"Session ID", "Latitude", "Longitude"};

struct KindColumns {
  FileKind kind;
  std::string_view idName;  // the name that tells the kind
  const std::string_view* names;
  std::size_t count;
};
constexpr KindColumns kinds[] = {
    {FileKind::Rate, "Rate ID", rateNames, std::size(rateNames)},
    {FileKind::Magnitude, "Magnitude ID", magnitudeNames, std::size(magnitudeNames)},
    {FileKind::Session, "Session ID", sessionNames, std::size(sessionNames)},
};

// The exports write some numbers with a '+'.
std::optional<double> numberOf(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return platform::finiteNumber(text);
}

}  // namespace

bool ShowerChoice::keeps(std::string_view code) const {
  if (codes.empty()) return code != sporadicCode && !code.empty();
  for (const std::string& chosen : codes)
    if (chosen == code) return true;
  return false;
}

ImoFileReader::ImoFileReader(Observations& observations, const ShowerChoice& choice)
    : observations_(observations), choice_(choice) {}

bool ImoFileReader::line(std::string_view text) {
  if (!fault_.empty()) return false;
  if (firstLine_) {
    firstLine_ = false;
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  }
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (continuing_) {
    // A line end inside a quoted field belongs to the field.
    pending_ += '\n';
    pending_ += text;
    continuing_ = !fields_.split(pending_);
    if (continuing_) return true;
  } else {
    if (text.empty()) return true;  // blank lines, such as one at the end, hold no record
    if (!fields_.split(text)) {
      pending_.assign(text);
      continuing_ = true;
      return true;
    }
  }
  if (!kind_) return header();
  record();
  return true;
}

bool ImoFileReader::finish() {
  if (!fault_.empty()) return false;
  if (continuing_) {
    continuing_ = false;
    if (!kind_) {
      fault_ = "the header line ends inside a quoted name";
      return false;
    }
    observations_.skips.add(*kind_, SkipReason::FewerFields);
  }
  if (!kind_) {
    fault_ = "no header line: none of the IMO's rate, magnitude or session files";
    return false;
  }
  return true;
}

bool ImoFileReader::header() {
  headerFields_ = fields_.size();
  for (const KindColumns& candidate : kinds) {
    bool named = false;
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (sameName(trimmedField(fields_[i]), candidate.idName)) named = true;
    if (!named) continue;
    columns_.assign(candidate.count, -1);
    std::string missing;
    for (std::size_t role = 0; role < candidate.count; ++role) {
      for (std::size_t i = 0; i < fields_.size() && columns_[role] < 0; ++i)
        if (sameName(trimmedField(fields_[i]), candidate.names[role])) columns_[role] = static_cast<int>(i);
      if (columns_[role] < 0) {
        if (!missing.empty()) missing += ", ";
        missing += '"';
        missing += candidate.names[role];
        missing += '"';
      }
    }
    if (!missing.empty()) {
      fault_ = std::string("a ") + std::string(kindName(candidate.kind)) +
               " file without the column" + (missing.find(',') != std::string::npos ? "s " : " ") +
               missing;
      return false;
    }
    kind_ = candidate.kind;
    observations_.files[static_cast<std::size_t>(candidate.kind)] += 1;
    return true;
  }
  fault_ = "none of the IMO's rate, magnitude or session files (its header names no \"Rate ID\", "
           "\"Magnitude ID\" or \"Session ID\")";
  return false;
}

void ImoFileReader::record() {
  if (fields_.size() < headerFields_) {
    observations_.skips.add(*kind_, SkipReason::FewerFields);
    return;
  }
  switch (*kind_) {
    case FileKind::Rate: rateRow(); break;
    case FileKind::Magnitude: magnitudeRow(); break;
    case FileKind::Session: sessionRow(); break;
    case FileKind::count: break;
  }
}

void ImoFileReader::rateRow() {
  SkipCounts& skips = observations_.skips;
  const auto skip = [&skips](SkipReason reason) { skips.add(FileKind::Rate, reason); };
  const std::optional<std::int64_t> start = parseUtcTime(field(columns_[RateStart]));
  const std::optional<std::int64_t> end = parseUtcTime(field(columns_[RateEnd]));
  if (!start || !end) return skip(SkipReason::BadDate);
  const std::optional<double> teff = numberOf(field(columns_[RateTeff]));
  const std::optional<double> f = numberOf(field(columns_[RateF]));
  const std::optional<double> lm = numberOf(field(columns_[RateLm]));
  const std::optional<double> number = numberOf(field(columns_[RateNumber]));
  if (!teff || !f || !lm || !number) return skip(SkipReason::NotANumber);
  if (*number < 0.0) return skip(SkipReason::NegativeNumber);
  if (!(*teff > 0.0) || *teff > 12.0) return skip(SkipReason::TeffOutOfRange);
  if (*f < 1.0) return skip(SkipReason::CloudFactorBelowOne);
  if (!(*lm > 0.0) || *lm > 8.0) return skip(SkipReason::LimitOutOfRange);
  if (!(*end > *start)) return skip(SkipReason::EndNotAfterStart);

  const std::string_view code = field(columns_[RateShower]);
  if (!choice_.keeps(code)) return;
  RateRow row;
  row.session = observations_.sessionIds.numberOf(field(columns_[RateSession]));
  const std::string_view user = field(columns_[RateUser]);
  // Without a User ID the observer is taken as one of their own for each session.
  row.observer = user.empty() ? -1 - row.session : observations_.observerIds.numberOf(user);
  row.shower = observations_.showerCodes.numberOf(code);
  std::vector<bool>& inRates = observations_.showerInRates;
  if (inRates.size() <= static_cast<std::size_t>(row.shower)) inRates.resize(static_cast<std::size_t>(row.shower) + 1);
  if (!inRates[static_cast<std::size_t>(row.shower)]) {
    inRates[static_cast<std::size_t>(row.shower)] = true;
    observations_.rateShowerOrder.push_back(row.shower);
  }
  row.start = *start;
  row.end = *end;
  row.teff = *teff;
  row.cloudFactor = *f;
  row.limitingMagnitude = *lm;
  row.meteors = *number;
  observations_.rates.push_back(row);
}

void ImoFileReader::magnitudeRow() {
  SkipCounts& skips = observations_.skips;
  const auto skip = [&skips](SkipReason reason) { skips.add(FileKind::Magnitude, reason); };
  const std::optional<std::int64_t> start = parseUtcTime(field(columns_[MagStart]));
  const std::optional<std::int64_t> end = parseUtcTime(field(columns_[MagEnd]));
  if (!start || !end) return skip(SkipReason::BadDate);
  MagnitudeRow row;
  bool negative = false;
  for (int i = 0; i < magnitudeColumns; ++i) {
    const std::optional<double> count = numberOf(field(columns_[MagFirstCount + i]));
    if (!count) return skip(SkipReason::NotANumber);
    if (*count < 0.0) negative = true;
    row.counts[static_cast<std::size_t>(i)] = *count;
  }
  if (negative) return skip(SkipReason::NegativeNumber);
  if (!(*end > *start)) return skip(SkipReason::EndNotAfterStart);

  const std::string_view code = field(columns_[MagShower]);
  if (!choice_.keeps(code)) return;
  row.session = observations_.sessionIds.numberOf(field(columns_[MagSession]));
  row.shower = observations_.showerCodes.numberOf(code);
  row.start = *start;
  row.end = *end;
  observations_.magnitudes.push_back(row);
}

void ImoFileReader::sessionRow() {
  SkipCounts& skips = observations_.skips;
  const std::optional<double> latitude = numberOf(field(columns_[SessionLatitude]));
  const std::optional<double> longitude = numberOf(field(columns_[SessionLongitude]));
  const std::int32_t number = observations_.sessionIds.numberOf(field(columns_[SessionIdColumn]));
  std::vector<Session>& sessions = observations_.sessions;
  if (sessions.size() < static_cast<std::size_t>(observations_.sessionIds.size()))
    sessions.resize(static_cast<std::size_t>(observations_.sessionIds.size()));
  Session& session = sessions[static_cast<std::size_t>(number)];
  if (session.given) return skips.add(FileKind::Session, SkipReason::RepeatedSession);
  session.given = true;
  if (!latitude || !longitude) return skips.add(FileKind::Session, SkipReason::PositionNotANumber);
  if (*latitude < -90.0 || *latitude > 90.0 || *longitude < -180.0 || *longitude > 180.0)
    return skips.add(FileKind::Session, SkipReason::PositionOutOfRange);
  session.validPosition = true;
  session.latitude = *latitude;
  session.longitude = *longitude;
}

namespace {

// Feeds `reader` the lines of `text`; the last line may lack its line end.
void feedLines(std::string_view text, ImoFileReader& reader) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!reader.line(line)) return;
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> finished(ImoFileReader& reader, FileKind& kind) {
  if (!reader.finish()) return reader.fault();
  kind = *reader.kind();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readImoText(std::string_view text, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind) {
  ImoFileReader reader(observations, choice);
  feedLines(text, reader);
  return finished(reader, kind);
}

std::optional<std::string> readImoFile(const std::string& path, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind) {
  ImoFileReader reader(observations, choice);
  // Read in blocks; a line is handed over once its end is in the buffer, so only one block
  // (and one line running over its end) is held at a time.
  std::string carried;
  bool open = true;
  const std::string cause = platform::readInBlocks(path, [&](std::string_view chunk) {
    while (open) {
      const std::size_t end = chunk.find('\n');
      if (end == std::string_view::npos) {
        carried.append(chunk);
        break;
      }
      if (carried.empty()) {
        open = reader.line(chunk.substr(0, end));
      } else {
        carried.append(chunk.substr(0, end));
        open = reader.line(carried);
        carried.clear();
      }
      chunk.remove_prefix(end + 1);
    }
    return open;
  });
  if (!cause.empty()) return meteor_cli::cannotRead(path, cause);
  if (open && !carried.empty()) reader.line(carried);
  if (std::optional<std::string> fault = finished(reader, kind)) return path + ": " + *fault;
  return std::nullopt;
}

}  // namespace zhr
