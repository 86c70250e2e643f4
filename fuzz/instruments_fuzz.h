#pragma once
// One reader of instrument files over any bytes: it returns records or a message, never
// crashes, and what it returns keeps the record model's promises.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "instruments/records.h"

namespace zenko::fuzz {

using Reader = Result<instruments::ReadResult> (*)(std::string_view, const instruments::ReadOptions&);

inline int readerFuzz(Reader reader, const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks the units a file may leave open.
  instruments::ReadOptions o;
  if (size > 0) {
    o.angles = static_cast<instruments::AngleUnit>(data[0] % 4);
    o.distances = static_cast<instruments::DistanceUnit>((data[0] / 4) % 2);
  }
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n'))) ++lines;
  for (auto r : {reader(bytes, o), instruments::readInstrumentFile(bytes, {})}) {
    if (!r) {
      if (r.message().empty()) abort();
      continue;
    }
    for (const auto& rec : r->records) {
      if (rec.line < 1 || static_cast<size_t>(rec.line) > lines) abort();
      if (rec.zenith && !(*rec.zenith >= 0 && *rec.zenith <= 400)) abort();
      if (rec.sd && !(*rec.sd >= 0)) abort();
      if (rec.hd && !(*rec.hd >= 0)) abort();
    }
    (void)instruments::recordsCsv(r->records);
  }
  return 0;
}

}  // namespace zenko::fuzz
