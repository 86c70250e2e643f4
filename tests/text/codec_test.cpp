#include "text/codec.h"

#include <gtest/gtest.h>

#include <string>

#include "text/iconv_ref.h"

namespace zenko::text {
namespace {

using zenko::testing::Iconv;
using zenko::testing::iconvConvert;

TEST(Cp1253, EveryByteAgreesWithIconv) {
  int undefined = 0;
  for (int b = 0; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    auto ref = iconvConvert("UTF-32LE", "CP1253", byte);
    auto mine = decodeCp1253(byte);
    if (!ref) {
      ++undefined;
      EXPECT_FALSE(isCp1253Defined(static_cast<unsigned char>(b))) << b;
      EXPECT_FALSE(mine.has_value()) << b;
      // An undefined byte in the middle of a text spoils the whole text.
      EXPECT_FALSE(decodeCp1253("AB" + byte + "CD").has_value()) << b;
      continue;
    }
    ASSERT_EQ(ref->size(), 4u) << b;
    char32_t want =
        static_cast<unsigned char>((*ref)[0]) | static_cast<unsigned char>((*ref)[1]) << 8 |
        static_cast<unsigned char>((*ref)[2]) << 16 | static_cast<unsigned char>((*ref)[3]) << 24;
    EXPECT_TRUE(isCp1253Defined(static_cast<unsigned char>(b))) << b;
    EXPECT_EQ(cp1253ToUnicode(static_cast<unsigned char>(b)), want) << b;
    ASSERT_TRUE(mine.has_value()) << b;
    EXPECT_EQ(*mine, iconvConvert("UTF-8", "CP1253", byte).value()) << b;
    EXPECT_EQ(encodeCp1253(*mine), byte) << b;
  }
  // 0x81, 0x88, 0x8A, 0x8C-0x90, 0x98, 0x9A, 0x9C-0x9F, 0xAA, 0xD2, 0xFF.
  EXPECT_EQ(undefined, 17);
}

TEST(Cp1253, EncodesExactlyWhatIconvEncodes) {
  // Every character of the Basic Multilingual Plane: what iconv cannot put in the code
  // page, the codec must refuse, and what it can, the codec must give the same byte.
  Iconv toUtf8("UTF-8", "UTF-32LE"), toCp1253("CP1253", "UTF-8");
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8 =
        toUtf8(std::string_view(reinterpret_cast<const char*>(&c), sizeof c)).value();
    auto ref = toCp1253(utf8);
    auto mine = encodeCp1253(utf8);
    ASSERT_EQ(ref.has_value(), mine.has_value()) << std::hex << static_cast<unsigned>(c);
    if (ref) {
      ASSERT_EQ(*ref, *mine) << std::hex << static_cast<unsigned>(c);
    }
    ASSERT_EQ(fitsCp1253(utf8), ref.has_value());
  }
}

TEST(Cp1253, GreekTextRoundTrips) {
  const std::string greek = "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ ά έ ή ί ό ύ ώ ΐ ΰ ς € ΄";
  auto enc = encodeCp1253(greek);
  ASSERT_TRUE(enc.has_value());
  EXPECT_EQ(*enc, iconvConvert("CP1253", "UTF-8", greek).value());
  EXPECT_EQ(decodeCp1253(*enc), greek);
}

TEST(Cp1253, RefusesCharactersAndMalformedUtf8) {
  const char* refused[] = {
      "中",                // not in the code page
      "é",                 // Latin-1, but not Windows-1253
      "ш",                 // Cyrillic
      "\xF0\x9F\x98\x80",  // outside the BMP
      "\xC3",              // cut short
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // a surrogate
      "\x80",              // a lone continuation byte
      "\xFF",
  };
  for (const char* s : refused) {
    EXPECT_FALSE(encodeCp1253(std::string("ok") + s).has_value()) << s;
    EXPECT_FALSE(fitsCp1253(s)) << s;
  }
}

TEST(Utf8, CountsAndPrefixesByCharacter) {
  EXPECT_EQ(codePointCount(""), 0u);
  EXPECT_EQ(codePointCount("abc"), 3u);
  EXPECT_EQ(codePointCount("ΕΡΓΟ 1"), 6u);
  EXPECT_EQ(utf8Prefix("ΕΡΓΟ 1", 3), "ΕΡΓ");
  EXPECT_EQ(utf8Prefix("ΕΡΓΟ", 10), "ΕΡΓΟ");
  EXPECT_EQ(utf8Prefix("abc", 0), "");
  std::string s = "aΩ€";
  size_t i = 0;
  EXPECT_EQ(nextCodePoint(s, i), U'a');
  EXPECT_EQ(nextCodePoint(s, i), U'Ω');
  EXPECT_EQ(nextCodePoint(s, i), U'€');
  EXPECT_EQ(i, s.size());
}

}  // namespace
}  // namespace zenko::text
