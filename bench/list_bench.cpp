// Listing the largest catalogue the job manager reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/sections.h"

namespace {

using namespace zenko;

std::string makeRoot() {
  // Memory-backed when available: ten thousand jobs are made before the timing starts.
  namespace fs = std::filesystem;
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string root = (base / "zenko_list_bench/").string();
  // Clears any earlier run's folder, so the listing holds exactly the jobs made here.
  std::filesystem::remove_all(root);
  (void)jobs::initWorkspace(root);
  std::vector<std::string> names;
  for (int i = 0; i < jobs::kMaxListed; ++i) {
    std::string name = "ΕΡΓΟ" + std::to_string(i);
    jobs::JobRef job{root, name};
    (void)jobs::NEWJOBFILE(job);
    (void)jobs::WRITESITE(job, {"ΟΙΚΟΠΕΔΟ ΣΤΗ ΘΕΣΗ ΛΟΥΤΡΑ, ΔΗΜΟΣ ΚΑΛΑΜΑΤΑΣ", "ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ"});
    // Inserting at the front reverses the order: with three jobs, names ends as ΕΡΓΟ2, ΕΡΓΟ1,
    // ΕΡΓΟ0, so the call below passes ΕΡΓΟ0 alone and the other names before it.
    names.insert(names.begin(), name);
  }
  (void)jobs::addToCatalogueNew(root, names.back(), {names.begin(), names.end() - 1});
  return root;
}

void BM_ListLargestCatalogue(benchmark::State& state) {
  // Static, so the workspace is built once, outside the timed loop, and shared by every run.
  static const std::string root = makeRoot();
  for (auto _ : state) {
    auto rows = jobs::listJobs(root);
    // A listing that drops or adds jobs is reported as an error instead of being timed.
    if (!rows || rows->size() != static_cast<size_t>(jobs::kMaxListed))
      state.SkipWithError("listing failed");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ListLargestCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
