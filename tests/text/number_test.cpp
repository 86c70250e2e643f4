/*
 * Tests the number reading and writing routines. readNumber is checked to take the longest leading
 * number, to skip blanks inside it and stop at a comma, to give 0 when no number starts the text
 * and to fail only on overflow; numberOr0 gives 0 where readNumber fails, and readWholeNumber
 * demands that the whole text be one number. formatSigned is compared with referenceStr, a
 * printf-based model of 15 significant digits, over fixed values, random values, neighbours of
 * powers of ten, exact ties and subnormals, and formatSignedDecimalTo is compared with
 * formatSigned. formatShortest must read back exactly, and roundTo and roundHalfEven are checked
 * case by case.
 */
#include "text/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace zenko::text {
namespace {

struct ReadCase {
  const char* in;
  double want;
};

TEST(ReadNumber, TakesTheLongestLeadingNumber) {
  // Texts with no leading number still yield a value, 0, rather than nullopt.
  const ReadCase cases[] = {
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"OXI", 0},
      {"#TRUE#", 0},
      {".", 0},
      {"-", 0},
      {"+", 0},
      {"12", 12},
      {"  12.5", 12.5},
      {"12.5abc", 12.5},
      {"12abc", 12},
      {"-3.25", -3.25},
      {"+4", 4},
      {".25", 0.25},
      {" .25", 0.25},
      {"-.25", -0.25},
      {" .0001", 0.0001},
      {"1.2.3", 1.2},
      // The comma is not a decimal separator: it ends the number.
      {"1,5", 1},
      {"1,234.5", 1},
      {"12.5", 12.5},
      // Blanks inside the number are skipped.
      {"1 2 3", 123},
      {"- 5", -5},
      {"1 . 5", 1.5},
      {"1e3", 1000},
      {"1E+03", 1000},
      {"1.5E-2", 0.015},
      {" 1E-05", 1e-5},
      {"3E 2", 300},
      {"1 e2", 100},
      // An exponent without digits is not part of the number.
      {"2e", 2},
      {"2E+", 2},
      {"2E-x", 2},
      // Only decimal digits: no hexadecimal, infinity or NaN spellings.
      {"0x1A", 0},
      {"inf", 0},
      {"nan", 0},
      {"1e-400", 0},
      {"-1e-400", 0},
      {"-0", 0},
      {"infinity", 0},
      // Plain numbers as the job file holds them.
      {"1.", 1},
      {"1E+05", 100000},
      {"1e-3", 0.001},
      {"1 000", 1000},
      {"4206188.600", 4206188.6},
  };
  for (const auto& c : cases) {
    auto v = readNumber(c.in);
    ASSERT_TRUE(v.has_value()) << '"' << c.in << '"';
    EXPECT_DOUBLE_EQ(*v, c.want) << '"' << c.in << '"';
    // numberOr0 must agree with readNumber wherever readNumber succeeds.
    EXPECT_DOUBLE_EQ(numberOr0(c.in), c.want) << '"' << c.in << '"';
  }
}

TEST(ReadNumber, TooLargeForADoubleIsAConversionError) {
  // 9e308 is past the largest double, about 1.797e308, while 1.7e308 below still fits.
  for (const char* in : {"1e400", "-1e400", "1E999999999999", "9e308"}) {
    EXPECT_FALSE(readNumber(in).has_value()) << in;
    EXPECT_EQ(numberOr0(in), 0.0) << in;
  }
  EXPECT_TRUE(readNumber("1.7e308").has_value());
}

