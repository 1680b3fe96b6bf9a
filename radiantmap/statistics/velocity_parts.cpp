/*
 * Writes the results of some velocities of a run as bytes and joins such parts into one
 * VelocityResults, so that the velocities can be worked out apart. velocityPartBytes and
 * addVelocityPart go through the same fields in the same order, so a change to one needs the same
 * change in the other. The RunShape from runShapeOf ties a part to its run. The joining side
 * starts with noVelocities, adds the parts in turn, and asks holdsEveryVelocity before the maps
 * are finished.
 */
#include "radiantmap/statistics/velocity_parts.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace radiantmap {

namespace {

// The first bytes of a part. If the layout changes and this text does not, bytes in the old layout
// get past the first check.
constexpr std::string_view partMark = "radiantmap velocities 1\n";

// Copies the value as it lies in memory, so the writing and reading machines must agree on byte
// order and number formats.
template <typename T>
void put(std::string& bytes, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes.append(raw, sizeof(T));
}

// Reads the bytes in order; once anything is missing every later read fails too.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  bool get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes and at_ at 8, a
    // double finds 2 bytes and fails, leaving value as it was.
    if (!ok_ || bytes_.size() - at_ < sizeof(T)) return ok_ = false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool take(std::string_view expected) {
    // substr stops at the end of the bytes, so a rest that is too short simply compares unequal.
    if (!ok_ || bytes_.substr(at_, expected.size()) != expected) return ok_ = false;
    at_ += expected.size();
    return true;
  }
  bool atEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Field by field and not the struct as a whole, so that no padding bytes get in; sameShape reads
// in this order.
void putShape(std::string& bytes, const RunShape& shape) {
  put(bytes, shape.maps);
  put(bytes, shape.velocities);
  put(bytes, shape.cells);
  put(bytes, shape.nullMaps);
  put(bytes, shape.meteors);
  put(bytes, shape.fingerprint);
}

// The comparisons come after the six reads in the && chain, so they see only values that were
// really read.
bool sameShape(Reader& in, const RunShape& shape) {
  RunShape read;
  return in.get(read.maps) && in.get(read.velocities) && in.get(read.cells) &&
         in.get(read.nullMaps) && in.get(read.meteors) && in.get(read.fingerprint) &&
         read.maps == shape.maps && read.velocities == shape.velocities &&
         read.cells == shape.cells && read.nullMaps == shape.nullMaps &&
         read.meteors == shape.meteors && read.fingerprint == shape.fingerprint;
}

// FNV-1a over the bytes of the values given.
class Fingerprint {
 public:
  template <typename T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    // The product wraps modulo 2^64, as the hash intends.
    for (const unsigned char byte : raw) hash_ = (hash_ ^ byte) * 0x100000001b3u;
  }
  void add(std::string_view text) {
    // The length goes in first, so that "ab" followed by "c" differs from "a" followed by "bc".
    add(static_cast<std::uint64_t>(text.size()));
    for (const char c : text) add(c);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};

void putVelocity(std::string& bytes, const VelocityResult& result) {
  put(bytes, static_cast<std::uint32_t>(result.candidates.size()));
  for (const PeakCandidate& candidate : result.candidates) {
    put(bytes, candidate.velocityIndex);
    put(bytes, candidate.cell);
    put(bytes, candidate.z);
    put(bytes, candidate.excess);
    put(bytes, candidate.background);
    for (const double component : candidate.position) put(bytes, component);
  }
  put(bytes, static_cast<std::uint32_t>(result.replicateMaxima.size()));
  for (const double maximum : result.replicateMaxima) put(bytes, maximum);
}

bool readVelocity(Reader& in, const RunShape& shape, std::int32_t velocityIndex,
                  VelocityResult& result) {
  std::uint32_t candidates = 0;
  // Checked before the resize, so that a damaged count cannot ask for billions of candidates; at
  // nside 64 the limit is 49152.
  if (!in.get(candidates) || candidates > static_cast<std::uint32_t>(shape.cells)) return false;
  result.candidates.resize(candidates);
  for (PeakCandidate& candidate : result.candidates) {
    if (!(in.get(candidate.velocityIndex) && in.get(candidate.cell) && in.get(candidate.z) &&
          in.get(candidate.excess) && in.get(candidate.background)))
      return false;
    for (double& component : candidate.position)
      if (!in.get(component)) return false;
    // A candidate must carry the index of the velocity it is stored under, and a cell of this
    // grid.
    if (candidate.velocityIndex != velocityIndex || candidate.cell < 0 ||
        candidate.cell >= shape.cells)
      return false;
  }
  std::uint32_t maxima = 0;
  if (!in.get(maxima) || maxima != static_cast<std::uint32_t>(shape.nullMaps)) return false;
  result.replicateMaxima.resize(maxima);
  for (double& maximum : result.replicateMaxima)
    if (!in.get(maximum)) return false;
  return true;
}

// The number of flags is not in the bytes: the caller sizes the vector beforehand from the shape's
// meteors.
bool readFlags(Reader& in, std::vector<char>& flags) {
  for (char& flag : flags) {
    std::uint8_t value = 0;
    if (!in.get(value) || value > 1) return false;
    flag = static_cast<char>(value);
  }
  return true;
}

}  // namespace

