// Loading a 10 MB job file whose lines are made of a marker's text (or "EOF") repeated: the
// marker search must stay linear. Each kind of line is measured at 1 MB and 10 MB; the time
// per byte must not grow with the size. Goal: the 10 MB file in under 100 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "jobs/job_file.h"
#include "jobs/sections.h"
#include "text/codec.h"
#include "text/files.h"

namespace {

using namespace zenko;
namespace fs = std::filesystem;

struct Root {
  std::string path;
  Root() {
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string tmpl = base + "/zenko-loadbench-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    path = tmpl + "/";
    if (!jobs::initWorkspace(path)) std::abort();
  }
  ~Root() { fs::remove_all(path); }
};
// Made on first use, not among the statics, which the workspace's own may follow.
const Root& root() {
  static const Root r;
  return r;
}

// A new job file whose description line is `unit` repeated up to `bytes` (one long line), or,
// with `manyLines`, a section body of that many lines each holding `unit` in quotes but longer.
jobs::JobRef makeJob(const std::string& unit, size_t bytes, bool manyLines) {
  jobs::JobRef job{root().path, "BENCH"};
  if (!jobs::NEWJOBFILE(job)) std::abort();
  std::string file = *text::readFileBytes(job.path());
  std::string enc = *text::encodeCp1253(unit);
  std::string body;
  body.reserve(bytes + enc.size() + 16);
  if (manyLines) {
    while (body.size() < bytes) body += "\"" + enc + "X\"\r\n";
  } else {
    body += "\"";
    while (body.size() < bytes) body += enc;
    body += "\"\r\n";
  }
  std::string marker = *text::encodeCp1253("\"<<ΘΕΣΗ ΣΤΟΙΧΕΙΑ\"\r\n");
  file.insert(file.find(marker) + marker.size(), body);
  if (!text::writeFileAtomic(job.path(), file)) std::abort();
  return job;
}

void BM_LoadRepeated(benchmark::State& state, const std::string& unit, bool manyLines) {
  size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  auto job = makeJob(unit, bytes, manyLines);
  for (auto _ : state) {
    auto img = jobs::JobFileImage::load(job);
    benchmark::DoNotOptimize(img);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

BENCHMARK_CAPTURE(BM_LoadRepeated, end_marker_one_line, std::string(">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ"), false)
    ->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadRepeated, eof_one_line, std::string("EOF"), false)
    ->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadRepeated, end_marker_many_lines, std::string(">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ"), true)
    ->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
