// The image surface for zenko-cli scripts: text needs a GUI application, which runs here
// without a window system.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/canvas_module.h"
#include "ui/image_canvas.h"

namespace {

using zenko::platform::Canvas;

std::unique_ptr<Canvas> make(int w, int h) {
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
  return std::make_unique<zenko::ui::ImageCanvas>(w, h);
}

std::string savePng(Canvas& canvas, const std::string& file) {
  auto* c = dynamic_cast<zenko::ui::ImageCanvas*>(&canvas);
  if (!c) return "the drawing surface is not an image";
  if (!c->image().save(QString::fromStdString(file), "PNG")) return "cannot write " + file;
  return {};
}

const zenko::platform::CanvasModule kModule{make, savePng};

}  // namespace

extern "C" __attribute__((visibility("default"))) const zenko::platform::CanvasModule*
zenko_canvas_module() {
  return &kModule;
}
