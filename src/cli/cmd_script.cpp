// script FILE|-: drives the screen models one event a line.
#include <fstream>
#include <iostream>

#include "app/all_screens.h"
#include "cli/command.h"
#include "platform/script.h"

#ifdef ZENKO_WITH_QT
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/canvas_module.h"
#endif

namespace zenko::cli {
namespace {

#ifdef ZENKO_WITH_QT
// The module lies beside this program; it is loaded with the first drawing surface, so
// scripts that never open the editor load no GUI library at all.
const platform::CanvasModule& canvasModule() {
  static const platform::CanvasModule* module = [] {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string path = (exe.parent_path() / platform::kCanvasModuleFile).string();
    void* handle = ec ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = const platform::CanvasModule* (*)();
    auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, platform::kCanvasModuleEntry))
                        : nullptr;
    if (!entry) {
      // Without it the editor's labels could not be placed as the desktop places them.
      const char* why = dlerror();
      fprintf(stderr, "zenko-cli: cannot load the drawing surface: %s\n",
              why ? why : (path + ": " + ec.message()).c_str());
      std::exit(1);
    }
    return entry();
  }();
  return *module;
}

// The editor's surface as an image, so `canvas FILE.png` can save it.
void useImageCanvas(platform::Desktop& desktop, platform::ScriptHooks& hooks) {
  desktop.makeCanvas = [](int w, int h) { return canvasModule().make(w, h); };
  hooks.saveCanvas = [](platform::Desktop& d, const std::string& file) -> Status {
    platform::Form* f = d.active();
    platform::Canvas* c = f ? f->canvas() : nullptr;
    if (!c) return Error{"the active screen has no drawing surface"};
    if (auto why = canvasModule().savePng(*c, file); !why.empty()) return Error{why};
    return {};
  };
}
#endif

int runScriptCommand(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError(ctx, "script");
  std::ifstream file;
  std::istream* in = &std::cin;
  if (args[0] != "-") {
    file.open(args[0]);
    if (!file) {
      ctx.err << "cannot open " << args[0] << "\n";
      return 1;
    }
    in = &file;
  }
  platform::PrintingPort port(ctx.out);
  platform::Desktop desktop(port);
  desktop.state.rootOverride = ctx.root;
  app::registerAllScreens(desktop);
  platform::ScriptHooks hooks;
#ifdef ZENKO_WITH_QT
  useImageCanvas(desktop, hooks);
#endif
  return platform::runScript(desktop, *in, ctx.out, ctx.err, hooks);
}

const Registrar kScript({"script", "FILE|-", runScriptCommand});

}  // namespace
}  // namespace zenko::cli
