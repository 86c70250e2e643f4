/*
 * Converts text between the Windows-1253 code page and UTF-8, using a byte-to-code-point table and
 * a reverse map built from it on first use. Decoding walks the bytes and expands each high byte
 * through the table. Encoding copies ASCII runs whole, then decodes the rest one code point at a
 * time with nextCodePoint and looks each up in the reverse map. Either direction gives up at the
 * first byte or character with no counterpart. The counting and prefix helpers at the end step by
 * code point without validating the encoding.
 */
#include "text/codec.h"

#include <array>
#include <unordered_map>

namespace zenko::text {
namespace {

// 0xFFFF is a Unicode noncharacter, so it can mark the gaps without clashing with a mapped code
// point.
constexpr char32_t kUndefined = 0xFFFF;

// Windows-1253, byte -> code point; kUndefined where the code page has no character.
constexpr std::array<char32_t, 256> kCp1253 = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x20AC, 0xFFFF, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFF, 0x2030, 0xFFFF, 0x2039, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFF, 0x2122, 0xFFFF, 0x203A, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0xFFFF, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0xFFFF, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFF,
};

// Inverts the table over its defined bytes; for any code point two bytes might share, emplace
// keeps the lower byte.
struct Reverse {
  std::unordered_map<char32_t, unsigned char> map;
  Reverse() {
    for (int b = 0; b < 256; ++b)
      if (kCp1253[b] != kUndefined) map.emplace(kCp1253[b], static_cast<unsigned char>(b));
  }
};

// Built once, on the first encode, as a function-local static, whose initialisation C++ runs only
// once even across threads.
const Reverse& reverse() {
  static const Reverse r;
  return r;
}

}  // namespace

// Picks 1 to 4 bytes by range and puts 6 bits in each continuation byte: 0x3A3 becomes 0xCE (0xC0
// | 0x0E), then 0xA3 (0x80 | 0x23).
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t cp1253ToUnicode(unsigned char b) { return kCp1253[b]; }

bool isCp1253Defined(unsigned char b) { return kCp1253[b] != kUndefined; }

// ASCII is returned without the lookup, as decodeCp1253 and appendCp1253 also take bytes below
// 0x80 as themselves.
std::optional<unsigned char> unicodeToCp1253(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  const auto& m = reverse().map;
  auto it = m.find(c);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

// Each byte at or above 0x80 becomes 2 or 3 UTF-8 bytes, hence the reserve of one and a half
// times, which growth covers if exceeded. The first undefined byte discards the whole result.
std::optional<std::string> decodeCp1253(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
      continue;
    }
    char32_t c = kCp1253[b];
    if (c == kUndefined) return std::nullopt;
    appendUtf8(out, c);
  }
  return out;
}

std::optional<std::string> encodeCp1253(std::string_view utf8) {
  std::string out;
  // Each character becomes at most one byte and takes at least one in UTF-8, so the input size
  // always suffices.
  out.reserve(utf8.size());
  if (!appendCp1253(out, utf8)) return std::nullopt;
  return out;
}

bool appendCp1253(std::string& out, std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    // Digits and Latin letters are most of a job file: they stand for themselves.
    size_t ascii = i;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    if (ascii > i) {
      out.append(utf8, i, ascii - i);
      i = ascii;
      continue;
    }
    auto c = nextCodePoint(utf8, i);
    if (!c) return false;
    auto b = unicodeToCp1253(*c);
    if (!b) return false;
    out += static_cast<char>(*b);
  }
  return true;
}

// The caller must keep i < s.size(), because s[i] is read unchecked. The lead byte gives the
// length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx four. A continuation byte, or 0xF8
// and above, gives 0 and fails. i moves only on success.
std::optional<char32_t> nextCodePoint(std::string_view s, size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return std::nullopt;
  char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // For example, 0xC0 0x80 decodes to 0, which is below the two-byte minimum of 0x80, so it is
  // refused.
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += len;
  return c;
}

// Counts every byte that is not 10xxxxxx, so the count is right only for valid UTF-8.
size_t codePointCount(std::string_view utf8) {
  size_t n = 0;
  for (char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// Each pass steps over one lead byte and its continuation bytes. A count past the end gives the
// whole string, and a count of 0 gives an empty one.
std::string utf8Prefix(std::string_view utf8, size_t count) {
  size_t i = 0, n = 0;
  while (i < utf8.size() && n < count) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    ++n;
  }
  return std::string(utf8.substr(0, i));
}

// Builds the full encoding only to learn whether one exists.
bool fitsCp1253(std::string_view utf8) { return encodeCp1253(utf8).has_value(); }

}  // namespace zenko::text
