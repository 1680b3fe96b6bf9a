// Every double is m * 2^e with integer m and e, so its decimal value is finite: m * 2^e for
// e >= 0, m * 5^-e * 10^e for e < 0.  The writers form those digits in full (at most 767
// significant ones, for the smallest subnormals) and round the digit string; the reader
// divides the decimal integer by its power of ten, or multiplies it, in binary big integers and
// rounds the quotient to 53 bits.  Both round to nearest with ties to even, as the C++ library
// does.  No allocation: every number lives in a fixed array on the stack.
#include "common/platform/portable_decimal.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace platform::portable {
namespace {

// ---- The exact decimal digits of a double -------------------------------------------------

// 2^1024 has 309 digits and m * 5^1074 (m < 2^53) 767: base 10^9 limbs hold either.
constexpr int decimalLimbCapacity = 90;
constexpr std::uint32_t decimalLimbBase = 1000000000;
constexpr int mostExactDigits = decimalLimbCapacity * 9;

// A non-negative integer in base 10^9, lowest limb first.
struct DecimalInteger {
  std::array<std::uint32_t, decimalLimbCapacity> limbs{};
  int size = 0;

  explicit DecimalInteger(std::uint64_t value) {
    while (value != 0) {
      limbs[size++] = static_cast<std::uint32_t>(value % decimalLimbBase);
      value /= decimalLimbBase;
    }
  }

  // factor * limb + carry stays below 2^64 for every factor below 2^32.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(product % decimalLimbBase);
      carry = product / decimalLimbBase;
    }
    while (carry != 0) {
      limbs[size++] = static_cast<std::uint32_t>(carry % decimalLimbBase);
      carry /= decimalLimbBase;
    }
  }

  // The digits, most significant first, without leading zeros; returns their count.
  int digits(char* out) const {
    if (size == 0) return 0;
    char first[10];
    int firstLength = 0;
    for (std::uint32_t top = limbs[size - 1]; top != 0; top /= 10)
      first[firstLength++] = static_cast<char>('0' + top % 10);
    int length = 0;
    while (firstLength > 0) out[length++] = first[--firstLength];
    for (int i = size - 2; i >= 0; --i) {
      std::uint32_t limb = limbs[i];
      for (int k = 8; k >= 0; --k) {
        out[length + k] = static_cast<char>('0' + limb % 10);
        limb /= 10;
      }
      length += 9;
    }
    return length;
  }
};

// The digits of a finite, non-zero |value|: value = 0.d1 d2 ... dn * 10^point.
struct ExactDigits {
  char digits[mostExactDigits];
  int count = 0;
  int point = 0;
};

void exactDigits(double value, ExactDigits& exact) {
  std::uint64_t bits = 0;  // (libc++ of the browser's toolchain has no std::bit_cast)
  std::memcpy(&bits, &value, sizeof bits);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biasedExponent != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biasedExponent - 1075;
  }
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++exponent;
  }
  DecimalInteger number(mantissa);
  if (exponent >= 0) {
    for (int left = exponent; left > 0; left -= 28) number.multiply(1u << std::min(left, 28));
    exact.count = number.digits(exact.digits);
    exact.point = exact.count;
    return;
  }
  constexpr std::uint32_t fiveToThe13 = 1220703125;
  int left = -exponent;
  for (; left >= 13; left -= 13) number.multiply(fiveToThe13);
  std::uint32_t rest = 1;
  for (; left > 0; --left) rest *= 5;
  number.multiply(rest);
  exact.count = number.digits(exact.digits);
  exact.point = exact.count + exponent;
}

// Rounds the digits to the first `keep` of them, to nearest with ties to even.  Digits past
// the end are zeros; a carry out of the first digit makes "1" and moves the point.
void roundDigits(ExactDigits& exact, int keep) {
  if (keep >= exact.count) return;
  if (keep < 0) {  // below half a unit of the kept place: zero
    exact.count = 0;
    return;
  }
  const char dropped = exact.digits[keep];
  bool roundUp = dropped > '5';
  if (dropped == '5') {
    bool beyondHalf = false;
    for (int i = keep + 1; i < exact.count && !beyondHalf; ++i) beyondHalf = exact.digits[i] != '0';
    const bool lastKeptOdd = keep > 0 && ((exact.digits[keep - 1] - '0') & 1) != 0;
    roundUp = beyondHalf || lastKeptOdd;
  }
  exact.count = keep;
  if (!roundUp) return;
  int at = keep - 1;
  while (at >= 0 && exact.digits[at] == '9') exact.digits[at--] = '0';
  if (at >= 0) {
    ++exact.digits[at];
    return;
  }
  // 99.5 -> 100: one digit "1", the others zeros past the end.
  exact.digits[0] = '1';
  exact.count = 1;
  ++exact.point;
}

