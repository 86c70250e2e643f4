// The number rule and the number forms: no input crashes them, a number written in the
// shortest form reads back as the same number, and Str gives printf's fifteen digits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  auto v = zenko::text::readNumber(s);
  (void)zenko::text::numberOr0(s);
  (void)zenko::text::decimalComma(s);
  if (v && std::isfinite(*v)) {
    std::string shortest = zenko::text::formatShortest(*v);
    auto back = zenko::text::readNumber(shortest);
    if (!back || *back != *v) abort();
    (void)zenko::text::formatSigned(*v);
  }
  if (size >= sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    if (std::isfinite(d)) {
      auto back = zenko::text::readNumber(zenko::text::formatShortest(d));
      if (!back || *back != d) abort();
      // Str holds printf's fifteen digits: two different ones never read as the same double.
      char ref[40];
      std::snprintf(ref, sizeof ref, "%.14e", d);
      double want = std::strtod(ref, nullptr);
      auto str = zenko::text::readNumber(zenko::text::formatSigned(d));
      if (std::isinf(want) ? str.has_value() : (!str || *str != want)) abort();
    }
  }
  return 0;
}
