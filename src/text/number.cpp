#include "text/number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zenko::text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 10^0 .. 10^19, every one a double (up to 10^22 they are).
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// The usual spelling in a job file: blanks, an optional minus, at most 19 digits with at most
// one point, nothing after. With the digits at most 2^53 as a whole number, both operands of
// m / 10^decimals are doubles, so the one division rounds correctly, as every other road does.
std::optional<double> readPlainNumber(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && isBlank(s[i])) ++i;
  bool negative = i < n && s[i] == '-';
  if (negative) ++i;
  uint64_t m = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (isDigit(c)) {
      if (++digits > 19) return std::nullopt;
      m = m * 10 + static_cast<uint64_t>(c - '0');
      decimals += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || m > (uint64_t{1} << 53)) return std::nullopt;
  double v = static_cast<double>(m);
  if (decimals > 0) v /= kPow10[decimals];
  return negative ? -v : v;
}

// Every other spelling; kept apart so the plain road does not pay for its strings.
[[gnu::noinline]] std::optional<double> readOtherNumber(std::string_view s) {
  // A number with an exponent or many digits reads the same by from_chars, without the copy.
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

}  // namespace

std::optional<double> readNumber(std::string_view s) {
  if (auto v = readPlainNumber(s)) return v;
  return readOtherNumber(s);
}

double numberOr0(std::string_view s) { return readNumber(s).value_or(0.0); }

std::optional<double> readWholeNumber(std::string_view s) {
  // The same grammar readNumber takes, walked to its end: sign, digits with one point, an
  // exponent with at least one digit, blanks anywhere between.
  size_t i = 0, n = s.size();
  auto skipBlanks = [&] {
    while (i < n && isBlank(s[i])) ++i;
  };
  skipBlanks();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    if (isDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else if (!isBlank(s[i])) {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    skipBlanks();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < n && (isDigit(s[i]) || isBlank(s[i])); ++i) expDigits |= isDigit(s[i]);
    if (!expDigits) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  return readNumber(s);
}

namespace {

// 5^0 .. 5^27 fit 64 bits.
constexpr int kMaxScale = 27;
constexpr auto kPow5 = [] {
  std::array<uint64_t, kMaxScale + 1> t{};
  t[0] = 1;
  for (int k = 1; k <= kMaxScale; ++k) t[k] = t[k - 1] * 5;
  return t;
}();
constexpr uint64_t k1e14 = 100000000000000, k1e15 = 1000000000000000;

// Fifteen significant digits as sixteen characters in one 128-bit word, the first in its lowest
// byte and a '0' after the fifteenth; how many are left without the trailing zeros; the
// decimal exponent. The text is written from the word by whole stores.
struct Digits {
  unsigned __int128 chars;
  int count;
  int exp;
};
constexpr uint64_t kZeros = 0x3030303030303030ULL;  // eight '0'

// The eight decimal digits of v < 10^8, leading zeros kept, as byte values 0..9 in one word,
// the first digit in the lowest byte: the four-digit halves, then pairs, then digits, split
// side by side (x * 10486 >> 20 is x / 100 below 10^4, x * 103 >> 10 is x / 10 below 10^2).
inline uint64_t eightDigits(uint32_t v) {
  uint64_t x = v / 10000 | static_cast<uint64_t>(v % 10000) << 32;
  uint64_t q = (x * 10486) >> 20 & 0x0000007F0000007FULL;
  x = (x - q * 100) << 16 | q;
  q = (x * 103) >> 10 & 0x000F000F000F000FULL;
  return (x - q * 10) << 8 | q;
}

// %.14e's digits of a (finite, above zero) by to_chars, which rounds exactly, for every double.
void digitsByToChars(double a, Digits& out) {
  char sci[40];
  auto r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, 14);
  char d[16];
  std::memset(d, '0', sizeof d);
  int nd = 0;
  const char* p = sci;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') d[nd++] = *p;
  out.exp = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, out.exp);
  out.count = 15;
  while (out.count > 1 && d[out.count - 1] == '0') --out.count;
  std::memcpy(&out.chars, d, sizeof d);
}

