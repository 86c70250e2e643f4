// The editor's full redraw on the largest drawing: 1000 live points and 1000 live lines, with
// the label placement reading pixels back. BM_Redraw draws into the desktop program's image
// surface (offscreen); BM_RedrawNoText into the surface without text, to show what the text
// costs; BM_DragZoom is one zoom by the mouse, which ends in the same redraw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/all_screens.h"
#include "drawing/sxediooyonhs.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"

#ifdef ZENKO_WITH_QT
#include <QGuiApplication>

#include "ui/image_canvas.h"
#endif

namespace {

using namespace zenko;
using jobs::Field;

jobs::JobRef makeJob() {
  std::string root = (std::filesystem::temp_directory_path() / "zenko_editor_bench/").string();
  std::filesystem::remove_all(root);
  (void)jobs::initWorkspace(root);
  jobs::JobRef job{root, "BENCH"};
  (void)jobs::openOrCreateJob(root, job.name);
  drawing::PointsTable p;
  drawing::LinesTable l;
  for (int i = 0; i < 1000; ++i) {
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
  (void)drawing::WRITEDRAWING(job, p, l);
  return job;
}

struct Editor {
  platform::RecordingPort port;
  platform::Desktop d{port};
  explicit Editor(bool image) {
#ifdef ZENKO_WITH_QT
    if (image) {
      d.makeCanvas = [](int w, int h) { return std::make_unique<ui::ImageCanvas>(w, h); };
    }
#else
    (void)image;
#endif
    auto job = makeJob();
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

BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawNoText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragZoom)->Unit(benchmark::kMillisecond);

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
