// Reading instrument files in process: 100 000 GSI-16 lines (a set-up every 200 lines, the rest
// full observations with slope distance, target height and a remark) should take well under
// 100 ms; the same for a coordinate list and the CSV the command prints. Quote ratios; the
// machines are noisy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "instruments/records.h"

namespace {

using namespace zenko;

std::string gsi16Lines(int n) {
  std::string s;
  s.reserve(static_cast<size_t>(n) * 130);
  char buf[256];
  for (int k = 1; k <= n; ++k) {
    if (k % 200 == 1) {
      std::snprintf(buf, sizeof buf,
                    "*110001+%016d 84..10+%016lld 85..10+%016lld 86..10+%016d 88..10+%016d \r\n", k,
                    450000000LL + k, 4200000000LL + k, 100000, 1500);
    } else {
      std::snprintf(buf, sizeof buf,
                    "*11%04d+%016d 21.322+%016d 22.322+%016d 31..00+%016d 87..10+%016d "
                    "71....+%016d \r\n",
                    k % 10000, k, (k * 7919) % 40000000, 9000000 + k % 2000000, 1000 + k % 900000,
                    1300, k % 50);
    }
    s += buf;
  }
  return s;
}

std::string coordinateList(int n) {
  std::string s = "Point,East,North,Height,Code\n";
  char buf[128];
  for (int k = 1; k <= n; ++k) {
    std::snprintf(buf, sizeof buf, "%d,%.3f,%.3f,%.3f,C%d\n", k, 450000 + k * 0.731,
                  4200000 + k * 0.377, 100 + (k % 1000) * 0.01, k % 7);
    s += buf;
  }
  return s;
}

void BM_ReadGsi16(benchmark::State& state) {
  const std::string file = gsi16Lines(static_cast<int>(state.range(0)));
  size_t records = 0;
  for (auto _ : state) {
    auto r = instruments::readGsi(file, {});
    if (!r) state.SkipWithError(r.message().c_str());
    records = r->records.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadGsi16)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same file through recognition, as the command reads it.
void BM_RecogniseAndReadGsi16(benchmark::State& state) {
  const std::string file = gsi16Lines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto r = instruments::readInstrumentFile(file);
    if (!r) state.SkipWithError(r.message().c_str());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_RecogniseAndReadGsi16)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RecordsCsv(benchmark::State& state) {
  auto r = instruments::readGsi(gsi16Lines(static_cast<int>(state.range(0))), {});
  for (auto _ : state) benchmark::DoNotOptimize(instruments::recordsCsv(r->records));
}
BENCHMARK(BM_RecordsCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadCoordinateList(benchmark::State& state) {
  const std::string file = coordinateList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto r = instruments::readDelimited(file, {});
    if (!r) state.SkipWithError(r.message().c_str());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ReadCoordinateList)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
