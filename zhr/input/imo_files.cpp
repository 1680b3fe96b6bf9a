// ImoFileReader, readImoFile, readImoText: the rows of the IMO's Visual Meteor Database
// exports (rate, magnitude and session files) into Observations.
//
// A rate row is one counting period of one shower by one observer:
//   Start Date, End Date  UTC, "YYYY-MM-DD HH:MM:SS"; the end after the start
//   Teff                  effective observing time, hours, above 0 and at most 12
//   F                     correction for clouds in the field of view, at least 1
//   Lm                    limiting magnitude (magnitudes), above 0 and at most 8
//   Number                meteors of the shower seen, a whole count from 0 to 1,000,000
// A magnitude row holds the counts of one shower's meteors per whole magnitude from -6 to +7
// (halves where an observer split a meteor between two classes), each from 0 to 1,000,000; a
// session row the observing site: Latitude (-90 to 90) and Longitude (-180 to 180) in degrees,
// north and east positive.
//
// The quantities are those of the IMO's visual observing forms and the VMDB's export columns
// (the IMO's Handbook for Meteor Observers, Rendtel & Arlt eds., on visual observing); the
// bounds on Teff and Lm are those of one night's watch under any sky.  A row outside them, a row whose
// ID (Rate ID, Magnitude ID, Session ID) was given before, a line longer than maxLineBytes and
// a record whose quote does not close by the end of the next line are skipped and counted by
// their reason; the files are read in blocks, so that memory stays bounded whatever the input.
#include "zhr/input/imo_files.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "common/output/utf16_text.hpp"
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

// The largest count of one row: more meteors than any observer has counted in an hour of a
// storm by far, and small enough that every sum of the program stays exact and printable.
constexpr double maxCount = 1e6;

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
  if (text.size() > maxLineBytes) return overlongLine();
  if (continuing_) {
    // A line end inside a quoted field belongs to the field.
    pending_ += '\n';
    pending_ += text;
    continuing_ = false;
    if (fields_.split(pending_, separator_)) return kind_ ? (record(), true) : header(pending_);
    // Still open a line later: a stray quote, not a field that holds a line end.  Its row is
    // faulty, and the line that seemed to go on with it is a record of its own.
    if (!kind_) {
      fault_ = "the header line ends inside a quoted name";
      return false;
    }
    observations_.skips.add(*kind_, SkipReason::UnclosedQuote);
  }
  return startRecord(text);
}

bool ImoFileReader::startRecord(std::string_view text) {
  if (text.empty()) return true;  // blank lines, such as one at the end, hold no record
  if (!fields_.split(text, separator_)) {
    pending_.assign(text);
    continuing_ = true;
    return true;
  }
  if (!kind_) return header(text);
  record();
  return true;
}

bool ImoFileReader::overlongLine() {
  if (!fault_.empty()) return false;
  firstLine_ = false;
  const bool pending = continuing_;
  continuing_ = false;
  if (!kind_) {
    fault_ = "its first line is longer than 1 MB: none of the IMO's rate, magnitude or session "
             "files";
    return false;
  }
  if (pending) observations_.skips.add(*kind_, SkipReason::UnclosedQuote);
  observations_.skips.add(*kind_, SkipReason::LineTooLong);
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
    observations_.skips.add(*kind_, SkipReason::UnclosedQuote);
  }
  if (!kind_) {
    fault_ = "no header line: none of the IMO's rate, magnitude or session files";
    return false;
  }
  return true;
}

bool ImoFileReader::header(std::string_view record) {
  // The exports separate by ';'; one saved with ',' shows it in its header, whose names hold
  // neither: split by ';' it names no kind, split by ',' it does.
  if (findHeaderKind()) return true;
  if (fault_.empty() && fields_.split(record, ',')) {
    separator_ = ',';
    if (findHeaderKind()) return true;
  }
  if (fault_.empty())
    fault_ = "none of the IMO's rate, magnitude or session files (its header names no "
             "\"Rate ID\", \"Magnitude ID\" or \"Session ID\")";
  return false;
}

