#include "ui/qt_desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "ui/fonts.h"
#include "ui/image_canvas.h"
#include "ui/screen_window.h"

namespace zenko::ui {

QtDesktop::QtDesktop() : desktop_(*this) {
  desktop_.makeCanvas = [](int w, int h) { return std::make_unique<ImageCanvas>(w, h); };
  desktop_.afterEvent = [this] {
    if (!inEvent_) mirror();
  };
  desktop_.screenClosed = [this](platform::Form& form) { letGo(form); };
  desktop_.setFileDialog(this);
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &QtDesktop::focusChanged);
}

QtDesktop::~QtDesktop() {
  qApp->removeEventFilter(this);
  windows_.clear();
}

void QtDesktop::showMessage(const std::string& text) {
  mirror();  // let the user see the screen the message is about
  QWidget* parent = nullptr;
  if (auto* a = desktop_.active()) parent = window(a->name());
  QMessageBox box(QMessageBox::NoIcon, "ZENKO", QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  box.setFont(fontFor({"Arial", 10, true}));
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // A frame of its own, so the box stands out even where no window manager draws one.
  box.setStyleSheet("QMessageBox { border: 2px solid #505050; padding: 6px; }");
  if (boxOpening) boxOpening(box, text);
  box.exec();
}

std::optional<std::string> QtDesktop::openFile(const platform::FileRequest& request) {
  mirror();
  QWidget* parent = nullptr;
  if (auto* a = desktop_.active()) parent = window(a->name());
  QFileDialog dialog(parent, QString::fromStdString(request.title),
                     QString::fromStdString(request.folder), QString::fromStdString(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (fileDialogOpening) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    fileDialogOpening(dialog, request);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

void QtDesktop::letGo(platform::Form& form) {
  auto it = windows_.find(form.name());
  if (it == windows_.end() || &it->second->form() != &form) return;
  // The window may be inside its own close event: it lets go of the model at once and goes
  // away once that event is over.
  ScreenWindow* w = it->second.release();
  windows_.erase(it);
  w->detach();
  w->deleteLater();
}

ScreenWindow* QtDesktop::window(const std::string& screen) const {
  auto it = windows_.find(screen);
  return it == windows_.end() ? nullptr : it->second.get();
}

void QtDesktop::mirror() {
  if (mirroring_) return;
  mirroring_ = true;
  platform::Form* active = desktop_.active();
  auto shown = desktop_.shownScreens();
  for (const auto& name : desktop_.screenNames()) {
    if (!desktop_.isShown(name) || windows_.count(name)) continue;
    // Shown and without a window: a first show, or a show after its close box.
    windows_.emplace(name, std::make_unique<ScreenWindow>(*this, desktop_.screen(name)));
  }
  // Each shown window stays above the one shown before it, so a window manager never raises
  // the background (or a screen waiting behind) over the active screen; back to front, so no
  // two windows ever name each other.
  ScreenWindow* below = nullptr;
  for (auto& [name, w] : windows_)
    if (!desktop_.isShown(name)) w->stayAbove(nullptr);
  for (platform::Form* f : shown) {
    if (auto* w = window(f->name())) {
      w->stayAbove(below);
      below = w;
    }
  }
  for (auto& [name, w] : windows_)
    w->mirror(desktop_.isShown(name), &w->form() == active && desktop_.isEnabled(name));
  // Stacking order follows the models: the active screen on top.
  for (platform::Form* f : shown)
    if (auto* w = window(f->name())) w->raise();
  if (active)
    if (auto* w = window(active->name())) w->activateWindow();
  mirroring_ = false;
  // exit(), not quit(): quit() asks every window to close first, and the windows leave that
  // decision to the models, which have already ended.
  if (desktop_.ended()) QCoreApplication::exit(0);
}

void QtDesktop::userEvent(const std::function<Status()>& event) {
  if (mirroring_ || desktop_.ended()) return;
  inEvent_ = true;
  Status st = event();
  inEvent_ = false;
  mirror();
  if (!st && getenv("ZENKO_TRACE")) fprintf(stderr, "refused: %s\n", st.message().c_str());
}

bool QtDesktop::eventFilter(QObject* obj, QEvent* e) {
  // The screens behind the active one take no input.
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel: {
      auto* w = qobject_cast<QWidget*>(obj);
      if (!w) break;
      auto* top = qobject_cast<ScreenWindow*>(w->window());
      if (!top) break;
      if (top->detached()) return true;
      platform::Form* active = desktop_.active();
      if (!active || &top->form() != active || !desktop_.isEnabled(active->name())) return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(obj, e);
}

void QtDesktop::focusChanged(QWidget*, QWidget* now) {
  if (mirroring_ || !now) return;
  auto* top = qobject_cast<ScreenWindow*>(now->window());
  if (!top || top->detached()) return;
  const platform::Control* c = top->controlFor(now);
  if (!c || desktop_.focus() == c) return;
  std::string screen = top->form().name(), name = c->fullName();
  userEvent([&] { return desktop_.focusControl(screen, name); });
}

}  // namespace zenko::ui
