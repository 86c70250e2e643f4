// plot: the plan as a PDF at an exact scale, as "ΑΠΟΘΗΚΕΥΣΗ PDF" of the plot screen writes it.
#include <ostream>

#include "cli/command.h"
#include "jobs/folders.h"
#include "plot/backend.h"

#ifdef ZENKO_WITH_QT
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#endif

namespace zenko::cli {
namespace {

#ifdef ZENKO_WITH_QT
// The module lies beside this program and is loaded on the first plot, so no other command
// (and no script that never plots) loads the GUI libraries.
const plot::PlotBackend* loadPlotModule() {
  static const plot::PlotBackend* module = [] {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string path = (exe.parent_path() / plot::kPlotModuleFile).string();
    void* handle = ec ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = const plot::PlotBackend* (*)();
    auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, plot::kPlotModuleEntry)) : nullptr;
    if (!entry) {
      const char* why = dlerror();
      fprintf(stderr, "zenko-cli: cannot load the plot devices: %s\n",
              why ? why : (path + ": " + ec.message()).c_str());
      return static_cast<const plot::PlotBackend*>(nullptr);
    }
    return entry();
  }();
  return module;
}

// Scripts reach the plot screen through the same loader.
const bool kLoaderSet = [] {
  plot::setBackendLoader(loadPlotModule);
  return true;
}();
#endif

int runPlot(Context& ctx, const std::vector<std::string>& args) {
  if (args.empty()) return usageError(ctx, "plot");
  plot::Request req;
  const std::string& name = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valued = a == "--scale" || a == "--paper" || a == "--grid";
    if (a == "--heights") {
      req.heights = true;
    } else if (a == "--landscape") {
      req.landscape = true;
    } else if (a == "--tile") {
      req.tile = true;
    } else if (valued && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--scale") {
        req.scale = v;
      } else if (a == "--grid") {
        req.grid = true;
        req.gridSpacing = v;
      } else {
        auto paper = plot::paperByName(v);
        if (!paper) return usageError(ctx, "plot");
        req.paper = *paper;
      }
    } else {
      return usageError(ctx, "plot");
    }
  }
  auto sheets = plot::savePdf(jobs::JobRef{ctx.root, name}, req);
  if (!sheets) return fail(ctx, sheets.message());
  ctx.out << "ΦΥΛΛΑ: " << *sheets << "\n";
  return 0;
}

const Registrar kPlot({"plot",
                       "NAME [--scale S] [--paper A4|A3|A2|A1|A0] [--landscape] [--heights] "
                       "[--grid D] [--tile]",
                       runPlot});

}  // namespace
}  // namespace zenko::cli
