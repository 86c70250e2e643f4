// The solve procedure on the largest job: 100 traverse stations, 100 branch vertices and
// 18 tacheometric points on each of stations 1 to 100, 2000 drawing points in all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jobs/drawing_tables.h"
#include "jobs/sections.h"
#include "solution/solve.h"
#include "text/number.h"

namespace {

using namespace zenko;
using jobs::Field;

Field num(double v) { return Field::text(text::formatShortest(v)); }

// A tied traverse (kind 11) meandering east; readings need not close, only be plausible.
bool writeLargestJob(const jobs::JobRef& job) {
  if (!jobs::initWorkspace(job.root) || !jobs::NEWJOBFILE(job)) return false;
  jobs::GeneralData g;
  for (int o : {0, 5, 7, 11, 16}) g.options[static_cast<size_t>(o)] = true;
  const char* texts[] = {"",    "100",  "100",  "-100", "0",    "0",    "0",     "50",
                         "5000", "30",   "52",   "5100", "30",   "200.", "199.9", "",
                         "",    "",     "",     "",     "",     "",     ""};
  for (size_t i = 0; i < g.texts.size(); ++i) g.texts[i] = texts[i];
  if (!jobs::WRITEGENERAL(job, g)) return false;

  std::vector<jobs::TraverseRecord> obs;
  for (int k = 1; k <= 99; ++k)
    obs.push_back({num(1.55), num(k * 3.1), num(k * 3.1 + 200 + 10 * std::sin(k)),
                   num(50 + (k % 7)), num(0.1 * std::cos(k)), num(1.6)});
  if (!jobs::WRITETRAVERSEOBS(job, obs)) return false;

  std::vector<jobs::BranchRecord> branch;
  for (int b = 1; b <= 100; ++b) {
    int st = b == 1 ? 50 : 100 + b - 1;
    branch.push_back({num(st), num(1.5), num(st - 1), num(12.5), num(b * 3.7), num(40),
                      num(0.3), num(1.7)});
  }
  if (!jobs::WRITEBRANCH(job, branch)) return false;

  for (int s = 1; s <= 100; ++s) {
    jobs::StationBlock blk;
    blk.header = {num(s == 1 ? 2 : s - 1), num(33.3), num(1.52), num(18)};
    for (int p = 1; p <= 18; ++p)
      blk.points.push_back({num(p * 21.7), num(5 + p * 2.5), num(-0.4 + p * 0.05), num(1.8)});
    if (!jobs::WRITESTATIONPOINTS(job, 100, s, blk)) return false;
  }
  return true;
}

// The job in a fresh root, memory-backed when available, so the timing is the program's and
// not the disk's sync; removed when the benchmark ends.
class LargestJob {
 public:
  LargestJob() {
    namespace fs = std::filesystem;
    fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "zenko-bench-XXXXXX").string();
    job = jobs::JobRef{std::string(mkdtemp(tmpl.data())) + "/", "LARGEST"};
    ok = writeLargestJob(job);
  }
  ~LargestJob() {
    std::error_code ec;
    std::filesystem::remove_all(job.root, ec);
  }
  jobs::JobRef job;
  bool ok = false;
};

void BM_SolveLargestJob(benchmark::State& state) {
  LargestJob j;
  if (!j.ok) return state.SkipWithError("could not write the job");
  for (auto _ : state) {
    auto r = solution::solveProcedure(j.job);
    if (!r.written || r.N != 2000 || !r.messages.empty()) return state.SkipWithError("solve failed");
    benchmark::DoNotOptimize(r);
  }
}

// What the procedure cannot do without: the section reads it needs and the drawing write.
// The solve's time over this one is what the computation adds.
void BM_ReadsAndWriteOnly(benchmark::State& state) {
  LargestJob j;
  if (!j.ok || !solution::solveProcedure(j.job).written)
    return state.SkipWithError("could not write the job");
  auto points = jobs::READPOINTS(j.job);
  if (!points) return state.SkipWithError("could not read the drawing");
  for (auto _ : state) {
    auto g = jobs::READGENERAL(j.job);
    auto t = jobs::READTRAVERSEOBS(j.job);
    auto b = jobs::READBRANCH(j.job);
    auto s = jobs::readStationBlocks(j.job);
    auto w = jobs::WRITEDRAWING(j.job, *points, jobs::LinesTable());
    if (!g || !t || !b || !s || !w) return state.SkipWithError("read or write failed");
    benchmark::DoNotOptimize(s);
  }
}

// A day's tacheometry from one set-up: a single-station job of the most shots a station takes.
bool writeSingleStationJob(const jobs::JobRef& job) {
  if (!jobs::initWorkspace(job.root) || !jobs::NEWJOBFILE(job)) return false;
  jobs::GeneralData g;
  for (int o : {0, 5, 6, 9, 15}) g.options[static_cast<size_t>(o)] = true;
  g.texts[1] = "1";
  if (!jobs::WRITEGENERAL(job, g)) return false;
  jobs::StationBlock blk;
  blk.header = {num(0), num(0), num(1.52), num(jobs::kMaxStationPoints)};
  for (int p = 1; p <= jobs::kMaxStationPoints; ++p)
    blk.points.push_back({num(std::fmod(p * 0.0371, 400)), num(5 + (p % 997) * 0.25),
                          num(-0.4 + (p % 13) * 0.05), num(1.8)});
  return static_cast<bool>(jobs::WRITESTATIONPOINTS(job, 1, 1, blk));
}

void BM_SolveSingleStationOfMostShots(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "zenko-bench-XXXXXX").string();
  const jobs::JobRef job{std::string(mkdtemp(tmpl.data())) + "/", "SHOTS"};
  if (!writeSingleStationJob(job)) return state.SkipWithError("could not write the job");
  for (auto _ : state) {
    auto r = solution::solveProcedure(job);
    if (!r.written || r.N != jobs::kMaxStationPoints + 1)
      return state.SkipWithError("solve failed");
    benchmark::DoNotOptimize(r);
  }
  std::error_code ec;
  fs::remove_all(job.root, ec);
}

BENCHMARK(BM_SolveSingleStationOfMostShots)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SolveLargestJob)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadsAndWriteOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
