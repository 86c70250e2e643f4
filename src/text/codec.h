#pragma once
// Job files and the catalogue are Windows-1253 on disk and UTF-8 in memory.
// Nothing is ever replaced silently: a byte the code page leaves undefined, or a
// character it cannot hold, makes the conversion fail.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zenko::text {

char32_t cp1253ToUnicode(unsigned char b);  // 0xFFFF where undefined
bool isCp1253Defined(unsigned char b);
std::optional<unsigned char> unicodeToCp1253(char32_t c);

std::optional<std::string> decodeCp1253(std::string_view bytes);
std::optional<std::string> encodeCp1253(std::string_view utf8);
// Appends the encoding of utf8 to out; false (out then holds part of it) when it cannot.
bool appendCp1253(std::string& out, std::string_view utf8);
bool fitsCp1253(std::string_view utf8);

// UTF-8 helpers: decode one code point at i (advancing i); nullopt on malformed input.
std::optional<char32_t> nextCodePoint(std::string_view s, size_t& i);
size_t codePointCount(std::string_view utf8);
std::string utf8Prefix(std::string_view utf8, size_t count);
void appendUtf8(std::string& out, char32_t c);

}  // namespace zenko::text
