// The delimited reader (and the recognition of formats) over any bytes.
#include "instruments_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return zenko::fuzz::readerFuzz(zenko::instruments::readDelimited, data, size);
}
