// The image surface for zenko-cli scripts: text needs a GUI application, which runs here
// without a window system.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/canvas_module.h"
#include "ui/image_canvas.h"
#include "ui/module/headless_app.h"

namespace {

using zenko::platform::Canvas;

std::unique_ptr<Canvas> make(int w, int h) {
  zenko::ui::ensureHeadlessApplication();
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
