// The editor on the largest drawing the tables hold: 100 000 live points with heights and
// 100 000 live lines, drawn into the desktop program's image surface. Open (load and the whole
// redraw with labels), a redraw zoomed to a hundredth of the drawing's area, one command with
// its store, a rotation of all axes, the renumbering; and the resident memory after opening.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/all_screens.h"
#include "drawing/sxediooyonhs.h"
#include "jobs/lifecycle.h"

#ifdef ZENKO_WITH_QT
#include <QGuiApplication>

#include "ui/image_canvas.h"
#endif

namespace {

using namespace zenko;
using jobs::Field;

constexpr int kSide = 316;  // 316 x 316 = 99 856 points, then the rest on a last row
constexpr double kSpacing = 20;

std::string benchRoot() {
  static const std::string root = [] {
    std::string r = (std::filesystem::temp_directory_path() / "zenko_scale_bench/").string();
    std::filesystem::remove_all(r);
    (void)jobs::initWorkspace(r);
    return r;
  }();
  return root;
}

jobs::JobRef makeJob(const std::string& name, int pointCount) {
  jobs::JobRef job{benchRoot(), name};
  (void)jobs::openOrCreateJob(job.root, job.name);
  jobs::PointsTable p;
  jobs::LinesTable l;
  for (int i = 0; i < pointCount; ++i) {
    auto& r = p.append();
    r.X = Field::number(std::round((476000 + (i % kSide) * kSpacing + std::sin(i) * 4) * 1000) /
                        1000);
    r.Y = Field::number(std::round((4206000 + (i / kSide) * kSpacing + std::cos(i) * 4) * 1000) /
                        1000);
    r.Z = Field::number(std::round((100 + std::sin(i * 0.01) * 20) * 1000) / 1000);
    r.STATUS = Field::number(1);
    r.LABELPOS = Field::number(1);
  }
  // Each point to its neighbour along the row, the row's last one to the point above it.
  for (int i = 0; i < jobs::kMaxLines; ++i) {
    auto& r = l.append();
    r.START = Field::number(i % pointCount + 1);
    int end = (i % kSide == kSide - 1) ? i + kSide : i + 1;
    r.END = Field::number(end % pointCount + 1);
    r.COLOUR = Field::number(i % 3 ? 192 : 32768);
    r.STATUS = Field::number(1);
    r.reserved5 = r.reserved6 = Field::number(0);
  }
  (void)jobs::WRITEDRAWING(job, p, l);
  return job;
}

const jobs::JobRef& theJob() {
  static const jobs::JobRef job = makeJob("SCALE", jobs::kMaxPoints);
  return job;
}

// The same drawing short of a few points, for the commands that add one: at the capacity
// they are refused.
const jobs::JobRef& roomyJob() {
  static const jobs::JobRef job = makeJob("ROOMY", jobs::kMaxPoints - 50);
  return job;
}

struct Editor {
  platform::RecordingPort port;
  platform::Desktop d{port};
  explicit Editor(const jobs::JobRef& job = theJob()) {
#ifdef ZENKO_WITH_QT
    d.makeCanvas = [](int w, int h) { return std::make_unique<ui::ImageCanvas>(w, h); };
#endif
    app::registerAllScreens(d);
    d.state.root = job.root;
    d.state.jobName = job.name;
    d.start("SXEDIOOUONHS");
  }
  drawing::SXEDIOOUONHS& ed() {
    return d.screen<drawing::SXEDIOOUONHS>("SXEDIOOUONHS");
  }
  void ok(std::initializer_list<const char*> fields) {
    int i = 1;
    for (const char* f : fields) (void)d.type("SXEDIOOUONHS", "Text" + std::to_string(i++), f);
    (void)d.click("SXEDIOOUONHS", "OKBUTTON");
  }
};

// The job file as it was made, before each round of a command that changes it.
void restore(const std::string& bytes, const jobs::JobRef& job = theJob()) {
  std::ofstream(job.path(), std::ios::binary) << bytes;
}
std::string original(const jobs::JobRef& job = theJob()) {
  std::ifstream in(job.path(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

long residentKb() {
  std::ifstream s("/proc/self/status");
  std::string key;
  long kb = 0;
  while (s >> key)
    if (key == "VmRSS:") return s >> kb, kb;
  return 0;
}

void BM_OpenEditor(benchmark::State& state) {
  theJob();
  for (auto _ : state) {
    Editor e;
    benchmark::DoNotOptimize(e.ed().Label8.caption);
    state.counters["rss_mb"] = static_cast<double>(residentKb()) / 1024;
  }
}

void BM_RedrawWhole(benchmark::State& state) {
  Editor e;
  for (auto _ : state) e.ed().REPAINT();
}

// Two views in turn, as a surveyor moves about the plan: each redraw places its labels anew
// and stores them, so the store is timed with the drawing.
void BM_RedrawZoomedToAHundredth(benchmark::State& state) {
  Editor e;
  int round = 0;
  for (auto _ : state) {
    auto& s = e.ed().EISAGVGH();
    s.BUTTONCLICK = "ZOOM";
    s.PRVTO = round++ % 2 ? 50000 : 20000;
    s.DEYTERO = kSide * kSpacing / 20;  // a window a tenth of the side: a hundredth of the area
    e.ed().REPAINT();
  }
}

// The same view after each command: the drawing the command stored is new to the redraw.
void BM_RedrawZoomedAfterALine(benchmark::State& state) {
  Editor e;
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++k;
    (void)e.d.click("SXEDIOOUONHS", "EYUEIANAI");
    e.ok({std::to_string(k).c_str(), std::to_string(k + 1).c_str()});
    auto& s = e.ed().EISAGVGH();
    s.BUTTONCLICK = "ZOOM";
    s.PRVTO = k % 2 ? 50000 : 20000;
    s.DEYTERO = kSide * kSpacing / 20;
    state.ResumeTiming();
    e.ed().REPAINT();
  }
}

// The tables are full, so the line drawn is one the drawing holds (each point to the next on
// its row): it is drawn again in the current colour and stored, as a new one would be.
void BM_LineCommand(benchmark::State& state) {
  Editor e;
  int k = 0;
  (void)e.d.click("SXEDIOOUONHS", "EYUEIANAI");
  for (auto _ : state) {
    ++k;
    const auto before = std::filesystem::last_write_time(theJob().path());
    e.ok({std::to_string(k).c_str(), std::to_string(k + 1).c_str()});
    if (std::filesystem::last_write_time(theJob().path()) == before)
      state.SkipWithError(("the line was not stored: " + e.ed().Label8.caption).c_str());
  }
}

// Each round adds a point (the crossing of two lines) to the drawing the last one left.
void BM_IntersectionCommand(benchmark::State& state) {
  const jobs::JobRef& job = roomyJob();
  Editor e(job);
  for (auto _ : state) {
    state.PauseTiming();
    const auto before = std::filesystem::file_size(job.path());
    (void)e.d.click("SXEDIOOUONHS", "TOMH");
    state.ResumeTiming();
    e.ok({"1", "318", "2", "317"});
    if (std::filesystem::file_size(job.path()) == before)
      state.SkipWithError(("the point was not stored: " + e.ed().Label8.caption).c_str());
  }
}

void BM_DeletePoint(benchmark::State& state) {
  Editor e;
  const std::string bytes = original();
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (k % 50 == 0) restore(bytes);
    (void)e.d.click("SXEDIOOUONHS", "SHMEIOOXI");
    state.ResumeTiming();
    e.ok({std::to_string(1000 + k++).c_str()});
  }
}

void BM_RotateAllAxes(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    (void)e.d.click("SXEDIOOUONHS", "STROFHAJONVN");
    e.ok({"13.5"});
  }
}

void BM_Renumber(benchmark::State& state) {
  Editor e;
  const std::string bytes = original();
  for (auto _ : state) {
    state.PauseTiming();
    restore(bytes);
    // Point 10 deleted, so the renumbering moves every point after it.
    (void)e.d.click("SXEDIOOUONHS", "SHMEIOOXI");
    e.ok({"10"});
    state.ResumeTiming();
    (void)e.d.click("SXEDIOOUONHS", "RENUMPER");
    (void)e.d.click("SXEDIOOUONHS", "OKBUTTON");
  }
}

}  // namespace

BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedrawWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedrawZoomedToAHundredth)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RedrawZoomedAfterALine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LineCommand)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IntersectionCommand)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeletePoint)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RotateAllAxes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef ZENKO_WITH_QT
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
#else
BENCHMARK_MAIN();
#endif
