// The plan on paper: a drawing of 1000 points and 1000 lines from the job file to the PDF's
// bytes in process (goal: under 300 ms), and 100 000 points and lines laid out and written
// (goal: under 5 s). BM_Layout* is the sheet's arithmetic alone, BM_Pdf* adds the painting.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jobs/drawing_tables.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "plot/backend.h"
#include "plot/qt/painter.h"
#include "plot/sheet.h"

namespace {

using namespace zenko;

// Points of a survey around national-grid coordinates on a square mesh `side` points wide,
// `step` metres apart, with heights and every label place; lines join neighbours in colours.
jobs::DrawingValues survey(int n, int side, double step) {
  jobs::DrawingValues v;
  v.points.resize(static_cast<size_t>(n) + 1);
  v.lines.resize(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    auto& p = v.points[static_cast<size_t>(i)];
    p.X = std::round((476000 + ((i - 1) % side) * step + std::sin(i) * step / 4) * 1000) / 1000;
    p.Y = std::round((4206000 + ((i - 1) / side) * step + std::cos(i) * step / 4) * 1000) / 1000;
    p.noHeight = i % 9 == 0;
    p.Z = p.noHeight ? 0 : 95 + std::sin(i * 0.1) * 12;
    p.STATUS = i % 50 == 7 ? 0 : 1;
    p.LABELPOS = 1 + i % 8;
  }
  const int colours[] = {0, 192, 12583104, 32768, 12582912, 12632256};
  for (int i = 1; i <= n; ++i) {
    auto& l = v.lines[static_cast<size_t>(i)];
    l.START = i;
    l.END = i % side == 0 ? i - side + 1 : i + 1;
    if (l.END > n) l.END = 1;
    l.COLOUR = colours[i % 6];
    l.STATUS = 1;
  }
  return v;
}

jobs::GeneralData withHeights() {
  jobs::GeneralData g{};
  g.options[4] = false;
  g.options[5] = true;
  return g;
}

// 1000 points, 600 m by 400 m, on A1 landscape at 1:1000 with heights and a 50 m grid.
const plot::Request kSmall{.scale = "1000", .paper = plot::Paper::A1, .landscape = true,
                           .heights = true, .grid = true, .gridSpacing = "50", .date = "01/01/2025"};
// 100 000 points, 4.7 km square, tiled over A0 sheets at 1:5000.
const plot::Request kLarge{.scale = "5000", .paper = plot::Paper::A0, .landscape = true,
                           .heights = true, .grid = true, .gridSpacing = "500", .tile = true,
                           .date = "01/01/2025"};

const jobs::JobRef& smallJob() {
  static const jobs::JobRef job = [] {
    std::string root = (std::filesystem::temp_directory_path() / "zenko_plot_bench/").string();
    std::filesystem::remove_all(root);
    (void)jobs::initWorkspace(root);
    jobs::JobRef j{root, "BENCH"};
    (void)jobs::openOrCreateJob(root, j.name);
    auto g = jobs::READGENERAL(j);
    g->options[4] = false;
    g->options[5] = true;
    (void)jobs::WRITEGENERAL(j, *g);
    const auto v = survey(1000, 40, 15);
    jobs::PointsTable p;
    jobs::LinesTable l;
    for (int i = 1; i <= v.N(); ++i) {
      const auto& s = v.points[static_cast<size_t>(i)];
      auto& r = p.append();
      r.X = jobs::Field::number(s.X);
      r.Y = jobs::Field::number(s.Y);
      r.Z = s.noHeight ? jobs::Field::text("OXI") : jobs::Field::number(std::round(s.Z * 1000) / 1000);
      r.STATUS = jobs::Field::number(s.STATUS);
      r.LABELPOS = jobs::Field::number(s.LABELPOS);
    }
    for (int i = 1; i <= v.M(); ++i) {
      const auto& s = v.lines[static_cast<size_t>(i)];
      auto& r = l.append();
      r.START = jobs::Field::number(s.START);
      r.END = jobs::Field::number(s.END);
      r.COLOUR = jobs::Field::number(s.COLOUR);
      r.STATUS = jobs::Field::number(1);
      r.reserved5 = jobs::Field::number(0);
      r.reserved6 = jobs::Field::number(0);
    }
    if (auto st = jobs::WRITEDRAWING(j, p, l); !st) std::abort();
    return j;
  }();
  return job;
}

void layout(benchmark::State& state, const plot::Plan& plan) {
  size_t shapes = 0;
  for (int k = 0; k < plan.sheetCount(); ++k) {
    auto s = plot::drawSheet(plan, k);
    shapes += s.plan.strokes.size() + s.plan.texts.size();
  }
  benchmark::DoNotOptimize(shapes);
  state.counters["sheets"] = plan.sheetCount();
}

void BM_Layout1000(benchmark::State& state) {
  for (auto _ : state) {
    auto plan = plot::loadPlan(smallJob(), kSmall);
    if (!plan) return state.SkipWithError(plan.message().c_str());
    layout(state, *plan);
  }
}
BENCHMARK(BM_Layout1000)->Unit(benchmark::kMillisecond);

// The whole "ΑΠΟΘΗΚΕΥΣΗ PDF": the job read, laid out, painted and written atomically.
void BM_Pdf1000(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    auto sheets = plot::savePdf(smallJob(), kSmall);
    if (!sheets) return state.SkipWithError(sheets.message().c_str());
    bytes = std::filesystem::file_size(plot::pdfPath(smallJob()));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Pdf1000)->Unit(benchmark::kMillisecond);

void BM_Layout100000(benchmark::State& state) {
  const auto v = survey(100000, 316, 15);
  for (auto _ : state) {
    auto plan = plot::makePlan(v, withHeights(), {}, "BENCH", kLarge);
    if (!plan) return state.SkipWithError(plan.message().c_str());
    layout(state, *plan);
  }
}
BENCHMARK(BM_Layout100000)->Unit(benchmark::kMillisecond);

void BM_Pdf100000(benchmark::State& state) {
  const auto v = survey(100000, 316, 15);
  size_t size = 0;
  for (auto _ : state) {
    auto plan = plot::makePlan(v, withHeights(), {}, "BENCH", kLarge);
    if (!plan) return state.SkipWithError(plan.message().c_str());
    std::string bytes, why;
    if (!plot::writePdf(*plan, bytes, why)) return state.SkipWithError(why.c_str());
    size = bytes.size();
    state.counters["sheets"] = plan->sheetCount();
    // To look at the plan: ZENKO_BENCH_PDF=FILE keeps the last one written.
    if (const char* keep = std::getenv("ZENKO_BENCH_PDF")) {
      std::FILE* f = std::fopen(keep, "wb");
      if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Pdf100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  zenko::plot::setBackendLoader([] { return &zenko::plot::qtBackend(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
