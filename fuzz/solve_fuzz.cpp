// The solve procedure on a fuzzed job: no crash, and what it reports matches what it wrote.
#include <cstdint>
#include <cstdlib>

#include "jobs/drawing_tables.h"
#include "fuzz_job.h"
#include "solution/solve.h"

using namespace zenko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto job = fuzz::writeFuzzedJob(data, size);
  auto r = solution::solveProcedure(job);
  if (r.written) {
    auto points = jobs::READPOINTS(job);
    if (!points || points->N != r.N) abort();
  } else if (r.messages.empty()) {
    abort();  // no drawing and no word why
  }
  return 0;
}
