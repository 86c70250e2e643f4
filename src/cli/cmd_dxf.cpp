// export-dxf: what "ΠΑΡΑΓΩΓΗ" of the DXF export screen does, from the command line.
#include <ostream>

#include "cli/command.h"
#include "dxf/export.h"
#include "jobs/folders.h"

namespace zenko::cli {
namespace {

// The request uses the screen's control fields: --heights sets Check1, --scale fills Text1, and
// --grid both ticks Check2 and puts its spacing in Text2.
int runExportDxf(Context& ctx, const std::vector<std::string>& args) {
  if (args.empty()) return usageError(ctx, "export-dxf");
  dxf::ExportRequest req;
  const std::string& name = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--heights") {
      req.Check1 = true;
    } else if ((a == "--scale" || a == "--grid") && i + 1 < args.size()) {
      if (a == "--scale") {
        req.Text1 = args[++i];
      } else {
        req.Check2 = true;
        req.Text2 = args[++i];
      }
    } else {
      return usageError(ctx, "export-dxf");
    }
  }
  // Options that are not given keep the request's defaults; on success only the done message is
  // printed.
  auto st = dxf::exportDxf(jobs::JobRef{ctx.root, name}, req);
  if (!st) return fail(ctx, st.message());
  ctx.out << dxf::kMsgDone << "\n";
  return 0;
}

const Registrar kExportDxf({"export-dxf", "NAME [--scale S] [--heights] [--grid D]", runExportDxf});

}  // namespace
}  // namespace zenko::cli
