#pragma once
// glibc's iconv as an independent reference for Windows-1253 in the tests.

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zenko::testing {

// One conversion direction, opened once: the tests convert many thousands of strings.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Iconv() { ::iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole input converted, or nullopt when iconv meets a character it cannot convert.
  std::optional<std::string> operator()(std::string_view in) const {
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    size_t r = ::iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    if (r != static_cast<size_t>(-1)) r = ::iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    // iconv counts the characters it replaced instead of failing: those are failures too.
    if (r != 0 || srcLeft != 0) return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

inline std::optional<std::string> iconvConvert(const char* to, const char* from,
                                               std::string_view in) {
  return Iconv(to, from)(in);
}

// UTF-8 text to its Windows-1253 bytes; throws when the text does not fit.
inline std::string cp1253(std::string_view utf8) {
  auto r = iconvConvert("CP1253", "UTF-8", utf8);
  if (!r) throw std::runtime_error("not Windows-1253: " + std::string(utf8));
  return *r;
}

}  // namespace zenko::testing
