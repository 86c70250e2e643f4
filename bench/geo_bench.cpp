// DXF import and the map export at the size the speed goals name: a DXF of 100 000 entities
// read and mapped to points, and 100 000 points with their lines turned into KML.
#include <benchmark/benchmark.h>

#include <string>

#include "dxf/dxf_reader.h"
#include "dxf/import_dxf.h"
#include "geo/map_export.h"

namespace {

constexpr int kEntities = 100000;

// Half POINTs, half LINEs, on two layers, the way a survey drawing holds them.
std::string bigDxf() {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < kEntities; ++i) {
    double x = 470000 + (i % 300) * 3.25, y = 4200000 + (i / 300) * 3.5;
    if (i % 2 == 0) {
      s += "0\nPOINT\n8\nPOINTS\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) +
           "\n30\n12.5\n";
    } else {
      s += "0\nLINE\n8\nLINES\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) +
           "\n30\n0\n11\n" + std::to_string(x + 1) + "\n21\n" + std::to_string(y + 1) + "\n31\n0\n";
    }
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

void BM_ReadDxf100k(benchmark::State& state) {
  const std::string bytes = bigDxf();
  for (auto _ : state) {
    auto c = zenko::dxf::readDxf(bytes);
    benchmark::DoNotOptimize(c);
    if (!c || c->vertices.size() != 150000u) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_ReadDxf100k)->Unit(benchmark::kMillisecond);

void BM_MapDxf100k(benchmark::State& state) {
  auto c = zenko::dxf::readDxf(bigDxf());
  zenko::dxf::DxfImportChoices ch;
  ch.lines = true;
  for (auto _ : state) {
    // The mapping refuses beyond a job's capacity only after merging every vertex.
    auto m = zenko::dxf::mapDxf(*c, ch);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_MapDxf100k)->Unit(benchmark::kMillisecond);

void BM_Kml100k(benchmark::State& state) {
  zenko::jobs::DrawingValues v;
  for (int i = 0; i < kEntities; ++i) {
    zenko::jobs::PointValues p;
    p.X = 470000 + (i % 300) * 3.25;
    p.Y = 4200000 + (i / 300) * 3.5;
    p.Z = 12.5;
    p.STATUS = 1;
    v.points.push_back(p);
    if (i > 0) v.lines.push_back({double(i), double(i + 1), 192, 1});
  }
  auto t = zenko::geo::Transformation::create(zenko::geo::kGreekGrid, zenko::geo::kWgs84,
                                              zenko::geo::AxisOrder::LonLat);
  for (auto _ : state) {
    auto m = zenko::geo::mapDrawing(v, *t);
    auto kml = zenko::geo::kmlText(*m, "BENCH");
    benchmark::DoNotOptimize(kml);
  }
}
BENCHMARK(BM_Kml100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
