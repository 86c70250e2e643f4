// A section rewrite on the largest job file, against copying the same file; and the drawing
// cycle (READPOINTS, READLINES, WRITEDRAWING) on 1000 points and 1000 lines.
//
// The largest file: sections 4 and 5 with 999 records, 6 with 999, 7 with 749, 2000 points,
// 2000 lines, and section 8 with 100 stations of 13 points. Section 8 cannot be full (100
// stations of 200 points are 80 600 fields): the rewrite keeps at most 50 000 fields after the
// rewritten section, and after section 5 the others already take 43 999. WRITESITE is refused
// on such a file for the same reason, so the rewrite measured is WRITESTATIONCOORDS.
//
// Each benchmark runs on /dev/shm (arg 0: the program's own cost) and on the disk's temporary
// folder (arg 1: with the real cost of fsync). Quote ratios; the machines are noisy.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "jobs/drawing_tables.h"
#include "jobs/sections.h"
#include "text/files.h"
#include "text/number.h"

namespace {

using namespace zenko;
using jobs::Field;
namespace fs = std::filesystem;

Field num(double v) {
  return Field::text(text::formatSigned(v));
}

fs::path baseFolder(int onDisk) {
  if (!onDisk && fs::is_directory("/dev/shm")) return "/dev/shm";
  return fs::temp_directory_path();
}

// One root folder per place, made once and removed at exit.
struct Roots {
  std::map<int, std::string> made;
  ~Roots() {
    for (auto& [k, root] : made) fs::remove_all(root);
  }
  const std::string& get(int onDisk) {
    auto it = made.find(onDisk);
    if (it != made.end()) return it->second;
    std::string tmpl = (baseFolder(onDisk) / "zenko-jobbench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    std::string root = tmpl + "/";
    if (!jobs::initWorkspace(root)) std::abort();
    return made.emplace(onDisk, root).first->second;
  }
};
Roots gRoots;

std::vector<jobs::CoordRecord> coords(int n, double shift) {
  std::vector<jobs::CoordRecord> r;
  for (int k = 1; k <= n; ++k)
    r.push_back({num(400000 + k * 12.345 + shift), num(4200000 + k * 7.891), num(100 + k * 0.01)});
  return r;
}

bool fillDrawing(const jobs::JobRef& job, int points, int lines) {
  jobs::PointsTable p;
  jobs::LinesTable l;
  for (int k = 1; k <= points; ++k) {
    auto& r = p.append();
    r.X = Field::number(400000 + k * 1.234567);
    r.Y = Field::number(4200000 - k * 2.345678);
    r.Z = k % 3 ? Field::number(100 + k * 0.001) : Field::text("OXI");
    r.STATUS = Field::number(1);
    r.LABELPOS = Field::number(k % 8 + 1);
  }
  for (int k = 1; k <= lines; ++k) {
    auto& r = l.append();
    r.START = Field::number(k % points + 1);
    r.END = Field::number((k * 7) % points + 1);
    r.COLOUR = Field::number(192);
    r.STATUS = Field::number(1);
    r.reserved5 = r.reserved6 = Field::number(0);
  }
  return jobs::WRITEDRAWING(job, p, l).ok();
}

// The largest job file the rewrite of section 5 accepts (see the top of the file).
const jobs::JobRef& largestJob(int onDisk) {
  static std::map<int, jobs::JobRef> made;
  auto it = made.find(onDisk);
  if (it != made.end()) return it->second;
  jobs::JobRef job{gRoots.get(onDisk), "ΜΕΓΙΣΤΟ"};
  bool ok = jobs::NEWJOBFILE(job) && jobs::WRITESITE(job, {"ΑΓΡΟΤΕΜΑΧΙΟ, ΚΑΛΑΜΑΤΑ", "ΚΑΠΟΙΟΣ"}) &&
            jobs::WRITEPOINTCOORDS(job, coords(999, 0)) &&
            jobs::WRITESTATIONCOORDS(job, coords(999, 1));
  std::vector<jobs::TraverseRecord> obs;
  for (int k = 1; k <= 999; ++k)
    obs.push_back({num(1.55), num(k * 0.3), num(200 + k * 0.3), num(50.123), num(-0.25), num(1.6)});
  std::vector<jobs::BranchRecord> branch;
  for (int k = 1; k <= 749; ++k)
    branch.push_back({num(k % 100 + 1), num(1.5), num(k % 99 + 1), num(12.5), num(k * 0.37),
                      num(40.5), num(0.3), num(1.7)});
  ok = ok && jobs::WRITETRAVERSEOBS(job, obs) && jobs::WRITEBRANCH(job, branch);
  for (int s = 1; ok && s <= 100; ++s) {
    jobs::StationBlock b;
    b.header = {num(s == 1 ? 2 : s - 1), num(33.3), num(1.52), num(13)};
    for (int p = 1; p <= 13; ++p)
      b.points.push_back({num(p * 21.7), num(5 + p * 2.5), num(-0.4 + p * 0.05), num(1.8)});
    ok = jobs::WRITESTATIONPOINTS(job, 100, s, b).ok();
  }
  ok = ok && fillDrawing(job, 2000, 2000);
  if (!ok) std::abort();
  return made.emplace(onDisk, job).first->second;
}

void BM_RewriteSection5(benchmark::State& state) {
  const auto& job = largestJob(static_cast<int>(state.range(0)));
  auto records = coords(999, 2);
  state.counters["bytes"] = static_cast<double>(fs::file_size(job.path()));
  for (auto _ : state) {
    auto st = jobs::WRITESTATIONCOORDS(job, records);
    if (!st) state.SkipWithError(st.message().c_str());
  }
}

// Read, write beside, fsync, rename: what every rewrite must do at the least.
void BM_CopyAtomic(benchmark::State& state) {
  const auto& job = largestJob(static_cast<int>(state.range(0)));
  std::string to = job.path() + ".COPY";
  for (auto _ : state) {
    auto st = text::copyFileAtomic(job.path(), to);
    if (!st) state.SkipWithError(st.message().c_str());
  }
}

// A plain read and write, without fsync: what a copy costs with the disk left out.
void BM_CopyPlain(benchmark::State& state) {
  const auto& job = largestJob(static_cast<int>(state.range(0)));
  std::string to = job.path() + ".PLAIN";
  for (auto _ : state) {
    std::ifstream in(job.path(), std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) state.SkipWithError("write failed");
  }
}

const jobs::JobRef& drawingJob(int onDisk) {
  static std::map<int, jobs::JobRef> made;
  auto it = made.find(onDisk);
  if (it != made.end()) return it->second;
  jobs::JobRef job{gRoots.get(onDisk), "ΣΧΕΔΙΟ"};
  if (!jobs::NEWJOBFILE(job) || !fillDrawing(job, 1000, 1000)) std::abort();
  return made.emplace(onDisk, job).first->second;
}

// One editor command's file work: load both tables, store both.
void BM_DrawingCycle1000(benchmark::State& state) {
  const auto& job = drawingJob(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto p = jobs::READPOINTS(job);
    auto l = jobs::READLINES(job);
    if (!p || !l) state.SkipWithError("read failed");
    auto st = jobs::WRITEDRAWING(job, *p, *l);
    if (!st) state.SkipWithError(st.message().c_str());
  }
}

// The same with both tables from one read, as a command can do with readDrawing.
void BM_DrawingCycle1000OneRead(benchmark::State& state) {
  const auto& job = drawingJob(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    jobs::PointsTable p;
    jobs::LinesTable l;
    if (!jobs::readDrawing(job, p, l)) state.SkipWithError("read failed");
    auto st = jobs::WRITEDRAWING(job, p, l);
    if (!st) state.SkipWithError(st.message().c_str());
  }
}

void places(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);
  b->ReportAggregatesOnly(true)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_RewriteSection5)->Apply(places);
BENCHMARK(BM_CopyAtomic)->Apply(places);
BENCHMARK(BM_CopyPlain)->Apply(places);
BENCHMARK(BM_DrawingCycle1000)->Apply(places);
BENCHMARK(BM_DrawingCycle1000OneRead)->Apply(places);

}  // namespace

BENCHMARK_MAIN();