char digitAt(const ExactDigits& exact, int index) {
  return index >= 0 && index < exact.count ? exact.digits[index] : '0';
}

// Writes `text` of `length` characters if it fits.
std::to_chars_result put(char* first, char* last, const char* text, std::size_t length) {
  if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

// "inf", "-inf", "nan", "-nan", as the C++ library writes them.
std::to_chars_result putNonFinite(char* first, char* last, double value) {
  const bool negative = std::signbit(value);
  const char* text = std::isnan(value) ? (negative ? "-nan" : "nan") : (negative ? "-inf" : "inf");
  return put(first, last, text, std::strlen(text));
}

// A small writer that stops at `last` and remembers that it did.
struct Output {
  char* at;
  char* last;
  bool full = false;
  void add(char c) {
    if (at == last) {
      full = true;
      return;
    }
    *at++ = c;
  }
  std::to_chars_result result() const {
    return full ? std::to_chars_result{last, std::errc::value_too_large}
                : std::to_chars_result{at, std::errc()};
  }
};

// ---- Fixed-point digits in 128 bits -------------------------------------------------------

// Most numbers the programs write (coordinates, angles with two decimals) need no big integer:
// for m < 2^53 and 10^precision <= 10^19, m * 10^precision fits 128 bits, and shifting it by
// the binary exponent gives the integer part and the exact remainder of value * 10^precision.
__extension__ typedef unsigned __int128 Wide;

constexpr int widePrecisionLimit = 19;
constexpr std::uint64_t powersOfTen[widePrecisionLimit + 1] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
    1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull};

// |value| * 10^precision rounded to an integer, to nearest with ties to even, when it fits 64
// bits and the exact product fits 128; false otherwise.
bool scaledFixed(double value, int precision, std::uint64_t& scaled) {
  if (precision < 0 || precision > widePrecisionLimit) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biasedExponent != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biasedExponent - 1075;
  }
  Wide product = Wide{mantissa} * powersOfTen[precision];  // below 2^117
  if (exponent >= 0) {
    if (exponent > 10) return false;
    product <<= exponent;
  } else {
    const int shift = -exponent;
    if (shift > 127) return false;
    const Wide whole = product >> shift;
    const Wide rest = product - (whole << shift);
    const Wide half = Wide{1} << (shift - 1);
    product = whole;
    if (rest > half || (rest == half && (whole & 1) != 0)) ++product;
  }
  if ((product >> 64) != 0) return false;
  scaled = static_cast<std::uint64_t>(product);
  return true;
}

// ---- Binary big integers for reading -----------------------------------------------------

// The reader keeps at most 800 significant digits (2658 bits) and divides by at most 10^1130
// (3754 bits), shifted by the 56 bits of the quotient: 128 limbs of 32 bits hold every operand.
constexpr int binaryLimbCapacity = 128;

struct BinaryInteger {
  std::array<std::uint32_t, binaryLimbCapacity> limbs{};
  int size = 0;

  void trim() {
    while (size > 0 && limbs[size - 1] == 0) --size;
  }

  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs[size++] = static_cast<std::uint32_t>(carry);
  }

  int bitLength() const {
    if (size == 0) return 0;
    return (size - 1) * 32 + (32 - std::countl_zero(limbs[size - 1]));
  }

  void shiftLeft(int bits) {
    if (size == 0 || bits == 0) return;
    const int whole = bits / 32;
    const int part = bits % 32;
    int newSize = size + whole + 1;
    for (int i = newSize - 1; i >= 0; --i) {
      const int from = i - whole;
      std::uint64_t high = from >= 0 && from < size ? limbs[from] : 0;
      std::uint64_t low = from - 1 >= 0 && from - 1 < size ? limbs[from - 1] : 0;
      const std::uint64_t joined = (high << 32) | low;
      limbs[i] = static_cast<std::uint32_t>(joined >> (32 - part));
    }
    size = newSize;
    trim();
  }

  void shiftRightOne() {
    for (int i = 0; i < size; ++i) {
      const std::uint32_t next = i + 1 < size ? limbs[i + 1] : 0;
      limbs[i] = (limbs[i] >> 1) | (next << 31);
    }
    trim();
  }
};

int compare(const BinaryInteger& a, const BinaryInteger& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i)
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  return 0;
}