RunShape runShapeOf(const std::vector<RadiantMap>& maps, const MappedReport& report,
                    const MapSettings& settings) {
  RunShape shape;
  shape.maps = static_cast<std::int32_t>(maps.size());
  shape.velocities = static_cast<std::int32_t>(settings.velocities.size());
  // 49152 at nside 64. addVelocityPart reads this many z for each map, so it must equal the grid's
  // cellCount(), by which computeVelocities sizes largestZ.
  shape.cells = 12 * settings.nside * settings.nside;
  shape.nullMaps = settings.nullMaps;
  shape.meteors = static_cast<std::int64_t>(report.meteors.size());
  // Both the order and the types of the values added count. The number of threads is left out, so
  // parts worked out with different numbers of threads still fit together.
  Fingerprint print;
  for (const double velocity : settings.velocities) print.add(velocity);
  print.add(settings.weights.directionError);
  print.add(settings.weights.speedError);
  print.add(settings.peakRadius);
  print.add(settings.seed);
  print.add(settings.drift.ra);
  print.add(settings.drift.dec);
  for (const RadiantMap& map : maps) {
    // The string_view picks the overload for text; a std::string would match the template, which
    // refuses it as not trivially copyable.
    print.add(std::string_view(map.name));
    print.add(map.firstMeteor);
    print.add(map.endMeteor);
  }
  // What was read as written, and the trail's place to a millionth: the parts of one run may
  // come from machines whose mathematics libraries differ in the last bits.
  const auto coarse = [](double value) { return static_cast<std::int64_t>(std::llround(value * 1e6)); };
  for (const MappedMeteor& meteor : report.meteors) {
    print.add(meteor.night);
    print.add(meteor.meteorNumber);
    print.add(meteor.timeSeconds);
    print.add(meteor.speed);
    for (int k = 0; k < 3; ++k) {
      // A component of 0.1234564 goes in as 123456, and so does 0.1234561.
      print.add(coarse(meteor.trail.midpoint[k]));
      print.add(coarse(meteor.trail.pole[k]));
    }
  }
  shape.fingerprint = print.value();
  return shape;
}

std::string velocityPartBytes(const VelocityResults& results, const std::vector<RadiantMap>& maps,
                              const RunShape& shape) {
  std::string bytes(partMark);
  putShape(bytes, shape);
  for (const auto& velocities : results.ofMap)
    for (const std::optional<VelocityResult>& velocity : velocities) {
      // The byte is written for absent velocities too, so the reader knows its place by counting
      // and needs no indices.
      put(bytes, static_cast<std::uint8_t>(velocity ? 1 : 0));
      if (velocity) putVelocity(bytes, *velocity);
    }
  for (const RadiantMap& map : maps)
    for (const float z : map.largestZ) put(bytes, z);
  // Written as exactly 0 or 1, because readFlags refuses anything else.
  for (const std::vector<char>* flags : {&results.mappedNights, &results.mappedAll})
    for (const char flag : *flags) put(bytes, static_cast<std::uint8_t>(flag ? 1 : 0));
  return bytes;
}