// Same bits, the sign of a zero included.
bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each input must give the very bits strtod gives for its cleaned spelling, so rounding and the
// sign of zero must both match; "-0" and "-0.000" must give negative zero.
TEST(ReadNumber, PlainSpellingsReadExactlyAsStrtod) {
  // What strtod makes of the number's own characters (blanks inside taken out).
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5"},
      {"  5", "5"},
      {"\t-5", "-5"},
      {"+5", "+5"},
      {".5", ".5"},
      {"5.", "5"},
      {"-.5", "-.5"},
      {"0", "0"},
      {"-0", "-0"},
      {" -0", "-0"},
      {"-0.000", "-0"},
      {"1E+20", "1e20"},
      {"1e5", "1e5"},
      {"1.5.3", "1.5"},
      {"12abc", "12"},
      {"5 ", "5"},
      {"4206188.600", "4206188.600"},
      {"476015.37", "476015.37"},
      {"-0.70710678118654757", "-0.70710678118654757"},
      {"9007199254740992", "9007199254740992"},   // 2^53: the largest whole part read directly
      {"9007199254740993", "9007199254740993"},   // a tie between two doubles
      {"9007199254740995", "9007199254740995"},
      {"1234567890123456789", "1234567890123456789"},
      {"12345678901234567890", "12345678901234567890"},
      {".0000000000000000000001", "1e-22"},      // 22 decimals
      {".00000000000000000000001", "1e-23"},     // 23
      {"0.1", "0.1"},
      {"123456.7890123456789", "123456.7890123456789"},
      {"00000000000000000000012.5", "12.5"},
  };
  for (const auto& [in, same] : cases) {
    auto v = readNumber(in);
    ASSERT_TRUE(v.has_value()) << '"' << in << '"';
    EXPECT_TRUE(sameDouble(*v, std::strtod(same, nullptr))) << '"' << in << "\" " << *v;
  }
  // Inputs with no number must give positive zero exactly; the huge exponent is the one overflow
  // here.
  for (const char* in : {"", "   ", "OXI", ".", "-", "-.", "1e99999999999999999999"}) {
    auto v = readNumber(in);
    // starts_with picks out the overflow entry among these inputs.
    if (std::string_view(in).starts_with("1e")) {
      EXPECT_FALSE(v.has_value()) << in;
    } else {
      ASSERT_TRUE(v.has_value()) << '"' << in << '"';
      EXPECT_TRUE(sameDouble(*v, 0.0)) << '"' << in << '"';
    }
  }
  // Random plain spellings: up to 21 digits, the point anywhere or nowhere, a minus, blanks.
  std::mt19937_64 rng(3);
  // coin yields 0 one time in four, so a leading blank and a minus each appear in about a quarter
  // of the spellings.
  std::uniform_int_distribution<int> len(1, 21), digit(0, 9), coin(0, 3);
  for (int i = 0; i < 50000; ++i) {
    std::string s(static_cast<size_t>(coin(rng) == 0), ' ');
    if (coin(rng) == 0) s += '-';
    // point runs from -1 to n while k runs from 0 to n-1, so -1 and n give no point and 0 gives a
    // leading one such as ".123".
    int n = len(rng), point = std::uniform_int_distribution<int>(-1, n)(rng);
    for (int k = 0; k < n; ++k) {
      if (k == point) s += '.';
      s += static_cast<char>('0' + digit(rng));
    }
    auto v = readNumber(s);
    ASSERT_TRUE(v.has_value()) << s;
    // strtod can read s itself here, because the only blank is a leading one, which strtod skips.
    ASSERT_TRUE(sameDouble(*v, std::strtod(s.c_str(), nullptr))) << '"' << s << '"';
  }
  // Many decimals after leading zeros, on both sides of nineteen digits.
  std::uniform_int_distribution<uint64_t> mantissa(1, uint64_t{1} << 53);
  // Eighteen to twenty-six decimals straddle nineteen digits.
  for (int decimals = 18; decimals <= 26; ++decimals) {
    for (int i = 0; i < 2000; ++i) {
      // Shifting by 0, 12, 24 or 36 bits gives digit strings from about sixteen digits down to a
      // few.
      std::string m = std::to_string(mantissa(rng) >> coin(rng) * 12);
      // A mantissa with more digits than decimals cannot be written after the point, so it is
      // skipped.
      if (m.size() > static_cast<size_t>(decimals)) continue;
      // With 20 decimals and m "12345" this builds "." then fifteen zeros then "12345".
      std::string s = "." + std::string(static_cast<size_t>(decimals) - m.size(), '0') + m;
      ASSERT_TRUE(sameDouble(*readNumber(s), std::strtod(s.c_str(), nullptr))) << s;
    }
  }
}

TEST(DecimalComma, OnlyTheLastCommaBecomesAPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"12,5", "12.5"}, {"1,234,5", "1,234.5"}, {",5", ".5"},     {"1.5", "1.5"},
      {"", ""},         {"abc", "abc"},         {"a,b,", "a,b."},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(decimalComma(in), want) << in;
  // Typed 1,234,5: the field then holds 1,234.5, which reads as 1.
  EXPECT_EQ(numberOr0(decimalComma("1,234,5")), 1);
  // A single comma becomes the point, so 12,5 reads as 12.5.
  EXPECT_EQ(numberOr0(decimalComma("12,5")), 12.5);
}

