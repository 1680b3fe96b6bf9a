// The field conversions of the record layer, through the layouts the programs use and through
// single fields of many widths, checked against a reference written here from the conversion
// rules:
//   - readFromText with every input layout of showerid and magdist (any text, no crash, every
//     real read is finite, an A80 line is its first 80 columns);
//   - Iw and Fw.d input of one field against a reference conversion;
//   - Iw and Fw.d output of any integer and any double (NaN, infinities and subnormals too)
//     against a reference that rounds the 16-significant-digit form half away from zero with
//     integer arithmetic;
//   - writeToText / writeRecord with every output layout of the programs and fuzzed values.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_io/record_io.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

using record_io::InItem;
using record_io::Layout;
using record_io::OutItem;
using record_io::ReadResult;

// --- Taking values from the fuzzed bytes -----------------------------------------------------

class Bytes {
 public:
  // The reader keeps a pointer into the fuzzer's buffer and copies nothing, so the views from
  // `rest` and `text` hold only while that buffer lives, which is for one call of
  // `LLVMFuzzerTestOneInput`.
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Past the end this gives 0 and does not fail, so a short input still drives a full run: the
  // missing choices and numbers are read as zeros.
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The first byte taken becomes the highest: 01 02 03 04 gives 0x01020304.
  std::uint32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | byte();
    return w;
  }
  // The 32 bits are taken as two's complement, so FF FF FF FB is -5 and 80 00 00 00 the smallest
  // integer.
  std::int32_t integer() { return static_cast<std::int32_t>(word()); }
  // Any bit pattern, or a decimal fraction that lands on rounding boundaries such as 2.5 or -0.05.
  double real() {
    if ((byte() & 1) != 0) {
      std::uint64_t bits = (static_cast<std::uint64_t>(word()) << 32) | word();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    // The scale is 0 to 9. The integer 25 at scale 1 gives 2.5 and -5 at scale 2 gives -0.05, the
    // halfway cases that random bit patterns would hardly ever hit.
    const int scale = byte() % 10;
    return static_cast<double>(integer()) / std::pow(10.0, scale);
  }
  // Takes all that is left, so it has to be the last draw of a mode; a `byte` after it gives 0.
  std::string_view rest() {
    const std::string_view r(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return r;
  }
  // One byte chooses the length, 0 to maxLength, and the characters follow it: with maxLength 4 a
  // length byte of 7 asks for 7 % 5 = 2 characters.
  std::string_view text(std::size_t maxLength) {
    const std::size_t length = std::min<std::size_t>(byte() % (maxLength + 1), size_ - at_);
    const std::string_view t(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return t;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// --- Reference conversions -------------------------------------------------------------------

// The characters of a numeric field of `width` columns from column 1 that a conversion keeps:
// the field is cut short by a comma; blanks and tabs are dropped.
std::string keptCharacters(std::string_view text, std::size_t width) {
  std::string kept;
  // Dropped blanks still use up columns, and a text shorter than the field simply ends it. With
  // width 5, "1 2,34" gives "12": the blank is skipped and the comma in column 4 stops the scan.
  for (std::size_t at = 0; at < width && at < text.size(); ++at) {
    if (text[at] == ',') break;
    if (text[at] != ' ' && text[at] != '\t') kept += text[at];
  }
  return kept;
}

// True for an empty text as well. The integer reference relies on this to read a blank field or a
// lone sign as 0, and the real reference to accept ".5" and "5.".
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sign that follows leading zeros ("0-5"): whether it still counts as the sign is not settled
// by the rule that drops leading zeros, so the reference leaves such fields alone.
bool signAfterLeadingZeros(std::string_view kept) {
  const std::size_t sign = kept.find_first_of("+-");
  // "0-5" is such a field, with the sign at 1 and the first character other than zero there too.
  // "-05" is not, as its sign stands first, nor is "10-5", which the reference rejects for the '-'
  // among the digits.
  return sign != std::string_view::npos && sign > 0 &&
         kept.find_first_not_of('0') == sign;
}

struct ExpectedInteger {
  bool valid;
  std::int32_t value;
};

// Expects the kept characters of a field, with blanks already gone. A fault is reported as valid =
// false, with a value that then means nothing.
ExpectedInteger referenceInteger(std::string_view kept) {
  bool negative = false;
  if (!kept.empty() && (kept[0] == '+' || kept[0] == '-')) {
    negative = kept[0] == '-';
    kept.remove_prefix(1);
  }
  if (!allDigits(kept)) return {false, 0};
  long long magnitude = 0;
  for (char c : kept) {
    magnitude = magnitude * 10 + (c - '0');
    // Tested after each digit, so that the magnitude cannot overflow even in a field of 40 digits.
    // The limit is one above the largest positive value, because -2147483648 is still a valid
    // integer.
    if (magnitude > 2147483648LL) return {false, 0};
  }
  const long long value = negative ? -magnitude : magnitude;
  // Rejects +2147483648, which passed the limit in the loop; the same digits with a minus sign are
  // accepted.
  if (value > 2147483647LL) return {false, 0};
  return {true, static_cast<std::int32_t>(value)};
}

// Plain fixed-point forms only ("-12", "1.5", "+.25"); other forms give no reference.
struct ExpectedReal {
  bool known;
  double value;
};

// A field with no digits and no point, blank or a lone sign, is 0. Forms with an exponent, a
// second point or other characters return known = false, and the caller then skips the comparison.
ExpectedReal referenceReal(std::string_view kept, int decimals) {
  std::string_view body = kept;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
  const std::size_t point = body.find('.');
  // Without a point `find` gives npos, and the whole body is taken as digits before the point.
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  if (!allDigits(whole) || !allDigits(fraction)) return {false, 0.0};
  if (whole.empty() && fraction.empty()) {
    if (point != std::string_view::npos) return {false, 0.0};  // a point alone
    return {true, 0.0};
  }
  std::string number(kept);
  // Without a point the last `decimals` digits are the fraction: "125" under F5.2 becomes
  // "125e-2", or 1.25. A written point overrides d, so "1.5" stays 1.5. Putting the scale into the
  // text lets `strtod` round once; dividing afterwards would round a second time and could miss
  // the exact match that the caller asks for.
  if (point == std::string_view::npos) number += "e-" + std::to_string(decimals);
  return {true, std::strtod(number.c_str(), nullptr)};
}

std::string rightAligned(const std::string& text, std::size_t width) {
  // A number that does not fit fills the field with asterisks and is never cut: "1234" in width 3
  // gives "***". A minus sign takes a column too, so -123 in width 3 overflows as well.
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string referenceIntegerOutput(std::int32_t value, std::size_t width) {
  return rightAligned(std::to_string(value), width);
}

// Fw.d: the value is taken to 16 significant digits, M * 10^(e - 15) with M an integer below
// 10^16; the value times 10^d is then rounded to an integer N, half away from zero, with
// integer arithmetic; the text is the digits of N with the point before its last d digits.
std::string referenceFixedOutput(double value, int decimals, std::size_t width) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char scientific[64];
  // The form is one digit, a point, 15 digits, 'e' and a signed exponent. After the sign is
  // skipped, p[0] and p[2] to p[16] are the 16 digits, p[17] is the 'e', and the exponent starts
  // at p + 18.
  std::snprintf(scientific, sizeof scientific, "%.15e", value);
  const bool negative = scientific[0] == '-';
  const char* p = scientific + (negative ? 1 : 0);
  std::uint64_t mantissa = static_cast<std::uint64_t>(p[0] - '0');
  for (int i = 2; i < 17; ++i) mantissa = mantissa * 10 + static_cast<std::uint64_t>(p[i] - '0');
  const int exponent = std::atoi(p + 18);

  // The value times 10^d is mantissa * 10^shift. For 2.5 with d = 0 the mantissa is
  // 2500000000000000 and the exponent 0, so shift is -15.
  const int shift = exponent - 15 + decimals;
  std::string scaled;
  if (shift >= 0) {
    // The zeros are appended as text because the number may have hundreds of digits, far beyond 64
    // bits.
    scaled = std::to_string(mantissa) + std::string(static_cast<std::size_t>(shift), '0');
  } else if (-shift > 16) {
    // The mantissa is below 10^16, so dividing it by 10^17 or more leaves less than a tenth, which
    // rounds to 0. A shift of exactly -16 must go through the rounding below: 0.5 with d = 0 gives
    // 1 there.
    scaled = "0";
  } else {
    std::uint64_t power = 1;
    for (int i = 0; i < -shift; ++i) power *= 10;
    std::uint64_t kept = mantissa / power;
    // Comparing twice the remainder with the divisor avoids fractions, and both stay well inside
    // 64 bits. For 2.5 with d = 0, 2500000000000000 / 10^15 leaves 2 and a remainder of 5 * 10^14;
    // doubled it equals the divisor, so the result is 3.
    if ((mantissa % power) * 2 >= power) ++kept;
    scaled = std::to_string(kept);
  }
  // A negative value that rounds to zero loses its minus sign: -0.04 with one decimal is ".0", not
  // "-.0".
  const bool zero = scaled.find_first_not_of('0') == std::string::npos;
  const std::size_t d = static_cast<std::size_t>(decimals);
  // Padding on the left gives the fraction its d digits: 0.05 with d = 2 scales to "5", becomes
  // "05" and prints as ".05". The `substr` calls below need at least d characters.
  if (scaled.size() < d) scaled.insert(0, d - scaled.size(), '0');
  std::string integerPart = scaled.substr(0, scaled.size() - d);
  integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size()));
  // The zero before the point is left out when decimals follow, but with d = 0 it is kept, giving
  // "0." and not a bare point.
  if (integerPart.empty() && decimals == 0) integerPart = "0";
  std::string text = (negative && !zero ? "-" : "") + integerPart + "." + scaled.substr(scaled.size() - d);
  return rightAligned(text, width);
}

// --- The layouts -----------------------------------------------------------------------------

struct FieldLayout {
  int width;
  int decimals;
  Layout layout;
};

// Builds one layout for each pair of width and decimals. For 'I' the decimals do not enter the
// notation, so the callers pass {0} to get one entry for each width. A fuzzed byte picks an entry
// by its position, so a change to a list also changes which field a saved corpus input exercises.
std::vector<FieldLayout> makeFieldLayouts(char kind, std::initializer_list<int> widths,
                                          std::initializer_list<int> decimals) {
  std::vector<FieldLayout> layouts;
  for (int w : widths) {
    for (int d : decimals) {
      char notation[32];
      if (kind == 'I') std::snprintf(notation, sizeof notation, "I%d", w);
      else std::snprintf(notation, sizeof notation, "F%d.%d", w, d);
      layouts.push_back({w, d, Layout(notation)});
    }
  }
  return layouts;
}

// The widths of 11 and more hold "-2147483648" and longer digit strings, which brings in the
// limits of the integer range.
const std::vector<FieldLayout>& integerInputs() {
  static const std::vector<FieldLayout> layouts =
      makeFieldLayouts('I', {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 20, 40}, {0});
  return layouts;
}

const std::vector<FieldLayout>& realInputs() {
  static const std::vector<FieldLayout> layouts =
      makeFieldLayouts('F', {1, 2, 3, 4, 5, 6, 8, 12, 20, 40}, {0, 1, 2, 3, 5});
  return layouts;
}

// Width 10 is one column short for -2147483648, and width 11 just holds it.
const std::vector<FieldLayout>& integerOutputs() {
  static const std::vector<FieldLayout> layouts =
      makeFieldLayouts('I', {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 20}, {0});
  return layouts;
}

// A width of 330 or more has room for the 309 digits of the largest doubles, while pairs such as
// F1.255 can only give asterisks. No width may exceed the 700 characters of the buffer in
// `singleFieldOutput`.
const std::vector<FieldLayout>& realOutputs() {
  static const std::vector<FieldLayout> layouts = makeFieldLayouts(
      'F', {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 20, 25, 40, 64, 330, 400, 600},
      {0, 1, 2, 3, 4, 5, 8, 10, 15, 16, 17, 20, 30, 100, 255});
  return layouts;
}

// The texts are printed with explicit lengths since a view need not end in a NUL, and in brackets
// so that leading and trailing blanks can be seen. It does not return: `harnessFault` aborts.
[[noreturn]] void mismatch(const char* what, std::string_view expected, std::string_view actual) {
  std::fprintf(stderr, "%s\n  expected [%.*s]\n  actual   [%.*s]\n", what,
               static_cast<int>(expected.size()), expected.data(), static_cast<int>(actual.size()),
               actual.data());
  fuzz::harnessFault("a field differs from the reference");
}

// --- The modes -------------------------------------------------------------------------------

// Every input layout of the programs over any text.
void programInputLayouts(Bytes& bytes) {
  static const Layout reportLine{"A80"};
  static const Layout nightDate{"I4,1X,I2,1X,I2,1X,I2"};
  static const Layout meteorFields{"10X,F4.1,A2,2X,4F6.2,A1"};
  static const Layout speedNumber{"I2"};
  static const Layout showerRecord{"A3,2X,A3,1X,I2,1X,A3,1X,I2,2X,I2,1X,I1"};
  static const Layout positionRecord{"A3,1X,I2,2X,I3,1X,I3"};
  static const Layout magnitudeDigits{"I3"};

  const int which = bytes.byte() % 7;
  const std::string_view text = bytes.rest();
  std::int32_t n[7] = {};
  double r[5] = {};
  record_io::Text<80> line{};
  record_io::Text<3> t3a{}, t3b{}, t3c{};
  record_io::Text<2> t2{};
  record_io::Text<1> t1{};
  // A fault in a field is an acceptable result for arbitrary text; only the end of a file and a
  // real that is not finite are rejected below.
  ReadResult got = ReadResult::Done;
  switch (which) {
    case 0: {
      got = record_io::readFromText(text, reportLine, {line});
      // A longer text is cut at 80 columns and a shorter one filled with blanks, so an empty text
      // must give 80 blanks.
      std::string expected(text.substr(0, 80));
      expected.resize(80, ' ');
      if (record_io::view(line) != expected) mismatch("A80", expected, record_io::view(line));
      break;
    }
    case 1: got = record_io::readFromText(text, nightDate, {n[0], n[1], n[2], n[3]}); break;
    case 2:
      got = record_io::readFromText(text, meteorFields, {r[0], t2, r[1], r[2], r[3], r[4], t1});
      break;
    case 3: got = record_io::readFromText(text, speedNumber, {n[0]}); break;
    case 4:
      got = record_io::readFromText(text, showerRecord, {t3a, t3b, n[0], t3c, n[1], n[2], n[3]});
      break;
    case 5: got = record_io::readFromText(text, positionRecord, {t3a, n[0], n[1], n[2]}); break;
    default: got = record_io::readFromText(text, magnitudeDigits, {n[0]}); break;
  }
  if (got == ReadResult::EndOfFile) fuzz::harnessFault("a text read gave the end of a file");
  // The reals start at zero, so the layouts that read none pass this check unchanged.
  if (got == ReadResult::Done)
    for (double value : r)
      if (!std::isfinite(value)) fuzz::harnessFault("a real read from a text is not finite");
}

void singleFieldInput(Bytes& bytes) {
  const bool integer = (bytes.byte() & 1) != 0;
  const auto& table = integer ? integerInputs() : realInputs();
  const FieldLayout& field = table[bytes.byte() % table.size()];
  const std::string_view text = bytes.rest();
  const std::string kept = keptCharacters(text, static_cast<std::size_t>(field.width));
  if (integer) {
    std::int32_t value = 0;
    const ReadResult got = record_io::readFromText(text, field.layout, {value});
    // The read has already been made, so these fields are still tried for crashes; only the
    // comparison is left out.
    if (signAfterLeadingZeros(kept)) return;
    const ExpectedInteger expected = referenceInteger(kept);
    // Both sides must agree on whether the field is valid; the values are compared only when it
    // is.
    if ((got == ReadResult::Done) != expected.valid || (expected.valid && value != expected.value))
      mismatch("Iw input", std::to_string(expected.value) + (expected.valid ? "" : " fault"),
               std::to_string(value) + (got == ReadResult::Done ? "" : " fault"));
    return;
  }
  double value = 0.0;
  const ReadResult got = record_io::readFromText(text, field.layout, {value});
  // Stands before the test of `known`, so that forms without a reference, such as one with an
  // exponent, are still held to a finite result.
  if (got == ReadResult::Done && !std::isfinite(value)) fuzz::harnessFault("Fw.d read a value that is not finite");
  const ExpectedReal expected = referenceReal(kept, field.decimals);
  if (!expected.known) return;
  // A known reference means that the field is valid, so a fault is a mismatch too. The comparison
  // is exact, except that 0 and -0 count as equal.
  if (got != ReadResult::Done || value != expected.value) {
    char e[64], a[64];
    std::snprintf(e, sizeof e, "%.17g", expected.value);
    std::snprintf(a, sizeof a, "%.17g%s", value, got == ReadResult::Done ? "" : " fault");
    mismatch("Fw.d input", e, a);
  }
}

void singleFieldOutput(Bytes& bytes) {
  char buffer[700];
  if ((bytes.byte() & 1) != 0) {
    const FieldLayout& field = integerOutputs()[bytes.byte() % integerOutputs().size()];
    const std::int32_t value = bytes.integer();
    // The text is exactly as wide as the field, so every column written is compared, the padding
    // included.
    const std::span<char> text(buffer, static_cast<std::size_t>(field.width));
    record_io::writeToText(text, field.layout, {value});
    const std::string expected = referenceIntegerOutput(value, text.size());
    if (std::string_view(text.data(), text.size()) != expected)
      mismatch("Iw output", expected, std::string_view(text.data(), text.size()));
    return;
  }
  const FieldLayout& field = realOutputs()[bytes.byte() % realOutputs().size()];
  const double value = bytes.real();
  const std::span<char> text(buffer, static_cast<std::size_t>(field.width));
  record_io::writeToText(text, field.layout, {value});
  const std::string expected = referenceFixedOutput(value, field.decimals, text.size());
  if (std::string_view(text.data(), text.size()) != expected) {
    char what[96];
    std::snprintf(what, sizeof what, "F%d.%d output of %.17g", field.width, field.decimals, value);
    mismatch(what, expected, std::string_view(text.data(), text.size()));
  }
}

// Every output layout of the programs with fuzzed values: into a text, or, for the layouts
// that end a record with '/', to a unit bound to /dev/null.
void programOutputLayouts(Bytes& bytes) {
  static const Layout firstShower{"I4,I7,F5.1,1X,A1,I3,F5.1,3X,A3,I5,5F6.1"};
  static const Layout nextShower{"29X,A3,I5,5F6.1"};
  static const Layout sporadic{"I4,I7,F5.1,1X,A1,I3,F5.1,3X,A"};
  static const Layout belowHorizon{"I4,I7,F5.1,1X,A1,I3,2X,A"};
  static const Layout blockFault{"1X,A20,2X,A"};
  static const Layout meteorFault{"1X,A20,2X,'M',I4,2X,A3"};
  static const Layout firstRadiant{"/,1X,A20,3X,A3,2I5"};
  static const Layout furtherRadiant{"24X,A3,2I5"};
  static const Layout consoleLabel{"1X,A"};
  static const Layout noRadiant{"/,1X,A20,3X,A"};
  static const Layout manyRadiants{"24X,'Many radiants'"};
  static const Layout classLabel{"I3"};
  static const Layout classHeader{"4X,A3,1X,50A3"};
  static const Layout classRule{"'----',A3,'-',50A3"};
  static const Layout classRow{"A3,1X,A3,1X,50I3"};
  static const Layout recommendation{"8X,'Roj ma ',I4,' meteoru, doporucuji delit'"};
  static const Layout wholeHeader{"4X,A3,1X,25(I4,1X)"};
  static const Layout wholeRule{"'--------',25A5"};
  static const Layout wholeRow{"2(A3,1X),25F5.1"};
  static const Layout textLine{"A"};
  static const Layout copiedLine{"A80"};
  static const Layout message{"A,3X,A20"};

  char buffer[700];
  // A byte is at most 255, so the text is 1 to 256 characters long. It is often shorter than the
  // record, which for `classRow` takes 158 columns. Nothing is compared in this mode; it looks for
  // crashes and faults.
  std::span<char> text(buffer, 1 + bytes.byte() % sizeof buffer);
  std::vector<OutItem> items;
  auto integers = [&](int count) {
    for (int i = 0; i < count; ++i) items.emplace_back(bytes.integer());
  };
  auto reals = [&](int count) {
    for (int i = 0; i < count; ++i) items.emplace_back(bytes.real());
  };
  // The length limits passed below are mostly a little above the column width, such as 4 for A3 or
  // 30 for A20, so that texts too long for their column occur as well.
  auto texts = [&](int count, std::size_t maxLength) {
    for (int i = 0; i < count; ++i) items.emplace_back(bytes.text(maxLength));
  };
  const Layout* layout = nullptr;
  bool toFile = false;
  // The modulus has to match the number of layouts, with the last one under `default`. In each
  // case the calls add the items in the order and with the types of the layout's fields:
  // `nextShower` takes a text for A3, an integer for I5 and five reals for 5F6.1.
  switch (bytes.byte() % 22) {
    case 0: layout = &firstShower; integers(2); reals(1); texts(1, 2); integers(1); reals(1); texts(1, 4); integers(1); reals(5); break;
    case 1: layout = &nextShower; texts(1, 4); integers(1); reals(5); break;
    case 2: layout = &sporadic; integers(2); reals(1); texts(1, 2); integers(1); reals(1); texts(1, 20); break;
    case 3: layout = &belowHorizon; integers(2); reals(1); texts(1, 2); integers(1); texts(1, 20); break;
    case 4: layout = &blockFault; texts(2, 30); break;
    case 5: layout = &meteorFault; texts(1, 30); integers(1); texts(1, 4); break;
    case 6: layout = &firstRadiant; toFile = true; texts(2, 24); integers(2); break;
    case 7: layout = &furtherRadiant; texts(1, 4); integers(2); break;
    case 8: layout = &consoleLabel; texts(1, 40); break;
    case 9: layout = &noRadiant; toFile = true; texts(2, 24); break;
    case 10: layout = &manyRadiants; break;
    case 11: layout = &classLabel; integers(1); break;
    case 12: layout = &classHeader; texts(51, 4); break;
    case 13: layout = &classRule; texts(51, 4); break;
    case 14: layout = &classRow; texts(2, 4); integers(50); break;
    case 15: layout = &recommendation; integers(1); break;
    case 16: layout = &wholeHeader; texts(1, 4); integers(25); break;
    case 17: layout = &wholeRule; texts(25, 6); break;
    case 18: layout = &wholeRow; texts(2, 4); reals(25); break;
    case 19: layout = &textLine; texts(1, 120); break;
    case 20: layout = &copiedLine; texts(1, 120); break;
    default: layout = &message; texts(2, 30); break;
  }
  if (toFile) {
    record_io::writeRecord(11, *layout, items);
    return;
  }
  record_io::writeToText(text, *layout, items);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  // Unit 11 takes the first argument: the records written to it are dropped.
  static char program[] = "record_fields";
  // The strings and the array are static so that the pointers handed to the record layer stay
  // valid after this function returns. The absolute path is unaffected by the change to the
  // scratch folder.
  static char sink[] = "/dev/null";
  static char* argv[] = {program, sink, nullptr};
  record_io::setCommandLine(2, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  // The first byte picks the mode and the next ones the field and the value. For example 02 01 03
  // FF FF FF FB is mode 2, an integer, entry 3 of `integerOutputs` (I4) and the value -5, which
  // must print as "  -5". An empty input reads as zeros and tests A80 on an empty text.
  switch (bytes.byte() % 4) {
    case 0: programInputLayouts(bytes); break;
    case 1: singleFieldInput(bytes); break;
    case 2: singleFieldOutput(bytes); break;
    default: programOutputLayouts(bytes); break;
  }
  return 0;
}
