#include "text/number.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zenko::text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> readNumber(std::string_view s) {
  // A plain number, as the job file holds it, reads the same by from_chars, without the copy.
  // Spellings from_chars takes and the rule does not (inf, nan) are not finite and go on below.
  // Leading blanks (the sign place of Str) are skipped first, as below.
  std::string_view plain = s.substr(std::min(s.find_first_not_of(" \t"), s.size()));
  if (!plain.empty()) {
    double v = 0;
    auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (r.ec == std::errc() && r.ptr == plain.data() + plain.size() && std::isfinite(v)) return v;
  }
  // Collect the number's characters without the blanks inside it, then let strtod convert.
  std::string num;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && isBlank(s[i])) ++i;
  };
  skipBlanks();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    num += s[i++];
    skipBlanks();
  }
  bool digits = false, point = false;
  while (i < s.size()) {
    char c = s[i];
    if (isDigit(c)) {
      num += c;
      digits = true;
    } else if (c == '.' && !point) {
      num += c;
      point = true;
    } else if (!isBlank(c)) {
      break;
    }
    ++i;
  }
  if (!digits) return 0.0;
  // Exponent: E or e, optional sign, at least one digit; otherwise it is not part of the number.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t j = i + 1;
    std::string exp = "e";
    while (j < s.size() && isBlank(s[j])) ++j;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    bool expDigits = false;
    while (j < s.size() && (isDigit(s[j]) || isBlank(s[j]))) {
      if (isDigit(s[j])) {
        exp += s[j];
        expDigits = true;
      }
      ++j;
    }
    if (expDigits) num += exp;
  }
  // Exponents with absurd digit counts would make strtod's job harder than it needs to be,
  // but strtod copes and reports ERANGE, which is what we need.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(num.c_str(), &end);
  if (errno == ERANGE && std::isinf(v)) return std::nullopt;
  if (std::isinf(v) || std::isnan(v)) return std::nullopt;
  return v;  // an underflow reads as 0 or a subnormal, as a double can hold
}

double numberOr0(std::string_view s) { return readNumber(s).value_or(0.0); }

namespace {

// 10^0 .. 10^22: every one exactly a double.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The fifteen significant digits of a (finite, above zero) as printf's %.14e rounds them, into
// digits[0..14]; returns the decimal exponent. to_chars rounds exactly, for every double.
int digitsByToChars(double a, char* digits) {
  char sci[40];
  auto r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, 14);
  int nd = 0;
  const char* p = sci;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[nd++] = *p;
  int exp = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
  return exp;
}

// The same for 1e-8 <= a < 1e15 (every coordinate), some ten times faster; false outside it.
// Proof: with 10^e <= a < 10^(e+1) and k = 14 - e in [0, 22], 10^k is a double and the fma
// gives a * 10^k == p + err exactly; rounding that to a whole number, halves to even, is
// exactly the rounding of a to 15 significant digits, which is what printf does.
bool digitsByScaling(double a, char* digits, int& exp) {
  if (!(a >= 1e-8 && a < 1e15)) return false;
  int e2 = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52) - 1023;  // 2^e2 <= a < 2^(e2+1)
  int e = (e2 * 1233) >> 12;  // floor(e2 * log10 2): 10^e <= a, or one power too low
  if (a >= (e >= -1 ? kPow10[e + 1] : 1 / kPow10[-e - 1])) ++e;
  // Next to a power of ten the guess may still be one off (10^-n is no double): the exact
  // product settles it.
  double p = 0, err = 0;
  for (int tries = 0;; ++tries) {
    int k = 14 - e;
    if (k < 0 || k > 22 || tries == 2) return false;
    p = a * kPow10[k];
    err = std::fma(a, kPow10[k], -p);
    if (p < 1e14 || (p == 1e14 && err < 0)) {
      --e;
    } else if (p > 1e15 || (p == 1e15 && err >= 0)) {
      ++e;
    } else {
      break;
    }
  }
  // 1e14 <= p + err < 1e15, so p < 2^50: whole = floor(p) and frac = p - whole are exact, and
  // |err| <= ulp(p) / 2 <= 1/16. The nearest whole number is whole or whole + 1, as err is
  // below or above 0.5 - frac, itself exact (a multiple of ulp(p) no larger than 1/2).
  auto whole = static_cast<uint64_t>(p);
  double half = 0.5 - (p - static_cast<double>(whole));
  uint64_t n = whole + ((err > half || (err == half && (whole & 1))) ? 1 : 0);
  if (n == 1000000000000000ULL) {  // rounded up to the next power of ten
    n /= 10;
    ++e;
  }
  auto hi = static_cast<uint32_t>(n / 100000000), lo = static_cast<uint32_t>(n % 100000000);
  for (int i = 14; i >= 7; --i, lo /= 10) digits[i] = static_cast<char>('0' + lo % 10);
  for (int i = 6; i >= 0; --i, hi /= 10) digits[i] = static_cast<char>('0' + hi % 10);
  exp = e;
  return true;
}

}  // namespace

