// Listing the largest catalogue the job manager reads: 500 jobs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/sections.h"

namespace {

using namespace zenko;

std::string makeRoot() {
  std::string root = (std::filesystem::temp_directory_path() / "zenko_list_bench/").string();
  std::filesystem::remove_all(root);
  (void)jobs::initWorkspace(root);
  std::vector<std::string> names;
  for (int i = 0; i < jobs::kMaxListed; ++i) {
    std::string name = "ΕΡΓΟ" + std::to_string(i);
    jobs::JobRef job{root, name};
    (void)jobs::NEWJOBFILE(job);
    (void)jobs::WRITESITE(job, {"ΟΙΚΟΠΕΔΟ ΣΤΗ ΘΕΣΗ ΛΟΥΤΡΑ, ΔΗΜΟΣ ΚΑΛΑΜΑΤΑΣ", "ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ"});
    names.insert(names.begin(), name);
  }
  (void)jobs::addToCatalogueNew(root, names.back(), {names.begin(), names.end() - 1});
  return root;
}

void BM_List500Jobs(benchmark::State& state) {
  static const std::string root = makeRoot();
  for (auto _ : state) {
    auto rows = jobs::listJobs(root);
    if (!rows || rows->size() != 500) state.SkipWithError("listing failed");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_List500Jobs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
