// import-dxf: the points of a DXF drawing (and, with --lines, its lines) as a job of coordinates.
#include <ostream>

#include "cli/command.h"
#include "dxf/import_dxf.h"
#include "jobs/job_lock.h"
#include "jobs/lifecycle.h"
#include "text/number.h"

namespace zenko::cli {
namespace {

int runImportDxf(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() < 2 || args[0].empty() || args[1].empty()) return usageError(ctx, "import-dxf");
  dxf::DxfImportChoices choices;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--lines") {
      choices.lines = true;
    } else if (args[i] == "--layers" && i + 1 < args.size()) {
      choices.layers = dxf::splitLayers(args[++i]);
      if (choices.layers.empty()) return usageError(ctx, "import-dxf");
    } else if (args[i] == "--names" && i + 1 < args.size()) {
      auto d = text::readNumber(args[++i]);
      if (!d || *d < 0) return usageError(ctx, "import-dxf");
      choices.nameDistance = *d;
    } else {
      return usageError(ctx, "import-dxf");
    }
  }
  const jobs::JobRef job{ctx.root, args[0]};
  if (auto st = jobs::checkJobName(job.name); !st) return fail(ctx, st.message());
  // The file is read and mapped before the job is made, so a bad file leaves no job behind.
  auto content = dxf::readDxfFile(ctx.root, args[1]);
  if (!content) return fail(ctx, content.message());
  auto m = dxf::mapDxf(*content, choices);
  if (!m) return fail(ctx, m.message());
  auto opened = jobs::openOrCreateJob(ctx.root, job.name);
  if (!opened) return fail(ctx, opened.message());
  auto lock = jobs::lockJobForChange(job);
  if (!lock) return fail(ctx, lock.message());
  if (auto st = dxf::storeDxfJob(job, *m); !st) return fail(ctx, st.message());
  ctx.out << dxf::dxfImportMessage(*m) << "\n";
  for (size_t k = 0; k < m->points.size(); ++k)
    if (!m->points[k].name.empty()) ctx.out << "PT " << k + 1 << " " << m->points[k].name << "\n";
  return 0;
}

const Registrar kImportDxf({"import-dxf", "NAME FILE [--layers A,B] [--lines] [--names METRES]",
                            runImportDxf});

}  // namespace
}  // namespace zenko::cli