size_t formatSignedTo(double v, char* out) {
  if (v == 0 || !std::isfinite(v)) {
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  // Fifteen significant digits, correctly rounded, as printf's %.14e gives them.
  char digits[15];
  int exp = 0;
  if (!digitsByScaling(std::fabs(v), digits, exp)) exp = digitsByToChars(std::fabs(v), digits);
  int nd = 15;
  while (nd > 1 && digits[nd - 1] == '0') --nd;

  char* o = out;
  *o++ = v < 0 ? '-' : ' ';
  if (exp < -4 || exp >= 15) {
    *o++ = digits[0];
    if (nd > 1) {
      *o++ = '.';
      for (int i = 1; i < nd; ++i) *o++ = digits[i];
    }
    *o++ = 'E';
    *o++ = exp < 0 ? '-' : '+';
    int e = std::abs(exp);
    if (e >= 100) *o++ = static_cast<char>('0' + e / 100);
    *o++ = static_cast<char>('0' + e / 10 % 10);
    *o++ = static_cast<char>('0' + e % 10);
  } else if (exp < 0) {
    *o++ = '.';
    for (int i = 0; i < -exp - 1; ++i) *o++ = '0';
    for (int i = 0; i < nd; ++i) *o++ = digits[i];
  } else {
    int intLen = exp + 1;
    for (int i = 0; i < intLen; ++i) *o++ = i < nd ? digits[i] : '0';
    if (nd > intLen) {
      *o++ = '.';
      for (int i = intLen; i < nd; ++i) *o++ = digits[i];
    }
  }
  return static_cast<size_t>(o - out);
}

std::string formatSigned(double v) {
  char buf[kSignedTextMax];
  return std::string(buf, formatSignedTo(v, buf));
}

std::string formatShortest(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  auto e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  // Plain decimals wherever Str would write them too (coordinates such as 500000 among them);
  // plain fixed form is still the shortest that reads back the same.
  if (exp >= -4 && exp < 15) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
  }
  // to_chars writes 1e+20; the job file writes the letter E, a sign and two or more digits.
  std::string mant = s.substr(0, e);
  char sign = s[e + 1];
  std::string expDigits = s.substr(e + 2);
  return mant + "E" + sign + (expDigits.size() < 2 ? "0" : "") + expDigits;
}

double roundTo(double v, int decimals) {
  double f = std::pow(10.0, decimals);
  return std::floor(0.5 + v * f) / f;
}

double roundHalfEven(double v) {
  double r = std::floor(v);
  double diff = v - r;
  if (diff > 0.5) return r + 1;
  if (diff < 0.5) return r;
  return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

std::string decimalComma(std::string_view s) {
  std::string out(s);
  auto pos = out.rfind(',');
  if (pos != std::string::npos) out[pos] = '.';
  return out;
}

}  // namespace zenko::text
