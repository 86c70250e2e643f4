// zenko: the desktop program.
#include <QApplication>

#include "app/all_screens.h"
#include "ui/qt_desktop.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("ZENKO");
  zenko::ui::QtDesktop adapter;
  auto& desktop = adapter.desktop();
  zenko::app::registerAllScreens(desktop);
  desktop.start("ANOIGMA");
  if (desktop.ended()) return 1;  // the root folder could not be found: the message said why
  return app.exec();
}
