// script FILE|-: drives the screen models one event a line.
#include <fstream>
#include <iostream>

#include "app/all_screens.h"
#include "cli/command.h"
#include "platform/script.h"

#ifdef ZENKO_WITH_QT
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/image_canvas.h"
#endif

namespace zenko::cli {
namespace {

#ifdef ZENKO_WITH_QT
// The editor's surface as an image, so `canvas FILE.png` can save it; text needs a GUI
// application, which runs without a window system.
void useImageCanvas(platform::Desktop& desktop, platform::ScriptHooks& hooks) {
  desktop.makeCanvas = [](int w, int h) {
    // Made with the first surface, so scripts that never open the editor need no Qt at all.
    if (!QGuiApplication::instance()) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      // Qt's notes about the headless session are not the program's output.
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(msg));
      });
      static int argc = 1;
      static char name[] = "zenko-cli";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
    return std::make_unique<ui::ImageCanvas>(w, h);
  };
  hooks.saveCanvas = [](platform::Desktop& d, const std::string& file) -> Status {
    platform::Form* f = d.active();
    auto* c = f ? dynamic_cast<ui::ImageCanvas*>(f->canvas()) : nullptr;
    if (!c) return Error{"the active screen has no drawing surface"};
    if (!c->image().save(QString::fromStdString(file), "PNG")) return Error{"cannot write " + file};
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
