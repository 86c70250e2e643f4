// The DXF export of a full drawing: 1000 points and 1000 lines, with heights and a grid.
// Compare BM_ExportDxf with BM_WriteSameBytes (the same file written with no formatting) and
// with bench/dxf_ezdxf_bench.py, which writes the same entities with ezdxf; it reads them
// from the file this benchmark leaves at /tmp/zenko_dxf_bench/ZENKO/QKFILE/BENCH.DXF.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/drawing_tables.h"
#include "dxf/export.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "text/files.h"
#include "text/number.h"

namespace {

using namespace zenko;
using jobs::Field;

const dxf::ExportRequest kRequest{"500", true, true, "20"};

jobs::JobRef makeJob() {
  std::string root = (std::filesystem::temp_directory_path() / "zenko_dxf_bench/").string();
  std::filesystem::remove_all(root);
  (void)jobs::initWorkspace(root);
  jobs::JobRef job{root, "BENCH"};
  (void)jobs::openOrCreateJob(root, job.name);
  auto g = jobs::READGENERAL(job);
  g->options[4] = false;
  g->options[5] = true;
  (void)jobs::WRITEGENERAL(job, *g);
  // Points of a survey around real national-grid coordinates, 600 m by 400 m.
  jobs::PointsTable p;
  jobs::LinesTable l;
  for (int i = 0; i < 1000; ++i) {
    auto& r = p.append();
    r.X = Field::number(std::round((476000 + (i % 40) * 15.37 + std::sin(i) * 4) * 1000) / 1000);
    r.Y = Field::number(std::round((4206000 + (i / 40) * 16.11 + std::cos(i) * 4) * 1000) / 1000);
    r.Z = i % 9 == 0 ? Field::text("OXI") : Field::number(std::round((95 + std::sin(i * 0.1) * 12) * 1000) / 1000);
    r.STATUS = Field::number(i % 50 == 7 ? 0 : 1);
    r.LABELPOS = Field::number(1 + i % 8);
  }
  const int colours[] = {0, 192, 12583104, 32768, 12582912, 12632256};
  for (int i = 0; i < 1000; ++i) {
    auto& r = l.append();
    r.START = Field::number(i + 1);
    r.END = Field::number(i % 40 == 39 ? i - 38 : i + 2);
    r.COLOUR = Field::number(colours[i % 6]);
    r.STATUS = Field::number(1);
    r.reserved5 = Field::number(0);
    r.reserved6 = Field::number(0);
  }
  (void)jobs::WRITEDRAWING(job, p, l);
  return job;
}

const jobs::JobRef& job() {
  static const jobs::JobRef j = makeJob();
  return j;
}

void BM_ExportDxf(benchmark::State& state) {
  for (auto _ : state) {
    auto st = dxf::exportDxf(job(), kRequest);
    if (!st) state.SkipWithError(st.message().c_str());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(dxf::dxfPath(job()))));
}
BENCHMARK(BM_ExportDxf)->Unit(benchmark::kMillisecond);

// The bytes of the export built in memory: reading the tables and the formatting, no file.
void BM_BuildDxf(benchmark::State& state) {
  jobs::PointsTable p;
  jobs::LinesTable l;
  (void)jobs::readDrawing(job(), p, l);
  auto g = jobs::READGENERAL(job());
  auto tpl = text::readFileBytes(jobs::templatePath(job().root));
  for (auto _ : state) {
    auto bytes = dxf::buildDxf(p, l, *g, *tpl, kRequest);
    if (!bytes) state.SkipWithError(bytes.message().c_str());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_BuildDxf)->Unit(benchmark::kMillisecond);

// The floor: the same file written the same way, every byte already made.
void BM_WriteSameBytes(benchmark::State& state) {
  (void)dxf::exportDxf(job(), kRequest);
  auto bytes = text::readFileBytes(dxf::dxfPath(job()));
  const std::string path = jobs::jobFolder(job().root) + "SAME.DXF";
  for (auto _ : state) {
    auto st = text::writeFileAtomic(path, *bytes);
    if (!st) state.SkipWithError(st.message().c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes->size()));
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

// The export's read of the job file: one load, the drawing's numbers and the general data.
void BM_ReadJobForDxf(benchmark::State& state) {
  for (auto _ : state) {
    auto img = jobs::JobFileImage::load(job());
    if (!img) state.SkipWithError(img.message().c_str());
    jobs::DrawingValues v;
    auto st = jobs::readDrawingValues(job(), *img, v);
    if (!st) state.SkipWithError(st.message().c_str());
    auto g = jobs::READGENERAL(job(), *img);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_ReadJobForDxf)->Unit(benchmark::kMicrosecond);

// The same with the whole tables, as the editor reads them.
void BM_ReadDrawingTables(benchmark::State& state) {
  for (auto _ : state) {
    jobs::PointsTable p;
    jobs::LinesTable l;
    auto st = jobs::readDrawing(job(), p, l);
    if (!st) state.SkipWithError(st.message().c_str());
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_ReadDrawingTables)->Unit(benchmark::kMicrosecond);

// The DXF's numbers alone: every coordinate and height of the drawing, as the export formats them.
void BM_FormatSigned(benchmark::State& state) {
  jobs::PointsTable p;
  jobs::LinesTable l;
  (void)jobs::readDrawing(job(), p, l);
  std::vector<double> values;
  for (int k = 1; k <= p.N; ++k)
    for (const Field* f : {&p[k].X, &p[k].Y, &p[k].Z})
      if (f->isNumber()) values.push_back(f->num());
  for (int k = 1; k <= p.N; ++k) values.push_back(p[k].X.num() + 0.70707 * k);  // computed offsets
  char buf[text::kSignedTextMax];
  for (auto _ : state) {
    size_t total = 0;
    for (double v : values) total += text::formatSignedTo(v, buf);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatSigned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
