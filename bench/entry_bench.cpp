// One page change of the largest entry tables: store the page into the scratch file, read it
// back and show the next page. The most work points the job file keeps (50 a page) and a
// station of the most points (60 a page), every field filled.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/all_screens.h"
#include "jobs/folders.h"
#include "jobs/keyboard_job.h"
#include "jobs/sections.h"
#include "platform/desktop.h"

namespace {

using namespace zenko;

// Each Bench gets its own workspace folder, named from the name given, emptied and then
// initialised, so the two benchmarks never share a job file; the desktop reports to the recording
// port, whose messages pageBackAndForth checks after timing.
struct Bench {
  std::string root;
  platform::RecordingPort port;
  platform::Desktop d{port};

  explicit Bench(const std::string& name) {
    root = (std::filesystem::temp_directory_path() / ("zenko_entry_bench_" + name) / "").string();
    std::filesystem::remove_all(root);
    (void)jobs::initWorkspace(root);
    app::registerAllScreens(d);
    d.state.root = d.state.rootOverride = root;
    d.state.jobName = "ΜΕΓΑΛΟ";
    (void)jobs::NEWJOBFILE(jobs::JobRef{root, "ΜΕΓΑΛΟ"});
  }
  jobs::JobRef job() const { return {root, "ΜΕΓΑΛΟ"}; }
  // Gives a distinct text field per row and column, for example num(7, 2) gives "400007.102", so
  // every field is filled.
  static jobs::Field num(int k, int c) {
    return jobs::Field::text(std::to_string(400000 + k) + "." + std::to_string(100 + c));
  }
};

// Turns forward and back by turns, starting forward, so the screen moves between two neighbouring
// pages and never runs past the last; a failed click skips the run, and any message recorded
// during the run fails it with the first one.
void pageBackAndForth(benchmark::State& state, Bench& b, const std::string& screen,
                      const char* next, const char* previous) {
  bool forward = true;
  for (auto _ : state) {
    auto st = b.d.click(screen, forward ? next : previous);
    if (!st) state.SkipWithError(st.message().c_str());
    forward = !forward;
  }
  if (!b.port.messages.empty()) state.SkipWithError(b.port.messages.front().c_str());
}

void BM_PageChangeMostWorkPoints(benchmark::State& state) {
  // Function-local statics: the folder and its data are made once, on the first call, and kept for
  // later calls of this function.
  static Bench b("points");
  static bool ready = [] {
    jobs::GeneralData g;
    g.options[1] = g.options[5] = true;
    g.texts[0] = std::to_string(jobs::kMaxWorkPoints);
    std::vector<jobs::CoordRecord> pts;
    for (int k = 1; k <= jobs::kMaxWorkPoints; ++k) pts.push_back({Bench::num(k, 1), Bench::num(k, 2), Bench::num(k, 3)});
    return jobs::WRITEGENERAL(b.job(), g).ok() && jobs::WRITEPOINTCOORDS(b.job(), pts).ok();
  }();
  // A failed setup skips before the screen is started, so nothing is timed.
  if (!ready) return state.SkipWithError("setup failed");
  b.d.start("DEDOMENASYNTETAGMENES");
  pageBackAndForth(state, b, "DEDOMENASYNTETAGMENES", "Command2", "Command1");
}
BENCHMARK(BM_PageChangeMostWorkPoints)->Unit(benchmark::kMillisecond);

void BM_PageChangeStationOfMostPoints(benchmark::State& state) {
  static Bench b("station");
  static bool ready = [] {
    jobs::GeneralData g;
    g.options[0] = g.options[5] = g.options[6] = true;
    g.texts[1] = "1";
    jobs::StationBlock blk;
    // The header's last field carries the point count, matching the points pushed below.
    blk.header = {jobs::Field::text(""), jobs::Field::text(""), jobs::Field::text("1.5"),
                  jobs::Field::text(std::to_string(jobs::kMaxStationPoints))};
    for (int k = 1; k <= jobs::kMaxStationPoints; ++k)
      blk.points.push_back({Bench::num(k, 1), Bench::num(k, 2), Bench::num(k, 3), Bench::num(k, 4)});
    // Written as station 1 of 1, the same argument order as the station loop in the job file
    // benchmark.
    return jobs::WRITEGENERAL(b.job(), g).ok() &&
           jobs::WRITESTATIONPOINTS(b.job(), 1, 1, blk).ok();
  }();
  if (!ready) return state.SkipWithError("setup failed");
  b.d.start("DEDOMENATAXYMETRIKVNSHMEIVN");
  pageBackAndForth(state, b, "DEDOMENATAXYMETRIKVNSHMEIVN", "Command3", "Command2");
}
BENCHMARK(BM_PageChangeStationOfMostPoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
