// The editor's full redraw on the largest drawing: 1000 live points and 1000 live lines, with
// the label placement reading pixels back. BM_Redraw draws into the desktop program's image
// surface (offscreen); BM_RedrawNoText into the surface without text, to show what the text
// costs; BM_DragZoom is one zoom by the mouse, which ends in the same redraw. BM_Construction
// is one construction command on 998 points and 1000 lines, store and drawing included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/all_screens.h"
#include "drawing/sxediooyonhs.h"
#include "drawing/undo.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"

#ifdef ZENKO_WITH_QT
#include <QGuiApplication>

#include "ui/image_canvas.h"
#endif

namespace {

using namespace zenko;
using jobs::Field;

jobs::JobRef makeJob(int count = 1000) {
  std::string root = (std::filesystem::temp_directory_path() / "zenko_editor_bench/").string();
  std::filesystem::remove_all(root);
  (void)jobs::initWorkspace(root);
  jobs::JobRef job{root, "BENCH"};
  (void)jobs::openOrCreateJob(root, job.name);
  jobs::PointsTable p;
  jobs::LinesTable l;
  for (int i = 0; i < count; ++i) {
    auto& r = p.append();
    r.X = Field::number(std::round((476000 + (i % 40) * 15.37 + std::sin(i) * 4) * 1000) / 1000);
    r.Y = Field::number(std::round((4206000 + (i / 40) * 16.11 + std::cos(i) * 4) * 1000) / 1000);
    r.Z = Field::number(100 + i % 17);
    r.STATUS = Field::number(1);
    r.LABELPOS = Field::number(1);
  }
  for (int i = 0; i < 1000; ++i) {
    auto& r = l.append();
    r.START = Field::number(i + 1);
    r.END = Field::number(i % 40 == 39 ? (i + 40) % 1000 + 1 : i + 2);
    r.COLOUR = Field::number(i % 3 ? 192 : 32768);
    r.STATUS = Field::number(1);
    r.reserved5 = r.reserved6 = Field::number(0);
  }
  (void)jobs::WRITEDRAWING(job, p, l);
  return job;
}

struct Editor {
  platform::RecordingPort port;
  platform::Desktop d{port};
  explicit Editor(bool image, int count = 1000) {
#ifdef ZENKO_WITH_QT
    if (image) {
      d.makeCanvas = [](int w, int h) { return std::make_unique<ui::ImageCanvas>(w, h); };
    }
#else
    (void)image;
#endif
    auto job = makeJob(count);
    app::registerAllScreens(d);
    d.state.root = job.root;
    d.state.jobName = job.name;
    d.start("SXEDIOOUONHS");
  }
  drawing::SXEDIOOUONHS& ed() {
    return d.screen<drawing::SXEDIOOUONHS>("SXEDIOOUONHS");
  }
};

void redraw(benchmark::State& state, bool image) {
  Editor e(image);
  for (auto _ : state) e.ed().REPAINT();
}

void BM_Redraw(benchmark::State& state) {
  redraw(state, true);
}
void BM_RedrawNoText(benchmark::State& state) {
  redraw(state, false);
}

void BM_DragZoom(benchmark::State& state) {
  Editor e(true);
  (void)e.d.click("SXEDIOOUONHS", "ZOOMR");
  int k = 0;
  for (auto _ : state) {
    // In and out by turns, so the view stays on the drawing.
    int dx = (k++ % 2) ? -300 : 300;
    (void)e.d.mouse("SXEDIOOUONHS", platform::MouseAction::Down, 9000, 6000);
    (void)e.d.mouse("SXEDIOOUONHS", platform::MouseAction::Up, 9000 + dx, 6000);
  }
}

// One OK of a command: arm once, then the fields and OK each round.
void ok(Editor& e, const char* t1, const char* t2) {
  (void)e.d.type("SXEDIOOUONHS", "Text1", t1);
  if (*t2) (void)e.d.type("SXEDIOOUONHS", "Text2", t2);
  (void)e.d.click("SXEDIOOUONHS", "OKBUTTON");
}

// A line off and on by turns: load both tables, change one record, store, draw it.
void BM_LineOnOff(benchmark::State& state) {
  Editor e(true);
  int k = 0;
  for (auto _ : state) {
    (void)e.d.click("SXEDIOOUONHS", k++ % 2 ? "EYUEIANAI" : "EYUEIAOXI");
    ok(e, "1", "2");
  }
}

// A measurement loads and computes but stores nothing.
void BM_Length(benchmark::State& state) {
  Editor e(true);
  (void)e.d.click("SXEDIOOUONHS", "MHKOS");
  for (auto _ : state) ok(e, "1", "1000");
}

// A height datum changes every point and stores; no redraw.
void BM_HeightDatum(benchmark::State& state) {
  Editor e(true);
  (void)e.d.click("SXEDIOOUONHS", "AFETHRIA");
  int k = 0;
  for (auto _ : state) {
    (void)e.d.click("SXEDIOOUONHS", "AFETHRIA");
    ok(e, "1", k++ % 2 ? "100" : "101");
  }
}

// A rotation moves every point, stores and redraws the whole drawing.
void BM_Rotation(benchmark::State& state) {
  Editor e(true);
  for (auto _ : state) {
    (void)e.d.click("SXEDIOOUONHS", "STROFHAJONVN");
    ok(e, "13.5", "");
  }
}

// The renumbering of 1000 points with every other one deleted: the exchange loop alone, and
// the whole command (load, renumber, store, redraw) on a fresh table each round.
zenko::jobs::PointsTable halfDeleted(zenko::jobs::LinesTable& lines) {
  auto job = makeJob();
  zenko::jobs::PointsTable points;
  (void)zenko::jobs::readDrawing(job, points, lines);
  for (int k = 1; k <= points.N; k += 2) points[k].STATUS = Field::number(0);
  return points;
}

void BM_RenumberLoop(benchmark::State& state) {
  zenko::jobs::LinesTable lines0;
  const auto points0 = halfDeleted(lines0);
  const auto values0 = zenko::jobs::DrawingValues::of(points0, lines0);
  for (auto _ : state) {
    state.PauseTiming();
    auto points = points0;
    auto lines = lines0;
    auto values = values0;
    state.ResumeTiming();
    zenko::drawing::renumber(points, lines, values);
    benchmark::DoNotOptimize(points);
  }
}

void BM_RenumberCommand(benchmark::State& state) {
  Editor e(true);
  zenko::jobs::LinesTable lines;
  const auto points = halfDeleted(lines);
  const jobs::JobRef job{e.d.state.root, e.d.state.jobName};
  for (auto _ : state) {
    state.PauseTiming();
    (void)zenko::jobs::WRITEDRAWING(job, points, lines);
    state.ResumeTiming();
    (void)e.d.click("SXEDIOOUONHS", "RENUMPER");
    (void)e.d.click("SXEDIOOUONHS", "OKBUTTON");
  }
}

struct ConstructionRun {
  const char* button;
  std::vector<const char*> fields;
};
const ConstructionRun kConstructions[] = {
    {"TOMH", {"1", "42", "2", "41"}},
    {"TOMHKE", {"1", "20", "41", "42"}},
    {"TOMHKK", {"1", "12", "2", "12"}},
    {"KAUETH", {"1", "", "41", "42"}},
    {"SYMMETRIKO", {"1", "", "41", "42"}},
    {"EFAPTOMENH", {"1", "5", "2"}},
    {"POLIKES", {"1", "2", "50", "10"}},
    {"EJOUEN", {"476000", "4206000"}},
    {"EMPROSUOTOMIA", {"1", "2", "50", "350"}},
    {"TRIPLEYRISMOS", {"1", "2", "10", "10"}},
    {"PYKNVSH", {"1", "2", "4"}},
    {"TOJO", {"1", "1", "2", "41"}},
    {"KYKLOS", {"1", "20"}},
};

void BM_Construction(benchmark::State& state) {
  const ConstructionRun& c = kConstructions[state.range(0)];
  state.SetLabel(c.button);
  Editor e(true, 998);  // room for the two points of the circle commands
  jobs::PointsTable points;
  jobs::LinesTable lines;
  const jobs::JobRef job{e.d.state.root, e.d.state.jobName};
  (void)jobs::readDrawing(job, points, lines);
  for (auto _ : state) {
    state.PauseTiming();
    (void)jobs::WRITEDRAWING(job, points, lines);  // back to 998 points
    (void)e.d.click("SXEDIOOUONHS", c.button);
    for (size_t i = 0; i < c.fields.size(); ++i)
      if (*c.fields[i]) (void)e.d.type("SXEDIOOUONHS", "Text" + std::to_string(i + 1), c.fields[i]);
    state.ResumeTiming();
    (void)e.d.click("SXEDIOOUONHS", "OKBUTTON");
  }
  auto after = jobs::READPOINTS(job);
  const bool makesPoints = std::string(c.button) != "KYKLOS";
  if (!after || (makesPoints && after->N == 998)) state.SkipWithError("no point made");
}

// The store alone, which every construction ends with: most of its time is the disk's.
void BM_Store(benchmark::State& state) {
  auto job = makeJob(999);
  jobs::PointsTable points;
  jobs::LinesTable lines;
  (void)jobs::readDrawing(job, points, lines);
  for (auto _ : state) (void)jobs::WRITEDRAWING(job, points, lines);
}

BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineOnOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Length)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightDatum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawNoText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Construction)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef ZENKO_WITH_QT
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