// Blanks inside the number are allowed, as with readNumber, but any text left after it, a comma or
// an overflow makes the result nullopt.
TEST(ReadWholeNumber, TheWholeTextMustBeOneFiniteNumber) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12.5", 12.5},      {"  -3 ", -3},      {"+7", 7},         {".5", .5},
      {"1 234.5", 1234.5}, {"- 5", -5},        {"1E3", 1000},     {"2.5e-2", .025},
      {"1e 3", 1000},      {"0", 0},           {"", std::nullopt}, {"   ", std::nullopt},
      {"abc", std::nullopt}, {"12abc", std::nullopt}, {"OXI", std::nullopt},
      {".", std::nullopt}, {"-", std::nullopt}, {"1e", std::nullopt}, {"1e+", std::nullopt},
      {"1.2.3", std::nullopt}, {"1e400", std::nullopt}, {"-1e400", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"1,5", std::nullopt},
      {"1e5e", std::nullopt}, {"5-", std::nullopt},
  };
  for (const auto& [in, want] : cases) {
    auto got = readWholeNumber(in);
    EXPECT_EQ(got.has_value(), want.has_value()) << in;
    if (got && want) {
      EXPECT_EQ(*got, *want) << in;
    }
  }
}

struct FormatCase {
  double v;
  const char* want;
};

// A blank stands where a minus would go for zero and positive values, and -0.0 prints as " 0".
TEST(FormatSigned, BlankForTheSignNoLeadingZeroNoTrailingZeros) {
  const FormatCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {1, " 1"},
      {-1, "-1"},
      {0.25, " .25"},
      {-0.25, "-.25"},
      {100, " 100"},
      {100000, " 100000"},
      {1234.5, " 1234.5"},
      {-123.456, "-123.456"},
      {3.141592654, " 3.141592654"},
      {0.0001, " .0001"},
      {0.00015, " .00015"},
      {0.00001, " 1E-05"},
      {-0.00001, "-1E-05"},
      {0.000012345, " 1.2345E-05"},
      {1e15, " 1E+15"},
      {-1e15, "-1E+15"},
      {1e100, " 1E+100"},
      {1e-100, " 1E-100"},
      {123456789012345, " 123456789012345"},
      {999999999999999, " 999999999999999"},
      // At most 15 significant digits, rounded.
      {1234567890123456, " 1.23456789012346E+15"},
      {999999999999999.9, " 1E+15"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3, " .333333333333333"},
      {2.0 / 3, " .666666666666667"},
      {-2.0 / 3, "-.666666666666667"},
      {12345.678901234567, " 12345.6789012346"},
      {4500000.1, " 4500000.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatSigned(c.v), c.want) << c.v;
}

// A 15-digit rounding is off by at most 5e-15 of the value, so a relative tolerance of 1e-14 holds
// for every value.
TEST(FormatSigned, ReadsBackWithinFifteenDigits) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> exp(-20, 20);
  for (int i = 0; i < 2000; ++i) {
    double v = mant(rng) * std::pow(10.0, exp(rng));
    std::string s = formatSigned(v);
    ASSERT_TRUE(s[0] == ' ' || s[0] == '-') << s;
    EXPECT_EQ(s[0] == '-', v < 0) << s;
    // Checks the two characters after the sign, so a value below one must start with the point.
    EXPECT_NE(s.substr(1, 2), "0.") << s;  // never a zero before the point
    auto back = readNumber(s);
    ASSERT_TRUE(back.has_value()) << s;
    EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << s;
  }
}

