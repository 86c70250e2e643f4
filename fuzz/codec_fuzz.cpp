// The Windows-1253 codec: decoding then encoding gives the bytes back, and UTF-8 that encodes
// decodes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto utf8 = zenko::text::decodeCp1253(bytes)) {
    auto again = zenko::text::encodeCp1253(*utf8);
    if (!again || *again != bytes) abort();
  }
  if (auto enc = zenko::text::encodeCp1253(bytes)) {
    auto back = zenko::text::decodeCp1253(*enc);
    if (!back || *back != bytes) abort();
  }
  return 0;
}
