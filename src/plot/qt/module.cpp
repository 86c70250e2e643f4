// The plan's devices for zenko-cli: loaded only by `plot` and by scripts that reach the plot
// screen. PDF and images need a GUI application, which runs here without a window system.
#include "plot/qt/painter.h"
#include "ui/module/headless_app.h"

extern "C" __attribute__((visibility("default"))) const zenko::plot::PlotBackend*
zenko_plot_module() {
  zenko::ui::ensureHeadlessApplication();
  return &zenko::plot::qtBackend();
}
