// Field conversions: numeric field collection, integer and real input, text input, and the
// integer and fixed-point output texts.
#include "common/record_io/fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "common/platform/decimal_conversion.hpp"

namespace record_io::fields {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Exponents beyond this size are held at it; the value overflows or underflows long before.
constexpr std::int64_t exponentLimit = 100000;

// Ten to the powers 0 to 22, every one of them exact in a double (5^22 < 2^53).
constexpr int largestExactPowerOfTen = 22;
constexpr double powersOfTen[largestExactPowerOfTen + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Integers up to 2^53 are exact in a double.
constexpr std::uint64_t largestExactInteger = std::uint64_t{1} << 53;

// A mantissa of more digits than this, leading zeros counted, may not fit 64 bits.
constexpr int maxMantissaDigits = 19;

// The fixed-point text of `rounded` units of the last decimal: digits without leading zeros
// before the point ("0." for zero without decimals), then exactly `decimals` digits after it.
// The text is built from its last digit backwards; with at most 22 decimals it holds at most
// a sign, ten digits, the point and the decimals.
std::size_t writeFixedDigits(bool negative, std::uint32_t rounded, int decimals, char* out) {
  char text[1 + 10 + 1 + largestExactPowerOfTen];
  char* const end = text + sizeof text;
  char* first = end;
  std::uint32_t rest = rounded;
  for (int i = 0; i < decimals; ++i) {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  *--first = '.';
  if (rest == 0 && decimals == 0) *--first = '0';
  for (; rest != 0; rest /= 10) *--first = static_cast<char>('0' + rest % 10);
  if (negative && rounded != 0) *--first = '-';
  const auto length = static_cast<std::size_t>(end - first);
  std::memcpy(out, first, length);
  return length;
}

// Takes the sign off the front of a kept field, after its leading zeros, which are ignored like
// its blanks ("0-5" reads as "-5" and "0E5" as "E5"); true when the sign is "-".
bool takeSign(std::string_view& kept) {
  while (!kept.empty() && kept.front() == '0') kept.remove_prefix(1);
  if (kept.empty() || !isSign(kept.front())) return false;
  const bool negative = kept.front() == '-';
  kept.remove_prefix(1);
  return negative;
}

}  // namespace

std::size_t collectNumericField(std::string_view line, std::size_t column, std::size_t width,
                                NumericField& field) {
  const std::size_t fieldEnd = column + width;
  const std::size_t stop = std::min(fieldEnd, line.size());
  if (column >= stop) {
    field.text = {};
    return fieldEnd;
  }
  const char* const data = line.data();

  // Most fields are blanks, one run of characters, blanks: that run is the kept text.
  std::size_t at = column;
  while (at < stop && isBlank(data[at])) ++at;
  const std::size_t first = at;
  while (at < stop && !isBlank(data[at]) && data[at] != ',') ++at;
  const std::size_t last = at;
  while (at < stop && isBlank(data[at])) ++at;
  if (at >= stop || data[at] == ',') {
    field.text = std::string_view(data + first, last - first);
    return at < stop ? at + 1 : fieldEnd;
  }

  // Characters after blanks inside the field: they are gathered in order.
  std::size_t length = 0;
  for (at = first; at < stop; ++at) {
    const char c = data[at];
    if (c == ',') break;
    if (isBlank(c)) continue;
    field.kept[length++] = c;
  }
  field.text = std::string_view(field.kept, length);
  return at < stop ? at + 1 : fieldEnd;
}

bool convertInteger(std::string_view kept, std::int32_t& value) {
  const bool negative = takeSign(kept);
  std::size_t at = 0;
  // One beyond the largest magnitude, so that -2147483648 still fits.
  constexpr std::int64_t limit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; at < kept.size(); ++at) {
    if (!isDigit(kept[at])) return false;
    magnitude = magnitude * 10 + (kept[at] - '0');
    if (magnitude > limit) return false;
  }
  if (!negative && magnitude == limit) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool convertRealReference(std::string_view kept, int decimals, double& value) {
  const bool negative = takeSign(kept);
  std::size_t at = 0;

  // Mantissa: digits with at most one point.  The digits go to `number` as written.
  char number[maxNumericWidth + 32];
  std::size_t length = 0;
  if (negative) number[length++] = '-';
  std::size_t digitCount = 0;
  std::int64_t significantIntegerDigits = 0;  // integer digits from the first non-zero one
  std::int64_t leadingFractionZeros = 0;      // zeros after the point before any non-zero digit
  bool seenNonZero = false;
  bool hasPoint = false;
  for (; at < kept.size(); ++at) {
    const char c = kept[at];
    if (c == '.') {
      if (hasPoint) return false;
      hasPoint = true;
      number[length++] = c;
      continue;
    }
    if (!isDigit(c)) break;
    if (c != '0') seenNonZero = true;
    if (!hasPoint && seenNonZero) ++significantIntegerDigits;
    if (hasPoint && !seenNonZero) ++leadingFractionZeros;
    number[length++] = c;
    ++digitCount;
  }

  // Exponent: a letter with an optionally signed integer, or a sign directly before an integer.
  std::int64_t exponent = 0;
  if (at < kept.size()) {
    const char c = kept[at];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++at;
      if (at < kept.size() && isSign(kept[at])) ++at;
    } else if (isSign(c) && digitCount > 0) {
      // A bare sign starts an exponent only behind mantissa digits ("1.5+1"); "--1" is no
      // number.  A mantissa without digits reads 0, also before an exponent letter ("0E5",
      // whose leading zero is ignored).
      ++at;
    } else {
      return false;
    }
    const bool exponentNegative = kept[at - 1] == '-';
    if (at >= kept.size()) return false;
    for (; at < kept.size(); ++at) {
      if (!isDigit(kept[at])) return false;
      exponent = std::min(exponent * 10 + (kept[at] - '0'), exponentLimit);
    }
    if (exponentNegative) exponent = -exponent;
  }

  if (digitCount == 0) {
    value = 0.0;
    return true;
  }
  if (!hasPoint) {
    // The last `decimals` digits are decimals: the digits as an integer times ten to -decimals.
    exponent -= decimals;
    significantIntegerDigits -= decimals;
  }
  number[length++] = 'e';
  const auto written = std::to_chars(number + length, number + sizeof number, exponent);
  length = static_cast<std::size_t>(written.ptr - number);

  double converted = 0.0;
  const auto parsed = platform::fromChars(number, number + length, converted);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Beyond the double range: an overflow is a fault, an underflow reads as zero.
    const std::int64_t magnitude =
        (significantIntegerDigits > 0 ? significantIntegerDigits : -leadingFractionZeros) + exponent;
    if (magnitude > 0) return false;
    value = negative ? -0.0 : 0.0;
    return true;
  }
  if (parsed.ec != std::errc() || parsed.ptr != number + length) return false;
  value = converted;
  return true;
}

