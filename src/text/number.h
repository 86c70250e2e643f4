#pragma once
// The program-wide rules for reading and writing numbers.

#include <optional>
#include <string>
#include <string_view>

namespace zenko::text {

// Leading blanks skipped, the longest leading decimal number taken (sign, digits, one
// point, exponent), blanks inside it skipped, the rest ignored; no number reads 0.
// nullopt: a conversion error (the value is too large for a double).
std::optional<double> readNumber(std::string_view s);

// The whole text is one number as readNumber reads it (blanks around and inside allowed, at
// least one digit, finite), with nothing else: what a number field accepts when it is left.
std::optional<double> readWholeNumber(std::string_view s);

// readNumber with a conversion error taken as 0, for callers that have no error path.
double numberOr0(std::string_view s);

// Sign-reserving conversion: blank or minus, no zero before the point below 1, no trailing
// zeros, at most 15 significant digits, E+XX / E-XX outside the plain range.
std::string formatSigned(double v);
// The same text into out (room for kSignedTextMax characters, all of which it may write);
// returns its length. For writers that format tens of thousands of numbers.
inline constexpr size_t kSignedTextMax = 32;
size_t formatSignedTo(double v, char* out);
// Str(k / 10^d) for a whole k below 10^15 in size and d from 0 to 4, from whole numbers alone:
// k / 10^d has at most fifteen significant digits and the nearest double lies within half a
// unit of the sixteenth, so rounding it to fifteen gives k / 10^d again; and nothing from 10^-4
// up takes the exponent form. Outside those bounds the result is not Str's.
size_t formatSignedDecimalTo(long long k, int d, char* out);

// The shortest form that reads back to the same double (job file numbers): plain decimals,
// with an exponent only outside the range where Str writes none.
std::string formatShortest(double v);

// Int(0.5 + v * 10^d) / 10^d.
double roundTo(double v, int decimals);

// Nearest whole number, halves to the even one (point numbers typed in the editor).
double roundHalfEven(double v);

// Only the last comma becomes a point: a decimal comma may be typed.
std::string decimalComma(std::string_view s);

}  // namespace zenko::text