// An independent Str: 15 significant digits as printf rounds them, then the plain or
// exponent form.
std::string referenceStr(double v) {
  // Zero of either sign compares equal to 0 and prints " 0".
  if (v == 0) return " 0";
  char buf[64];
  // %.14e gives one digit before the point and fourteen after, fifteen significant digits rounded
  // by printf; 1234.5 gives "1.23450000000000e+03".
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string s(buf);
  auto epos = s.find('e');
  // The exponent is read after rounding, so 999999999999999.9, printed as "1.00000000000000e+15",
  // already counts as 10^15.
  int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits;
  for (char c : s.substr(0, epos))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out(v < 0 ? "-" : " ");
  // Exponent form below 1e-4 or from 1e15 up: 0.00001 has exponent -5 and gives "1E-05", while
  // 0.0001 with -4 stays plain.
  if (exp < -4 || exp >= 15) {
    out += digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "");
    char e[16];
    // %02d gives at least two exponent digits, as in E-05 and E+100.
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + e;
  }
  // A negative exponent puts -exp-1 zeros after the point: 0.00015 has exponent -4, giving three
  // zeros and then "15", so ".00015".
  if (exp < 0) return out + "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  size_t intLen = static_cast<size_t>(exp) + 1;
  // intLen is the count of whole digits; 100 has digits "1" and exponent 2, so two zeros are added
  // to make "100".
  if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
  // 1234.5 has digits "12345" and four whole digits, giving "1234.5".
  return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

TEST(FormatSigned, SameTextAsPrintfRoundingOnManyValues) {
  const double fixed[] = {0,       1,        -1,       0.5,     -0.25,    0.54,    1.08,
                          100,     90,       12.35,    1e15,    1e14,     123456789012345.0,
                          1e-4,    1.5e-5,   -2.5e-7,  1e300,   -1e-300,  0.1 + 0.2,
                          4.0 / 3, 1000005,  99.995,   1e21,    5e-324,   1.7976931348623157e308,
                          1000000000000005.0,  0.000123456789012345};
  for (double v : fixed) EXPECT_EQ(formatSigned(v), referenceStr(v)) << v;
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> exp10(-8, 17);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 200000; ++i) {
    double v = mant(rng) * std::pow(10.0, exp10(rng));
    // Every fourth value is rounded to three decimals, as survey values in millimetres are.
    if (i % 4 == 0) v = std::round(v * 1000) / 1000;  // survey values with millimetres
    if (i % 16 == 1) {
      // Every sixteenth value is a random bit pattern, covering all exponents; infinities and NaNs
      // are skipped.
      uint64_t b = bits(rng);
      std::memcpy(&v, &b, sizeof v);
      if (!std::isfinite(v)) continue;
    }
    ASSERT_EQ(formatSigned(v), referenceStr(v)) << v;
  }
}

// The double nearest to 10^e, as a reader of "1E<e>" gets it.
double pow10(int e) { return std::strtod(("1e" + std::to_string(e)).c_str(), nullptr); }

