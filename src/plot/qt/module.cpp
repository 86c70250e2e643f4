// The plan's devices for zenko-cli: loaded only by `plot` and by scripts that reach the plot
// screen. PDF and images need a GUI application, which runs here without a window system.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "plot/qt/painter.h"

namespace {

void ensureApplication() {
  if (QCoreApplication::instance()) return;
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

}  // namespace

extern "C" __attribute__((visibility("default"))) const zenko::plot::PlotBackend*
zenko_plot_module() {
  ensureApplication();
  return &zenko::plot::qtBackend();
}
