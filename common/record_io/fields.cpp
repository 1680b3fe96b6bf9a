// Field conversions: numeric field collection, integer and real input, text input, and the
// integer and fixed-point output texts.
#include "common/record_io/fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace record_io::fields {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// Exponents beyond this size are held at it; the value overflows or underflows long before.
constexpr std::int64_t exponentLimit = 100000;

// Ten to the powers 0 to 22, every one of them exact in a double (5^22 < 2^53).
constexpr int largestExactPowerOfTen = 22;
constexpr double powersOfTen[largestExactPowerOfTen + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Integers up to 2^53 are exact in a double.
constexpr std::uint64_t largestExactInteger = std::uint64_t{1} << 53;

// A mantissa of more significant digits than this may not fit 64 bits.
constexpr int maxMantissaDigits = 19;

// The fixed-point text of `rounded` units of the last decimal: digits without leading zeros
// before the point ("0." for zero without decimals), then exactly `decimals` digits after it.
std::size_t writeFixedDigits(bool negative, std::uint64_t rounded, int decimals, char* out) {
  char reversed[24];  // the digits of `rounded`, lowest first
  int count = 0;
  for (std::uint64_t rest = rounded; rest != 0; rest /= 10)
    reversed[count++] = static_cast<char>('0' + rest % 10);

  std::size_t length = 0;
  if (negative && rounded != 0) out[length++] = '-';
  for (int i = count - 1; i >= decimals; --i) out[length++] = reversed[i];
  if (count <= decimals && decimals == 0) out[length++] = '0';
  out[length++] = '.';
  for (int i = decimals - 1; i >= 0; --i) out[length++] = i < count ? reversed[i] : '0';
  return length;
}

}  // namespace

std::size_t collectNumericField(std::string_view line, std::size_t column, std::size_t width,
                                NumericField& field) {
  field.length = 0;
  const std::size_t fieldEnd = column + width;
  const std::size_t stop = std::min(fieldEnd, line.size());
  for (std::size_t at = column; at < stop; ++at) {
    const char c = line[at];
    if (c == ',') return at + 1;
    if (c == ' ' || c == '\t') continue;
    field.kept[field.length++] = c;
  }
  return fieldEnd;
}

bool convertInteger(std::string_view kept, std::int32_t& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < kept.size() && isSign(kept[at])) {
    negative = kept[at] == '-';
    ++at;
  }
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
  std::size_t at = 0;
  bool negative = false;
  if (at < kept.size() && isSign(kept[at])) {
    negative = kept[at] == '-';
    ++at;
  }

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
    } else if (isSign(c)) {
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
    if (digitCount == 0) return false;  // an exponent needs a mantissa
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
  const auto parsed = std::from_chars(number, number + length, converted);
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
  const char* p = kept.data();
  const char* const end = p + kept.size();
  bool negative = false;
  if (p < end && isSign(*p)) {
    negative = *p == '-';
    ++p;
  }

  std::uint64_t mantissa = 0;
  int significantDigits = 0;
  int fractionDigits = 0;
  bool anyDigit = false;
  bool hasPoint = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c == '.') {
      if (hasPoint) return convertRealReference(kept, decimals, value);
      hasPoint = true;
      continue;
    }
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (digit > 9) break;
    anyDigit = true;
    if (hasPoint) ++fractionDigits;
    if (mantissa == 0 && digit == 0) continue;  // a leading zero
    if (++significantDigits > maxMantissaDigits) return convertRealReference(kept, decimals, value);
    mantissa = mantissa * 10 + digit;
  }

  std::int64_t exponent = 0;
  if (p < end) {
    bool exponentNegative = false;
    const char c = *p;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++p;
      if (p < end && isSign(*p)) exponentNegative = *p++ == '-';
    } else if (isSign(c)) {
      exponentNegative = c == '-';
      ++p;
    } else {
      return convertRealReference(kept, decimals, value);
    }
    if (p == end || !anyDigit) return convertRealReference(kept, decimals, value);
    for (; p < end; ++p) {
      const unsigned digit = static_cast<unsigned>(*p - '0');
      if (digit > 9) return convertRealReference(kept, decimals, value);
      exponent = std::min(exponent * 10 + digit, exponentLimit);
    }
    if (exponentNegative) exponent = -exponent;
  }

  if (!anyDigit) {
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

std::size_t formatFixedReference(double value, int decimals, char* out) {
  if (!std::isfinite(value)) return 0;

  // Sixteen significant digits: d.ddddddddddddddde+XX.
  char scientific[40];
  const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                     std::chars_format::scientific, 15);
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
      const auto whole = static_cast<std::uint64_t>(scaled);
      const double fraction = scaled - static_cast<double>(whole);  // exact
      if (std::fabs(fraction - 0.5) > halfMargin) {
        const std::uint64_t rounded = fraction > 0.5 ? whole + 1 : whole;
        return writeFixedDigits(std::signbit(value), rounded, decimals, out);
      }
    }
  }
  return formatFixedReference(value, decimals, out);
}

}  // namespace record_io::fields