// Whether the header just split names a kind and every column it needs; a missing column is
// a fault.
bool ImoFileReader::findHeaderKind() {
  headerFields_ = fields_.size();
  for (const KindColumns& candidate : kinds) {
    int idColumn = -1;
    for (std::size_t i = 0; i < fields_.size() && idColumn < 0; ++i)
      if (sameName(trimmedField(fields_[i]), candidate.idName)) idColumn = static_cast<int>(i);
    if (idColumn < 0) continue;
    idColumn_ = idColumn;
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

bool ImoFileReader::firstOfItsId(FileKind kind, IdSet& ids) {
  const std::string_view id = field(idColumn_);
  if (id.empty() || ids.addNew(id)) return true;
  observations_.skips.add(kind, kind == FileKind::Rate ? SkipReason::RepeatedRate
                                                       : SkipReason::RepeatedMagnitude);
  return false;
}

void ImoFileReader::rateRow() {
  SkipCounts& skips = observations_.skips;
  const auto skip = [&skips](SkipReason reason) { skips.add(FileKind::Rate, reason); };
  if (!firstOfItsId(FileKind::Rate, observations_.rateIds)) return;
  const std::optional<std::int64_t> start = parseUtcTime(field(columns_[RateStart]));
  const std::optional<std::int64_t> end = parseUtcTime(field(columns_[RateEnd]));
  if (!start || !end) return skip(SkipReason::BadDate);
  const std::optional<double> teff = numberOf(field(columns_[RateTeff]));
  const std::optional<double> f = numberOf(field(columns_[RateF]));
  const std::optional<double> lm = numberOf(field(columns_[RateLm]));
  const std::optional<double> number = numberOf(field(columns_[RateNumber]));
  if (!teff || !f || !lm || !number) return skip(SkipReason::NotANumber);
  if (*number < 0.0) return skip(SkipReason::NegativeNumber);
  if (*number > maxCount) return skip(SkipReason::CountTooLarge);
  if (*number != std::floor(*number)) return skip(SkipReason::NumberNotWhole);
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
  if (!firstOfItsId(FileKind::Magnitude, observations_.magnitudeIds)) return;
  const std::optional<std::int64_t> start = parseUtcTime(field(columns_[MagStart]));
  const std::optional<std::int64_t> end = parseUtcTime(field(columns_[MagEnd]));
  if (!start || !end) return skip(SkipReason::BadDate);
  MagnitudeRow row;
  bool negative = false;
  bool tooLarge = false;
  for (int i = 0; i < magnitudeColumns; ++i) {
    const std::optional<double> count = numberOf(field(columns_[MagFirstCount + i]));
    if (!count) return skip(SkipReason::NotANumber);
    if (*count < 0.0) negative = true;
    if (*count > maxCount) tooLarge = true;
    row.counts[static_cast<std::size_t>(i)] = *count;
  }
  if (negative) return skip(SkipReason::NegativeNumber);
  if (tooLarge) return skip(SkipReason::CountTooLarge);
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

std::optional<std::string> finished(ImoFileReader& reader, FileKind& kind) {
  if (!reader.finish()) return reader.fault();
  kind = *reader.kind();
  return std::nullopt;
}

// Cuts text, fed in chunks, into lines for the reader.  A line ends at LF, CR LF or a CR alone
// (the line end of files saved as "CSV (Macintosh)").  A line is handed over once its end is in;
// the part of a line that runs over a chunk's end is carried, up to maxLineBytes: a longer line
// is told to the reader at once and the rest of it skipped.
class LineSplitter {
 public:
  explicit LineSplitter(ImoFileReader& reader) : reader_(reader) {}

  // False once the reader reads no more.
  bool feed(std::string_view chunk) {
    while (open_ && !chunk.empty()) {
      if (afterCr_) {
        afterCr_ = false;
        if (chunk.front() == '\n') {  // the LF of a CR LF
          chunk.remove_prefix(1);
          continue;
        }
      }
      const std::size_t end = chunk.find_first_of("\r\n");
      const std::string_view part = chunk.substr(0, end);
      if (skipping_) {
        // The rest of an overlong line: nothing of it is kept.
      } else if (carried_.size() + part.size() > maxLineBytes) {
        carried_.clear();
        skipping_ = true;
        open_ = reader_.overlongLine();
      } else if (end != std::string_view::npos && carried_.empty()) {
        open_ = reader_.line(part);
      } else {
        carried_.append(part);
        if (end != std::string_view::npos) {
          open_ = reader_.line(carried_);
          carried_.clear();
        }
      }
      if (end == std::string_view::npos) break;
      skipping_ = false;
      afterCr_ = chunk[end] == '\r';
      chunk.remove_prefix(end + 1);
    }
    return open_;
  }

  // After the last chunk: the last line, when it lacks its line end.
  void finish() {
    if (open_ && !carried_.empty()) open_ = reader_.line(carried_);
    carried_.clear();
  }

 private:
  ImoFileReader& reader_;
  std::string carried_;
  bool skipping_ = false;
  bool afterCr_ = false;  // the last line ended in a CR: an LF that follows belongs to it
  bool open_ = true;
};

}  // namespace

std::optional<std::string> readImoText(std::string_view text, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind) {
  ImoFileReader reader(observations, choice);
  LineSplitter lines(reader);
  const meteor_output::Utf16Order order = meteor_output::utf16Order(text);
  if (order == meteor_output::Utf16Order::None) {
    lines.feed(text);
  } else {
    std::string decoded;
    meteor_output::Utf16Decoder decoder(order);
    decoder.decode(text.substr(2), decoded);
    decoder.finish(decoded);
    lines.feed(decoded);
  }
  lines.finish();
  return finished(reader, kind);
}

std::optional<std::string> readImoFile(const std::string& path, const ShowerChoice& choice,
                                       Observations& observations, FileKind& kind) {
  ImoFileReader reader(observations, choice);
  LineSplitter lines(reader);
  // Only one block and one line running over its end are held.  The first two bytes tell UTF-16
  // by its mark; its blocks are decoded to UTF-8 before they are cut into lines.
  std::string start;  // the first bytes, until there are two to tell the mark by
  bool markChecked = false;
  std::optional<meteor_output::Utf16Decoder> decoder;
  std::string decoded;
  bool open = true;
  const auto feed = [&](std::string_view chunk) {
    if (!decoder) return lines.feed(chunk);
    decoded.clear();
    decoder->decode(chunk, decoded);
    return lines.feed(decoded);
  };
  const auto checkMark = [&](std::string_view bytes) {
    markChecked = true;
    const meteor_output::Utf16Order order = meteor_output::utf16Order(bytes);
    if (order == meteor_output::Utf16Order::None) return feed(bytes);
    decoder.emplace(order);
    return feed(bytes.substr(2));
  };
  const std::string cause = platform::readInBlocks(path, [&](std::string_view block) {
    if (markChecked) return open = feed(block);
    if (start.empty() && block.size() >= 2) return open = checkMark(block);
    start.append(block);
    if (start.size() >= 2) open = checkMark(start);
    return open;
  });
  if (!cause.empty()) return meteor_cli::cannotRead(path, cause);
  if (open && !markChecked && !start.empty()) open = checkMark(start);
  if (open && decoder) {
    decoded.clear();
    decoder->finish(decoded);
    lines.feed(decoded);
  }
  lines.finish();
  if (std::optional<std::string> fault = finished(reader, kind)) return path + ": " + *fault;
  return std::nullopt;
}

}  // namespace zhr
