#include "text/number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zenko::text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> readNumber(std::string_view s) {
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

std::string formatSigned(double v) {
  if (v == 0 || !std::isfinite(v)) return " 0";
  // 15 significant digits, then decide plain or exponent form from the rounded exponent.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string s(buf);
  auto epos = s.find('e');
  std::string mant = s.substr(0, epos);
  int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits;
  for (char c : mant)
    if (isDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out(v < 0 ? "-" : " ");
  if (exp < -4 || exp >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  } else if (exp < 0) {
    out += "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else {
    size_t intLen = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  }
  return out;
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
  if (expDigits.size() < 2) expDigits.insert(0, "0");
  return mant + "E" + sign + expDigits;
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