void subtract(BinaryInteger& a, const BinaryInteger& b) {  // a >= b
  std::int64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    std::int64_t difference = std::int64_t{a.limbs[i]} - (i < b.size ? b.limbs[i] : 0) - borrow;
    borrow = difference < 0 ? 1 : 0;
    if (difference < 0) difference += std::int64_t{1} << 32;
    a.limbs[i] = static_cast<std::uint32_t>(difference);
  }
  a.trim();
}

void multiplyByPowerOfTen(BinaryInteger& number, int power) {
  for (; power >= 9; power -= 9) number.multiplyAdd(decimalLimbBase, 0);
  std::uint32_t rest = 1;
  for (; power > 0; --power) rest *= 10;
  number.multiplyAdd(rest, 0);
}

// Significant digits kept by the reader.  The decimal halfway points between doubles have at
// most 768 significant digits, so a longer text rounds as its first 800 digits followed by a
// non-zero one when any of the dropped digits is non-zero.
constexpr int readDigitLimit = 800;
// |value| >= 10^309 is beyond the largest double; |value| < 10^-325 is below half the smallest.
constexpr int overflowPower = 309;
constexpr int underflowPower = -325;

enum class Rounded { Value, Overflow, Underflow };

// The double nearest to digits * 10^power (digits: `count` decimal digits, the first non-zero).
Rounded nearestDouble(const char* digits, int count, bool sticky, int power, double& result) {
  // count + power is the number of integer digits of the value.
  if (count + power > overflowPower) return Rounded::Overflow;
  if (count + power < underflowPower) return Rounded::Underflow;

  BinaryInteger numerator;
  for (int i = 0; i < count; ++i) {
    if (numerator.size == 0) numerator.size = 1;
    numerator.multiplyAdd(10, static_cast<std::uint32_t>(digits[i] - '0'));
    numerator.trim();
  }
  if (sticky) {  // a dropped non-zero tail: one more digit 1
    numerator.multiplyAdd(10, 1);
    --power;
  }
  BinaryInteger denominator;
  denominator.limbs[0] = 1;
  denominator.size = 1;
  if (power >= 0) multiplyByPowerOfTen(numerator, power);
  else multiplyByPowerOfTen(denominator, -power);

  // numerator * 2^shift / denominator with a quotient of 55 or 56 bits.
  const int shift = 55 - (numerator.bitLength() - denominator.bitLength());
  if (shift >= 0) numerator.shiftLeft(shift);
  else denominator.shiftLeft(-shift);

  BinaryInteger divisor = denominator;
  constexpr int quotientBits = 57;
  divisor.shiftLeft(quotientBits - 1);
  std::uint64_t quotient = 0;
  for (int bit = quotientBits - 1; bit >= 0; --bit) {
    if (compare(numerator, divisor) >= 0) {
      subtract(numerator, divisor);
      quotient |= std::uint64_t{1} << bit;
    }
    divisor.shiftRightOne();
  }
  const bool remainder = numerator.size != 0;

  // The value is quotient * 2^-shift (plus less than one unit); its leading bit stands at
  // 2^lead.  Normal doubles keep 53 bits, subnormals those down to 2^-1074.
  const int length = 64 - std::countl_zero(quotient);
  const int lead = length - 1 - shift;
  if (lead > 1023) return Rounded::Overflow;
  const int keep = lead >= -1022 ? 53 : lead + 1075;
  if (keep < 0) return Rounded::Underflow;
  const int drop = length - keep;  // at least 2, at most 57
  std::uint64_t kept = drop >= 64 ? 0 : quotient >> drop;
  const std::uint64_t dropped = quotient - (drop >= 64 ? 0 : kept << drop);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (dropped > half || (dropped == half && (remainder || (kept & 1) != 0))) ++kept;
  if (kept == 0) return Rounded::Underflow;
  result = std::ldexp(static_cast<double>(kept), drop - shift);
  if (std::isinf(result)) return Rounded::Overflow;
  return Rounded::Value;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text at `at` starts with `word` (lower case), in any case.
bool startsWithWord(const char* at, const char* last, const char* word) {
  const std::size_t length = std::strlen(word);
  if (static_cast<std::size_t>(last - at) < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (lower(at[i]) != word[i]) return false;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNanCharacter(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision) {
  if (!std::isfinite(value)) return putNonFinite(first, last, value);
  ExactDigits exact;
  int exponent = 0;
  if (value != 0.0) {
    exactDigits(std::fabs(value), exact);
    roundDigits(exact, precision + 1);
    exponent = exact.point - 1;
  }
  Output out{first, last};
  if (std::signbit(value)) out.add('-');
  out.add(digitAt(exact, 0));
  if (precision > 0) out.add('.');
  for (int i = 1; i <= precision; ++i) out.add(digitAt(exact, i));
  out.add('e');
  out.add(exponent < 0 ? '-' : '+');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) out.add(static_cast<char>('0' + magnitude / 100));
  out.add(static_cast<char>('0' + magnitude / 10 % 10));
  out.add(static_cast<char>('0' + magnitude % 10));
  return out.result();
}

std::to_chars_result toCharsFixed(char* first, char* last, double value, int precision) {
  if (!std::isfinite(value)) return putNonFinite(first, last, value);
  std::uint64_t scaled = 0;
  if (value != 0.0 && scaledFixed(std::fabs(value), precision, scaled)) {
    // The digits of `scaled`, at least precision + 1 of them, the point before the last
    // `precision`.
    char digits[24];
    int count = 0;
    for (; scaled != 0 || count <= precision; scaled /= 10) digits[count++] = static_cast<char>('0' + scaled % 10);
    Output out{first, last};
    if (std::signbit(value)) out.add('-');
    for (int i = count - 1; i >= 0; --i) {
      if (i == precision - 1) out.add('.');
      out.add(digits[i]);
    }
    return out.result();
  }
  ExactDigits exact;
  if (value != 0.0) {
    exactDigits(std::fabs(value), exact);
    roundDigits(exact, exact.point + precision);
  }
  if (exact.count == 0) exact.point = 0;  // zero, or rounded to zero
  Output out{first, last};
  if (std::signbit(value)) out.add('-');
  if (exact.point <= 0) {
    out.add('0');
  } else {
    for (int i = 0; i < exact.point && !out.full; ++i) out.add(digitAt(exact, i));
  }
  if (precision > 0) out.add('.');
  for (int i = 0; i < precision && !out.full; ++i) out.add(digitAt(exact, exact.point + i));
  return out.result();
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  const char* at = first;
  const bool negative = at != last && *at == '-';
  if (negative) ++at;

  if (startsWithWord(at, last, "inf")) {
    at += startsWithWord(at, last, "infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {at, std::errc()};
  }
  if (startsWithWord(at, last, "nan")) {
    at += 3;
    if (at != last && *at == '(') {
      const char* close = at + 1;
      while (close != last && isNanCharacter(*close)) ++close;
      if (close != last && *close == ')') at = close + 1;
    }
    value = negative ? -std::nan("") : std::nan("");
    return {at, std::errc()};
  }

  // The significant digits (from the first non-zero one) and the power of ten of the last.
  char digits[readDigitLimit];
  int count = 0;
  bool sticky = false;
  long long power = 0;
  bool anyDigit = false;
  for (; at != last && isDigit(*at); ++at) {
    anyDigit = true;
    if (count == 0 && *at == '0') continue;
    if (count < readDigitLimit) digits[count++] = *at;
    else {
      sticky = sticky || *at != '0';
      ++power;
    }
  }
  if (at != last && *at == '.') {
    const char* fraction = at + 1;
    for (at = fraction; at != last && isDigit(*at); ++at) {
      anyDigit = true;
      if (count == 0 && *at == '0') {
        --power;
        continue;
      }
      if (count < readDigitLimit) {
        digits[count++] = *at;
        --power;
      } else {
        sticky = sticky || *at != '0';
      }
    }
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};

  // An exponent counts only when it has digits; "1e" and "1e+" end before the 'e'.
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* exponentAt = at + 1;
    bool exponentNegative = false;
    if (exponentAt != last && (*exponentAt == '+' || *exponentAt == '-'))
      exponentNegative = *exponentAt++ == '-';
    if (exponentAt != last && isDigit(*exponentAt)) {
      long long exponent = 0;
      for (; exponentAt != last && isDigit(*exponentAt); ++exponentAt)
        exponent = std::min(exponent * 10 + (*exponentAt - '0'), 1000000000LL);
      power += exponentNegative ? -exponent : exponent;
      at = exponentAt;
    }
  }

  if (count == 0) {
    value = negative ? -0.0 : 0.0;
    return {at, std::errc()};
  }
  const long long clampedPower = std::clamp(power, -100000LL, 100000LL);
  double magnitude = 0.0;
  const Rounded rounded =
      nearestDouble(digits, count, sticky, static_cast<int>(clampedPower), magnitude);
  if (rounded != Rounded::Value) return {at, std::errc::result_out_of_range};
  value = negative ? -magnitude : magnitude;
  return {at, std::errc()};
}

}  // namespace platform::portable
