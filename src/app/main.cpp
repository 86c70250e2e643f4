// zenko: the desktop program. `zenko [--root DIR] --script FILE` drives its windows with a
// script, as `zenko-cli script` drives the screens without them.
#include <QApplication>
#include <fcntl.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/all_screens.h"
#include "jobs/folders.h"
#include "plot/qt/painter.h"
#include "ui/qt_desktop.h"
#include "ui/window_script.h"

namespace {

int usage() {
  std::cerr << "usage: zenko [--root DIR] --script FILE|-\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails as on a full disk, and is cleaned up as then.
  signal(SIGXFSZ, SIG_IGN);
  std::string root, script;
  bool scripted = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--root" || a == "--script") && i + 1 < argc) {
      (a == "--root" ? root : script) = argv[++i];
      scripted |= a == "--script";
    }
  }
  if (!root.empty() && !scripted) return usage();
  // A script's output is the program's: Qt's notes about the session are not part of it.
  if (scripted)
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
      if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(msg));
    });
  QApplication app(argc, argv);
  app.setApplicationName("ZENKO");
  zenko::ui::QtDesktop adapter;
  auto& desktop = adapter.desktop();
  zenko::app::registerAllScreens(desktop);
  zenko::plot::setBackendLoader([] { return &zenko::plot::qtBackend(); });
  if (scripted) {
    if (!root.empty()) {
      if (root.back() != zenko::jobs::kSep) root += zenko::jobs::kSep;
      desktop.state.rootOverride = root;
    }
    std::ifstream file;
    if (script != "-") {
      file.open(script);
      if (!file) {
        std::cerr << "cannot open " << script << "\n";
        return 1;
      }
    }
    if (script != "-") return zenko::ui::runWindowScript(adapter, file, std::cout, std::cerr);
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    zenko::ui::LiveInput live(0);
    std::istream in(&live);
    return zenko::ui::runWindowScript(adapter, in, std::cout, std::cerr);
  }
  desktop.start("ANOIGMA");
  if (desktop.ended()) return 1;  // the root folder could not be found: the message said why
  return app.exec();
}
