// A fuzzed job file through the job file image, every section reader and the drawing tables;
// a rewrite of a file that loads must read back what it wrote and keep the rest.
#include <cstdint>
#include <cstdlib>

#include "jobs/drawing_tables.h"
#include "fuzz_job.h"
#include "jobs/catalogue.h"
#include "jobs/sections.h"

using namespace zenko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto job = fuzz::writeFuzzedJob(data, size);
  auto img = jobs::JobFileImage::load(job);
  (void)jobs::READSITE(job);
  (void)jobs::READGENERAL(job);
  (void)jobs::READVISIBLE(job);
  (void)jobs::READPOINTCOORDS(job);
  (void)jobs::READSTATIONCOORDS(job);
  (void)jobs::READTRAVERSEOBS(job);
  (void)jobs::READBRANCH(job);
  (void)jobs::readStationBlocks(job);
  (void)jobs::READSTATIONPOINTS(job, 1);
  jobs::PointsTable points;
  jobs::LinesTable lines;
  bool drawingRead = jobs::readDrawing(job, points, lines).ok();
  if (!img) return 0;

  auto site = jobs::READSITE(job);
  if (site && jobs::WRITESITE(job, {"ΘΕΣΗ", site->owners})) {
    auto back = jobs::READSITE(job);
    if (!back || back->description != "ΘΕΣΗ" || back->owners != site->owners) abort();
  }
  if (drawingRead && jobs::WRITEDRAWING(job, points, lines)) {
    jobs::PointsTable p2;
    jobs::LinesTable l2;
    if (!jobs::readDrawing(job, p2, l2) || p2.N != points.N || l2.M != lines.M) abort();
  }
  return 0;
}
