// script FILE|-: drives the screen models one event a line.
#include <fstream>
#include <iostream>

#include "app/all_screens.h"
#include "cli/command.h"
#include "platform/script.h"

namespace zenko::cli {
namespace {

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
  return platform::runScript(desktop, *in, ctx.out, ctx.err);
}

const Registrar kScript({"script", "FILE|-", runScriptCommand});

}  // namespace
}  // namespace zenko::cli
