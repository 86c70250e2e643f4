#pragma once
// A workspace and the Qt adapter for tests of the real windows, offscreen.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "jobs/folders.h"
#include "ui/qt_desktop.h"
#include "ui/screen_window.h"

// Failures print the text, not its UTF-16 code units.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace zenko::ui {

namespace fs = std::filesystem;

inline QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

class Smoke : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zenko-ui-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    base_ = tmpl;
    root_ = tmpl + "/";
    ASSERT_TRUE(jobs::initWorkspace(root_).ok());
  }
  void TearDown() override { fs::remove_all(base_); }

  platform::Control& model(const std::string& screen, const std::string& control) {
    return *adapter.desktop().screen(screen).control(control);
  }
  ScreenWindow* win(const std::string& screen) { return adapter.window(screen); }
  template <class W>
  W* widget(const std::string& screen, const std::string& control) {
    ScreenWindow* w = win(screen);
    if (!w) return nullptr;
    return qobject_cast<W*>(w->widgetFor(&model(screen, control)));
  }
  // Shown as the user sees it: the window is up and the widget is not hidden in it.
  bool seen(const std::string& screen, const std::string& control) {
    QWidget* w = win(screen) ? win(screen)->widgetFor(&model(screen, control)) : nullptr;
    return w && win(screen)->isVisible() && w->isVisibleTo(win(screen));
  }
  void click(const std::string& screen, const std::string& control) {
    auto* b = widget<QPushButton>(screen, control);
    ASSERT_NE(b, nullptr) << screen << "." << control;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // QTest::keyClicks stops at non-ASCII text: one key event a character.
  void typeInto(QLineEdit* e, const QString& text) {
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }

  std::string base_, root_;
  QtDesktop adapter;
};

}  // namespace zenko::ui
