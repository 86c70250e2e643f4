// The DXF export of a fuzzed job, with the delivered template; the first bytes choose the
// scale, the height labels and the grid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "jobs/drawing_tables.h"
#include "dxf/export.h"
#include "fuzz_job.h"
#include "jobs/sections.h"
#include "text/embedded.h"

using namespace zenko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const char* kScales[] = {"", "1", "200", "500", "0,5", "1e9", "-1", "x"};
  static const char* kGrids[] = {"10", "0.5", "100", "1e-3", "0", "5"};
  dxf::ExportRequest req;
  req.Text1 = kScales[data[0] % 8];
  req.Check1 = data[1] & 1;
  req.Check2 = data[1] & 2;
  req.Text2 = kGrids[data[2] % 6];
  auto job = fuzz::writeFuzzedJob(data + 3, size - 3);
  jobs::PointsTable points;
  jobs::LinesTable lines;
  if (!jobs::readDrawing(job, points, lines) || points.missing()) return 0;
  auto general = jobs::READGENERAL(job);
  if (!general) return 0;
  static const std::string tpl(*embedded("ABMHTRA.DXF"));
  auto out = dxf::buildDxf(points, lines, *general, tpl, req, "ABMHTRA.DXF");
  if (out && (out->size() < tpl.size() || out->compare(out->size() - 5, 5, "EOF\r\n") != 0)) abort();
  return 0;
}