// The same for 1e-13 <= a < 1e15 (every coordinate), in whole numbers; false outside it.
// Proof: a = m 2^q exactly, so with 10^e <= a < 10^(e+1), k = 14 - e: a 10^k = m 5^k / 2^-(q+k),
// m 5^k < 2^117 held whole, so its whole part and remainder are exact; rounding that, halves to
// even, to 15 digits is what printf does.
bool digitsByScaling(double a, Digits& out) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (!(a >= 1e-13 && a < 1e15)) return false;
  auto bits = std::bit_cast<uint64_t>(a);
  int e2 = static_cast<int>(bits >> 52) - 1023;  // 2^e2 <= a < 2^(e2 + 1); a is normal
  uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  int e = (e2 * 1233) >> 12;  // floor(e2 log10 2): 10^e <= a, or one power too low
  if (e >= -1 && a >= kPow10[e + 1]) ++e;
  uint64_t whole = 0, up = 0;
  // Below 1 the guess may still be one power low: the exact product settles it.
  for (int tries = 0;; ++tries) {
    int k = 14 - e;
    if (k < 0 || k > kMaxScale || tries == 2) return false;
    int shift = 52 - e2 - k;  // a 10^k = m 5^k / 2^shift; shift >= 2 as m >= 2^52, a 10^k < 10^16
    unsigned __int128 x = static_cast<unsigned __int128>(m) * kPow5[k];
    whole = static_cast<uint64_t>(x >> shift);
    unsigned __int128 rest = x & ((static_cast<unsigned __int128>(1) << shift) - 1);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    up = static_cast<uint64_t>(rest > half) | (static_cast<uint64_t>(rest == half) & whole & 1);
    if (whole < k1e14) {
      --e;
    } else if (whole >= k1e15) {
      ++e;
    } else {
      break;
    }
  }
  uint64_t n = whole + up;
  if (n == k1e15) {  // rounded up to the next power of ten
    n = k1e14;
    ++e;
  }
  // n has fifteen digits: seven in hi (after a leading zero), eight in lo.
  uint64_t hi = eightDigits(static_cast<uint32_t>(n / 100000000));
  uint64_t lo = eightDigits(static_cast<uint32_t>(n % 100000000));
  out.count = 15 - (lo ? std::countl_zero(lo) / 8 : 8 + std::countl_zero(hi) / 8);
  out.chars = ((hi >> 8 | lo << 56) + kZeros) |
              static_cast<unsigned __int128>((lo >> 8) + kZeros) << 64;
  out.exp = e;
  return true;
}

// The sixteen characters of w at p.
inline void put16(char* p, unsigned __int128 w) { std::memcpy(p, &w, 16); }

}  // namespace

size_t formatSignedDecimalTo(long long k, int d, char* out) {
  char* o = out;
  *o++ = k < 0 ? '-' : ' ';
  const auto uk = static_cast<unsigned long long>(k);
  unsigned long long u = k < 0 ? 0 - uk : uk;
  if (u == 0) {
    *o++ = '0';
    return 2;
  }
  while (d > 0 && u % 10 == 0) {  // no trailing zeros after the point
    u /= 10;
    --d;
  }
  // The digits two at a time from the last, into the end of a small buffer.
  static constexpr auto kPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
      t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
      t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
  }();
  char buf[20];
  char* const end = buf + sizeof buf;
  char* p = end;
  for (; u >= 100; u /= 100) {
    p -= 2;
    std::memcpy(p, &kPairs[2 * (u % 100)], 2);
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, &kPairs[2 * u], 2);
  } else {
    *--p = static_cast<char>('0' + u);
  }
  const int n = static_cast<int>(end - p), intLen = n - d;
  if (intLen > 0) {
    std::memcpy(o, p, static_cast<size_t>(intLen));
    o += intLen;
  }
  if (d > 0) {
    *o++ = '.';  // below 1 no zero before it, as Str writes
    for (int i = intLen; i < 0; ++i) *o++ = '0';
    const int from = std::max(intLen, 0);
    std::memcpy(o, p + from, static_cast<size_t>(n - from));
    o += n - from;
  }
  return static_cast<size_t>(o - out);
}

size_t formatSignedTo(double v, char* out) {
  if (v == 0 || !std::isfinite(v)) {
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  // Whole numbers (grid lines, point numbers) need no rounding at all.
  if (std::fabs(v) < 1e15 && v == std::trunc(v))
    return formatSignedDecimalTo(static_cast<long long>(v), 0, out);
  // Fifteen significant digits, correctly rounded, as printf's %.14e gives them.
  Digits g;
  if (!digitsByScaling(std::fabs(v), g)) digitsByToChars(std::fabs(v), g);
  const int nd = g.count, exp = g.exp;

  // Sixteen characters are stored at a time: what lands past the text is room (at most
  // kSignedTextMax characters are touched).
  char* o = out;
  *o++ = v < 0 ? '-' : ' ';
  if (exp < -4 || exp >= 15) {
    put16(o, g.chars);
    if (nd > 1) {
      o[1] = '.';
      put16(o + 2, g.chars >> 8);
      o += nd + 1;
    } else {
      o += 1;
    }
    *o++ = 'E';
    *o++ = exp < 0 ? '-' : '+';
    int e = std::abs(exp);
    if (e >= 100) *o++ = static_cast<char>('0' + e / 100);
    *o++ = static_cast<char>('0' + e / 10 % 10);
    *o++ = static_cast<char>('0' + e % 10);
  } else if (exp < 0) {
    std::memcpy(o, ".000", 4);
    o += -exp;
    put16(o, g.chars);
    o += nd;
  } else {
    int intLen = exp + 1;
    put16(o, g.chars);  // the whole part, with zeros where the digits run out
    if (nd > intLen) {
      o[intLen] = '.';
      put16(o + intLen + 1, g.chars >> (8 * intLen));
      o += nd + 1;
    } else {
      o += intLen;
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
  // Well inside the plain range (coordinates, heights, codes): rounding to the fewest digits
  // moves the exponent by one at most, so the form is plain without asking.
  if (const double a = std::abs(v); a >= 1e-3 && a < 1e14) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
  }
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