// Also sizes largestZ, which addVelocityPart relies on: it joins only as many cells as the map
// already has. Zero is the value computeVelocities starts from as well.
VelocityResults noVelocities(std::vector<RadiantMap>& maps, const RunShape& shape) {
  VelocityResults results = noVelocityResults(maps.size(), static_cast<std::size_t>(shape.velocities),
                                              static_cast<std::size_t>(shape.meteors));
  for (RadiantMap& map : maps) map.largestZ.assign(static_cast<std::size_t>(shape.cells), 0.0f);
  return results;
}

// Returns nothing when the part was added, otherwise the reason it was refused, with results and
// maps left as they were.
std::optional<std::string> addVelocityPart(std::string_view bytes, const RunShape& shape,
                                           VelocityResults& results,
                                           std::vector<RadiantMap>& maps) {
  const std::string notOfThisRun = "not a part of the velocities of this run";
  Reader in(bytes);
  if (!in.take(partMark) || !sameShape(in, shape) ||
      results.ofMap.size() != static_cast<std::size_t>(shape.maps) ||
      maps.size() != results.ofMap.size())
    return notOfThisRun;

  // All of it read and checked first, so that a fault changes nothing.
  VelocityResults part = noVelocityResults(maps.size(), static_cast<std::size_t>(shape.velocities),
                                           static_cast<std::size_t>(shape.meteors));
  for (auto& velocities : part.ofMap)
    for (std::size_t v = 0; v < velocities.size(); ++v) {
      std::uint8_t present = 0;
      if (!in.get(present) || present > 1) return notOfThisRun;
      if (present == 0) continue;
      VelocityResult result;
      if (!readVelocity(in, shape, static_cast<std::int32_t>(v), result)) return notOfThisRun;
      velocities[v] = std::move(result);
    }
  std::vector<std::vector<float>> largestZ(maps.size(),
                                           std::vector<float>(static_cast<std::size_t>(shape.cells)));
  for (std::vector<float>& zs : largestZ)
    for (float& z : zs)
      if (!in.get(z)) return notOfThisRun;
  if (!readFlags(in, part.mappedNights) || !readFlags(in, part.mappedAll) || !in.atEnd())
    return notOfThisRun;
  // Looked through for every map before the joining starts, so an overlap cannot leave half a part
  // behind. Adding a part that holds a velocity a second time is refused here.
  for (std::size_t m = 0; m < maps.size(); ++m)
    for (std::size_t v = 0; v < part.ofMap[m].size(); ++v)
      if (part.ofMap[m][v] && results.ofMap[m][v])
        return std::string("holds a velocity that another part holds already");

  for (std::size_t m = 0; m < maps.size(); ++m) {
    for (std::size_t v = 0; v < part.ofMap[m].size(); ++v)
      if (part.ofMap[m][v]) results.ofMap[m][v] = std::move(part.ofMap[m][v]);
    std::vector<float>& into = maps[m].largestZ;
    // The larger value wins whatever the order of the parts: 2.5 and 3.1 give 3.1.
    for (std::size_t c = 0; c < into.size(); ++c) into[c] = std::max(into[c], largestZ[m][c]);
  }
  // A meteor stays unmapped only if no part mapped it.
  for (std::size_t i = 0; i < results.mappedNights.size(); ++i) {
    if (part.mappedNights[i]) results.mappedNights[i] = 1;
    if (part.mappedAll[i]) results.mappedAll[i] = 1;
  }
  return std::nullopt;
}

// Maps without meteors are passed over, as computeVelocities leaves their velocities empty. A
// false here matters because finishMaps skips missing velocities without a word and would list
// peaks from the rest.
bool holdsEveryVelocity(const VelocityResults& results, const std::vector<RadiantMap>& maps) {
  for (std::size_t m = 0; m < maps.size(); ++m) {
    if (maps[m].usedMeteors == 0) continue;
    for (const std::optional<VelocityResult>& velocity : results.ofMap[m])
      if (!velocity) return false;
  }
  return true;
}

}  // namespace radiantmap
