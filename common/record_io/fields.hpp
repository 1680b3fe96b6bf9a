// Field conversions of the record layer: collecting and converting input fields, formatting
// output fields.  Used by the record engine; exposed for its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/record_io/limits.hpp"

namespace record_io::fields {

// The characters kept from a numeric field: blanks and tabs dropped, the rest in order.  A field
// whose characters stand together (" 12.5 ") is seen in the line itself; only one with blanks
// between them ("1 2") is copied together into `kept`.
struct NumericField {
  char kept[maxNumericWidth];
  std::string_view text;
  std::string_view view() const { return text; }
};

// Collects the numeric field of `width` columns starting at 0-based `column` of `line`.  The
// field is cut short by the end of the line and by a comma, which belongs to the field.  Returns
// the column where the next item starts.
std::size_t collectNumericField(std::string_view line, std::size_t column, std::size_t width,
                                NumericField& field);

// Optional sign and decimal digits; nothing or a sign alone is 0.  False on any other character
// or a value outside the 32-bit range.
bool convertInteger(std::string_view kept, std::int32_t& value);

// Optional sign, digits with at most one point, optional exponent ("E"/"D" in either case with
// an optionally signed integer, or a sign directly followed by an integer).  Without a point the
// last `decimals` digits are decimals.  Nothing kept, a sign alone or a point alone is 0.0; an
// exponent needs at least one mantissa digit.  False when the characters do not form a real or
// its value lies beyond the double range (a value below it reads as zero).  The value is the
// double nearest to the decimal text.
bool convertReal(std::string_view kept, int decimals, double& value);

// The same conversion by way of a complete decimal text and the library's correctly rounded
// reading of it.  convertReal takes it for every text whose value is not exactly one product or
// quotient of two doubles; the tests compare the two.
bool convertRealReference(std::string_view kept, int decimals, double& value);

// A whole numeric field of `width` columns at `column` of `line`, read as collectNumericField
// and then convertInteger or convertReal read it: the value, or false in `converted` when the
// field does not convert (the value is then left as it was).  Returns the column where the next
// item starts.  A field of the plain form (blanks, an optional sign, digits with at most one
// point, blanks) is converted in one pass over its columns; any other goes through the
// collection and the conversion.
std::size_t readIntegerField(std::string_view line, std::size_t column, std::size_t width,
                             std::int32_t& value, bool& converted);
std::size_t readRealField(std::string_view line, std::size_t column, std::size_t width,
                          int decimals, double& value, bool& converted);

// Stores the text field of `width` columns at `column` into a text item: a narrower field is
// left-aligned and blank-padded, a wider one gives its last columns.  Columns beyond the line
// are blanks.
void readTextField(std::string_view line, std::size_t column, std::size_t width,
                   std::span<char> item);

// Longest text formatInteger or formatFixed produce.
inline constexpr std::size_t formattedCapacity = 700;

// The decimal digits of value, "-" in front when negative.  Returns the length.
std::size_t formatInteger(std::int32_t value, char* out);

// The Iw output field written in place: the text of formatInteger right-aligned in the `width`
// columns at `out`, or `width` asterisks when it is longer.
void formatIntegerField(std::int32_t value, std::size_t width, char* out);

// The value in fixed point with `decimals` decimals: taken to 16 significant digits, then rounded
// half away from zero to the decimals; no digit before the point when the integer part is zero
// (but "0." when there are no decimals), no sign when the written digits are all zero.  Returns
// the length, or 0 for a value that is not finite (it is then shown as asterisks).
std::size_t formatFixed(double value, int decimals, char* out);

// The same text by way of the 16 significant digits written out in full.  formatFixed takes it
// for the values whose rounding it cannot settle in double arithmetic (halves, large values,
// many decimals); the tests compare the two.
std::size_t formatFixedReference(double value, int decimals, char* out);

}  // namespace record_io::fields