bool convertReal(std::string_view kept, int decimals, double& value) {
  // One pass over the characters gathers the mantissa as an integer and the net power of ten.
  // When the mantissa is at most 2^53 and that power lies within 10^22, both are exact doubles
  // and the one rounding of their product or quotient gives the double nearest to the decimal
  // value itself.  Anything else (more digits, larger powers, texts that do not form a real)
  // goes to the reference conversion, which also gives every fault.
  std::string_view unsignedPart = kept;
  const bool negative = takeSign(unsignedPart);
  const char* p = unsignedPart.data();
  const char* const end = p + unsignedPart.size();

  // Up to 19 digits the mantissa fits 64 bits; a longer one goes to the reference.
  const char* const mantissaStart = p;
  std::uint64_t mantissa = 0;
  while (p != end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  std::ptrdiff_t fractionDigits = 0;
  bool hasPoint = false;
  if (p != end && *p == '.') {
    hasPoint = true;
    const char* const fractionStart = ++p;
    while (p != end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    fractionDigits = p - fractionStart;
  }
  const std::ptrdiff_t digitCount = (p - mantissaStart) - (hasPoint ? 1 : 0);
  if (digitCount > maxMantissaDigits) return convertRealReference(kept, decimals, value);

  std::int64_t exponent = 0;
  if (p != end) {
    bool exponentNegative = false;
    const char c = *p;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++p;
      if (p != end && isSign(*p)) exponentNegative = *p++ == '-';
    } else if (isSign(c)) {
      exponentNegative = c == '-';
      ++p;
    } else {
      return convertRealReference(kept, decimals, value);
    }
    if (p == end || digitCount == 0) return convertRealReference(kept, decimals, value);
    for (; p != end; ++p) {
      if (!isDigit(*p)) return convertRealReference(kept, decimals, value);
      exponent = std::min(exponent * 10 + (*p - '0'), exponentLimit);
    }
    if (exponentNegative) exponent = -exponent;
  }

  if (digitCount == 0) {
    value = 0.0;
    return true;
  }
  const std::int64_t power = exponent - fractionDigits - (hasPoint ? 0 : decimals);
  if (mantissa > largestExactInteger || power < -largestExactPowerOfTen ||
      power > largestExactPowerOfTen) {
    return convertRealReference(kept, decimals, value);
  }
  const double digits = static_cast<double>(mantissa);
  const double magnitude = power >= 0 ? digits * powersOfTen[power] : digits / powersOfTen[-power];
  value = negative ? -magnitude : magnitude;
  return true;
}

namespace {

// A numeric field of the plain form: blanks, an optional sign, digits with at most one point,
// blanks.  Fields of any other form (a comma, an exponent, blanks between the characters) go
// through the collection and the full conversion.
struct PlainField {
  std::uint64_t digits = 0;  // the digits as one integer (meaningful up to 19 of them)
  std::ptrdiff_t digitCount = 0;
  std::ptrdiff_t fractionDigits = 0;
  bool hasPoint = false;
  bool negative = false;
};

// False when the columns are not of the plain form.
bool scanPlainField(std::string_view columns, PlainField& field) {
  const char* p = columns.data();
  const char* const end = p + columns.size();
  while (p != end && isBlank(*p)) ++p;
  if (p != end && isSign(*p)) field.negative = *p++ == '-';
  const char* const digitsStart = p;
  std::uint64_t digits = 0;
  while (p != end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
  if (p != end && *p == '.') {
    field.hasPoint = true;
    const char* const fractionStart = ++p;
    while (p != end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    field.fractionDigits = p - fractionStart;
  }
  field.digits = digits;
  field.digitCount = (p - digitsStart) - (field.hasPoint ? 1 : 0);
  while (p != end && isBlank(*p)) ++p;
  return p == end;
}

// The columns of a field that lie on the line.
std::string_view columnsOnLine(std::string_view line, std::size_t column, std::size_t width) {
  if (column >= line.size()) return {};
  return line.substr(column, width);
}

}  // namespace

std::size_t readIntegerField(std::string_view line, std::size_t column, std::size_t width,
                             std::int32_t& value, bool& converted) {
  // Ten digits fit 64 bits; the 32-bit range is checked on them.
  constexpr std::ptrdiff_t maxDigits = 10;
  constexpr std::uint64_t limit = std::uint64_t{1} << 31;
  PlainField field;
  if (scanPlainField(columnsOnLine(line, column, width), field) && !field.hasPoint &&
      field.digitCount <= maxDigits) {
    converted = field.digits < limit || (field.negative && field.digits == limit);
    if (converted) {
      const auto magnitude = static_cast<std::int64_t>(field.digits);
      value = static_cast<std::int32_t>(field.negative ? -magnitude : magnitude);
    }
    return column + width;
  }
  NumericField collected;
  const std::size_t next = collectNumericField(line, column, width, collected);
  std::int32_t converting = 0;
  converted = convertInteger(collected.view(), converting);
  if (converted) value = converting;
  return next;
}

std::size_t readRealField(std::string_view line, std::size_t column, std::size_t width,
                          int decimals, double& value, bool& converted) {
  PlainField field;
  if (scanPlainField(columnsOnLine(line, column, width), field) &&
      field.digitCount <= maxMantissaDigits) {
    // The same exact quotient as in convertReal: the power of ten here is never positive.
    const std::ptrdiff_t places = field.hasPoint ? field.fractionDigits : decimals;
    if (field.digits <= largestExactInteger && places <= largestExactPowerOfTen) {
      converted = true;
      if (field.digitCount == 0) {
        value = 0.0;
      } else {
        const double magnitude = static_cast<double>(field.digits) / powersOfTen[places];
        value = field.negative ? -magnitude : magnitude;
      }
      return column + width;
    }
  }
  NumericField collected;
  const std::size_t next = collectNumericField(line, column, width, collected);
  double converting = 0.0;
  converted = convertReal(collected.view(), decimals, converting);
  if (converted) value = converting;
  return next;
}

void readTextField(std::string_view line, std::size_t column, std::size_t width,
                   std::span<char> item) {
  const std::size_t itemLength = item.size();
  std::size_t from = column;
  std::size_t count = width;
  if (width > itemLength) {
    from += width - itemLength;
    count = itemLength;
  }
  std::size_t stored = 0;
  if (from < line.size()) {
    stored = std::min(count, line.size() - from);
    std::memcpy(item.data(), line.data() + from, stored);
  }
  std::fill(item.begin() + static_cast<std::ptrdiff_t>(stored), item.end(), ' ');
}

std::size_t formatInteger(std::int32_t value, char* out) {
  const auto written = std::to_chars(out, out + formattedCapacity, value);
  return static_cast<std::size_t>(written.ptr - out);
}

void formatIntegerField(std::int32_t value, std::size_t width, char* out) {
  const bool negative = value < 0;
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (negative) magnitude = 0u - magnitude;
  std::size_t length = negative ? 2 : 1;
  for (std::uint32_t rest = magnitude; rest >= 10; rest /= 10) ++length;
  if (length > width) {
    std::memset(out, '*', width);
    return;
  }
  // The digits from the last column backwards, then the sign and the blanks in front.
  char* first = out + width;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--first = '-';
  std::memset(out, ' ', width - length);
}

std::size_t formatFixedReference(double value, int decimals, char* out) {
  if (!std::isfinite(value)) return 0;

  // Sixteen significant digits: d.ddddddddddddddde+XX.
  char scientific[40];
  const auto written =
      platform::toCharsScientific(scientific, scientific + sizeof scientific, value, 15);
  const char* p = scientific;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[16];
  digits[0] = *p++;
  ++p;  // the point
  for (int i = 1; i < 16; ++i) digits[i] = *p++;
  ++p;  // 'e'
  int exponent = 0;
  std::from_chars(*p == '+' ? p + 1 : p, written.ptr, exponent);

  // Digit i of `digits` stands at the place 10^(exponent - i).  Write the places from the
  // highest one (at least the units) down to 10^-decimals.
  const int top = std::max(exponent, 0);
  const int placeCount = top + decimals + 1;
  char fixed[formattedCapacity];
  char* places = fixed + 1;  // room for a carry into a new leading digit
  for (int k = 0; k < placeCount; ++k) {
    const int i = exponent - (top - k);
    places[k] = (i >= 0 && i < 16) ? digits[i] : '0';
  }
  const int firstDropped = exponent + decimals + 1;
  int leading = 0;
  if (firstDropped >= 0 && firstDropped < 16 && digits[firstDropped] >= '5') {
    int k = placeCount - 1;
    while (k >= 0 && places[k] == '9') places[k--] = '0';
    if (k >= 0) {
      ++places[k];
    } else {
      fixed[0] = '1';
      leading = 1;
    }
  }
  const char* all = places - leading;
  const int allCount = placeCount + leading;
  const int integerCount = allCount - decimals;

  bool allZero = true;
  for (int k = 0; k < allCount; ++k) allZero = allZero && all[k] == '0';

  std::size_t length = 0;
  if (negative && !allZero) out[length++] = '-';
  int firstInteger = 0;
  while (firstInteger < integerCount && all[firstInteger] == '0') ++firstInteger;
  for (int k = firstInteger; k < integerCount; ++k) out[length++] = all[k];
  if (firstInteger == integerCount && decimals == 0) out[length++] = '0';
  out[length++] = '.';
  for (int k = integerCount; k < allCount; ++k) out[length++] = all[k];
  return length;
}

std::size_t formatFixed(double value, int decimals, char* out) {
  // w = |value| * 10^decimals has one rounding (the power is exact), so it is within
  // 2^-53 w of the exact product; the 16 significant digits are within 5e-16 of |value|
  // relative.  Below 1e9 the 16-digit value scaled by 10^decimals therefore lies within
  // 6.2e-7 of w, and when the fraction of w is further than 1e-6 from one half both round to
  // the same integer: the rounded digits are w rounded to the nearest integer.
  constexpr double largestScaled = 1e9;
  constexpr double halfMargin = 1e-6;
  if (decimals >= 0 && decimals <= largestExactPowerOfTen) {
    const double scaled = std::fabs(value) * powersOfTen[decimals];
    if (scaled < largestScaled) {  // false for infinities and NaN
      const auto whole = static_cast<std::uint32_t>(scaled);
      const double fraction = scaled - static_cast<double>(whole);  // exact
      if (std::fabs(fraction - 0.5) > halfMargin) {
        const auto rounded = static_cast<std::uint32_t>(fraction > 0.5 ? whole + 1 : whole);
        return writeFixedDigits(std::signbit(value), rounded, decimals, out);
      }
    }
  }
  return formatFixedReference(value, decimals, out);
}

}  // namespace record_io::fields