TEST(FormatSigned, AtAndNextToPowersOfTenAsPrintf) {
  const FormatCase cases[] = {
      {std::nextafter(1e15, 0), " 1E+15"},  // 999999999999999.875
      {std::nextafter(1e6, 0), " 1000000"},
      {999999.999999999, " 999999.999999999"},
      {std::nextafter(1e-8, 0), " 1E-08"},
      {1e-8, " 1E-08"},
      {std::nextafter(1e-4, 0), " .0001"},
      {9.99999999999999e-5, " 9.99999999999999E-05"},
      {-std::nextafter(1e14, 0), "-100000000000000"},
      {std::nextafter(1e14, 1e300), " 100000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatSigned(c.v), c.want) << c.v;
  // Walks 64 doubles down and 64 up from each power of ten, with both signs.
  for (int e = -10; e <= 17; ++e) {
    double below = pow10(e), above = below;
    for (int i = 0; i < 64; ++i) {
      for (double v : {below, -below, above, -above}) ASSERT_EQ(formatSigned(v), referenceStr(v)) << v;
      below = std::nextafter(below, 0);
      above = std::nextafter(above, 1e300);
    }
    // Where the fifteenth digit carries into the next power: 10^e (1 - 5e-16) and around.
    double carry = pow10(e) * (1 - 5e-16);
    for (int i = 0; i < 64; ++i, carry = std::nextafter(carry, 1e300))
      ASSERT_EQ(formatSigned(carry), referenceStr(carry)) << carry;
  }
}

// Exact ties at the sixteenth digit: 100000000000000.5 keeps its even fifteenth digit 0, while
// 100000000000001.5 goes from odd 1 up to 2.
TEST(FormatSigned, HalfwayCasesGoToTheEvenDigitAsPrintf) {
  const FormatCase cases[] = {
      {100000000000000.5, " 100000000000000"},
      {100000000000001.5, " 100000000000002"},
      {-100000000000001.5, "-100000000000002"},
      {100000.0009765625, " 100000.000976562"},       // 1e5 + 2^-10
      {100000.0029296875, " 100000.002929688"},       // 1e5 + 3 * 2^-10
      {1.000030517578125, " 1.00003051757812"},       // 1 + 2^-15
      {0.1000213623046875, " .100021362304688"},
      {1.049041748046875e-05, " 1.04904174804688E-05"},
      {2.384185791015625e-07, " 2.38418579101562E-07"},  // 2^-22
  };
  for (const auto& c : cases) EXPECT_EQ(formatSigned(c.v), c.want) << c.v;
  // q / 2^j with q odd has exactly j decimals, the last a 5: with j chosen per decade that
  // 5 is the sixteenth significant digit, a tie for the rounding to fifteen.
  std::mt19937_64 rng(99);
  for (int d = -7; d <= 14; ++d) {
    // Either way the value has sixteen significant digits: d + 1 + j, or j - (-d - 1), both equal
    // 16.
    int j = 15 - d;  // d + 1 whole digits and j decimals, or j decimals after -d - 1 zeros
    double step = std::ldexp(1.0, -j);
    // qlo and qhi bound q so that q times step lies inside the decade from 10^d to 10^(d+1).
    auto qlo = static_cast<int64_t>(std::ceil(pow10(d) / step));
    auto qhi = static_cast<int64_t>(std::floor(pow10(d + 1) / step)) - 1;
    ASSERT_LE(qlo, qhi) << d;
    std::uniform_int_distribution<int64_t> q(qlo, qhi);
    for (int i = 0; i < 400; ++i) {
      // q | 1 makes q odd, so the last decimal is a 5; raising q by one can leave the decade, and
      // such values are skipped.
      double v = static_cast<double>(q(rng) | 1) * step;
      if (v >= pow10(d + 1)) continue;
      char exact[80];
      std::snprintf(exact, sizeof exact, "%.40e", v);
      // In the %.40e text exact[k] is the k-th significant digit from k = 2 on, so exact+16 starts
      // at the sixteenth digit, which must be a 5 followed by zeros, a true tie.
      ASSERT_EQ(std::string(exact + 16, exact + 41), "5" + std::string(24, '0')) << exact;
      // The tie, its negative and its two neighbours must all match printf's rounding.
      for (double w : {v, -v, std::nextafter(v, 0), std::nextafter(v, 1e300)})
        ASSERT_EQ(formatSigned(w), referenceStr(w)) << exact;
    }
  }
}

TEST(FormatSigned, SubnormalsAndExtremesAsPrintf) {
  const double fixed[] = {5e-324,
                          -5e-324,
                          std::numeric_limits<double>::denorm_min() * 3,
                          std::numeric_limits<double>::min(),
                          std::nextafter(std::numeric_limits<double>::min(), 0),
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          1e-9,
                          123456.789e-12};
  for (double v : fixed) EXPECT_EQ(formatSigned(v), referenceStr(v)) << v;
  // The smallest subnormal, 2^-1074, is written with its fifteen significant digits.
  EXPECT_EQ(formatSigned(5e-324), " 4.94065645841247E-324");
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<uint64_t> mantissa(1, (uint64_t{1} << 52) - 1);
  for (int i = 0; i < 2000; ++i) {
    double v;
    // An exponent field of zero with a nonzero mantissa is always a subnormal; odd i also sets the
    // sign bit.
    uint64_t b = mantissa(rng) | (i % 2 ? uint64_t{1} << 63 : 0);
    std::memcpy(&v, &b, sizeof v);
    ASSERT_EQ(formatSigned(v), referenceStr(v)) << v;
  }
}

TEST(FormatSigned, SurveyValuesAsPrintf) {
  std::mt19937_64 rng(2026);
  // Coordinates, distances, angles and heights in the ranges a survey uses.
  std::uniform_real_distribution<double> x(4e5, 5e6), r(0, 200), angle(0, 6.3), h(-50, 3000);
  for (int i = 0; i < 25000; ++i) {
    double X = std::round(x(rng) * 1000) / 1000;
    double Z = std::round(h(rng) * 1000) / 1000;
    const double values[] = {X, -X, X + 0.70707 * r(rng), X + r(rng) * std::cos(angle(rng)),
                             Z, Z - 0.70707 * r(rng) / 1000, r(rng) * 1e-6, X * 1e-3};
    for (double v : values) ASSERT_EQ(formatSigned(v), referenceStr(v)) << v;
  }
}

// The whole-number road gives Str's text for every k below 10^15 and every d up to 4.
TEST(FormatSigned, WholeNumbersOverPowersOfTenAreStr) {
  std::mt19937_64 rng(2026);
  std::uniform_int_distribution<long long> big(-999999999999999LL, 999999999999999LL);
  std::uniform_int_distribution<long long> small(-100000, 100000);
  std::uniform_int_distribution<int> dec(0, 4);
  const long long edges[] = {0, 1, -1, 5, 10, 100, 999999999999999LL, -999999999999999LL,
                             100000000000000LL, 123450, -50, 7};
  // formatSignedDecimalTo fills buf, and its result marks how much of buf was written.
  char buf[kSignedTextMax];
  for (int i = 0; i < 200000; ++i) {
    // The first 60 rounds pair each of the 12 edge values with every d from 0 to 4; the rest mix
    // large and small random k.
    long long k = i < 60 ? edges[i % 12] : i % 2 ? big(rng) : small(rng);
    int d = i < 60 ? i / 12 : dec(rng);
    std::string want = formatSigned(static_cast<double>(k) / std::pow(10.0, d));
    ASSERT_EQ(std::string(buf, formatSignedDecimalTo(k, d, buf)), want) << k << " / 10^" << d;
  }
}

// No leading blank, a zero kept before the point, and the fewest digits that read back to the same
// double.
TEST(FormatShortest, PlainDecimalsReadBackExactly) {
  const FormatCase cases[] = {
      {0, "0"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {12, "12"},
      {100000, "100000"},
      {500000, "500000"},
      {4123456.78, "4123456.78"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {123456789012345, "123456789012345"},
      // Either side of the edges where the form is taken without asking.
      {0.001, "0.001"},
      {0.00099999999999999, "0.00099999999999999"},
      {-0.0009999999999999999, "-0.0009999999999999998"},
      {99999999999999.98, "99999999999999.98"},
      {1e14, "100000000000000"},
      {999999999999999.9, "999999999999999.9"},
      {9.999999999999999e14, "999999999999999.9"},
      {9.9999999999999999e14, "1E+15"},
      // Only where the value needs one: the letter E, a sign and two or more digits.
      {0.00001, "1E-05"},
      {1e-6, "1E-06"},
      {-2.5e-7, "-2.5E-07"},
      {1e15, "1E+15"},
      {1e20, "1E+20"},
      {1e300, "1E+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatShortest(c.v), c.want) << c.v;

  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> exp(-30, 30);
  for (int i = 0; i < 2000; ++i) {
    double v = mant(rng) * std::pow(10.0, exp(rng));
    std::string s = formatShortest(v);
    // Neither a blank nor a lowercase e may appear; the exponent, when there is one, is written
    // with E.
    EXPECT_EQ(s.find_first_of(" e"), std::string::npos) << s;
    auto back = readNumber(s);
    ASSERT_TRUE(back.has_value()) << s;
    // Exact equality, not a tolerance: the text must read back to the same double.
    EXPECT_EQ(*back, v) << s;
  }
}

// Halves round up toward positive infinity, so -2.5 gives -2, and a negative d rounds left of the
// point, 1234.5 at -2 giving 1200.
TEST(Rounding, RoundToTakesHalvesUpwards) {
  struct Case {
    double v;
    int d;
    double want;
  };
  const Case cases[] = {
      {2.5, 0, 3},
      {-2.5, 0, -2},
      {0.5, 0, 1},
      {-0.5, 0, 0},
      {2.4, 0, 2},
      {-2.6, 0, -3},
      {1.25, 1, 1.3},
      {-1.25, 1, -1.2},
      {123.4567, 3, 123.457},
      {123.4564, 3, 123.456},
      {1234.5, -2, 1200},
      {7, 2, 7},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundTo(c.v, c.d), c.want) << c.v << " " << c.d;
}

// Halves go to the even whole number in both directions, so 2.5 gives 2 and -3.5 gives -4.
TEST(Rounding, PointNumbersRoundHalvesToEven) {
  const std::pair<double, double> cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
      {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {7, 7},    {-7.2, -7},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(roundHalfEven(v), want) << v;
}

}  // namespace
}  // namespace zenko::text
