/*
 * Runs a script against the live Qt windows, turning each script event into synthetic mouse, key
 * or wheel events sent to the widget the adapter shows for the named control. WindowEvents first
 * asks the model whether the screen or control takes input, then checks that the window or widget
 * is visible and enabled. Every event ends with a pump, so the windows mirror the model before the
 * next line runs. runWindowScript installs hooks that answer message boxes and file dialogs once
 * they are on screen, runs the script, then removes the hooks. LiveInput keeps the event loop
 * running while a script read is waiting for input.
 */
#include "ui/window_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWindow>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/script.h"
#include "ui/image_canvas.h"
#include "ui/qt_desktop.h"
#include "ui/screen_window.h"

namespace zenko::ui {
namespace {

using platform::Key;
using platform::MouseAction;

// Script mouse positions are divided by this with integer division, so (1500, 770) becomes pixel
// (100, 51).
constexpr int kTwipsPerPixel = 15;

// Runs what the windows posted (mirrors, timers, deferred deletions) until nothing is left.
void pump() {
  // Each of the four rounds gives up to 20 ms of event processing, then delivers pending
  // deleteLater deletions, such as a detached window. Later rounds handle events that were posted
  // by work done in earlier rounds.
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  // Only a move carries no button of its own; `held` gives the buttons down after the event, which
  // is left after a press and none after a release.
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void clickAt(QWidget* w, QPoint at) {
  sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
  sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// `type` passes key 0 with a one-character text, so the field inserts the text whatever the key
// code is.
void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Where a user clicks a button: on its face, or on the mark of a check box or option.
QPoint clickPoint(QWidget* w) {
  // A check box or option is clicked at most 8 pixels in from its left edge, where its mark is: a
  // 100x20 box is clicked at (8, 10).
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
    return {std::min(8, w->width() / 2), w->height() / 2};
  return w->rect().center();
}

class WindowEvents : public platform::ScriptEvents {
 public:
  // Any error from `widget` or `window` is returned unchanged from each event below.
  explicit WindowEvents(QtDesktop& adapter) : ScriptEvents(adapter.desktop()), adapter_(&adapter) {}

  void show(const std::string& screen) override {
    d_->start(screen);
    // The pump lets the new window be built and mirrored before the next script line looks at it.
    pump();
  }

  Status click(const std::string& screen, const std::string& control) override {
    auto w = widget(screen, control);
    if (!w) return w.error();
    clickAt(*w, clickPoint(*w));
    pump();
    return {};
  }

  Status type(const std::string& screen, const std::string& control,
              const std::string& text) override {
    auto w = widget(screen, control);
    if (!w) return w.error();
    auto* edit = qobject_cast<QLineEdit*>(*w);
    if (!edit) return Error{"control " + control + " is not a field"};
    // Into the field, everything in it selected, then the text key by key over it.
    clickAt(edit, edit->rect().center());
    // Ctrl+A selects the whole content, so the typed characters replace it rather than adding to
    // it.
    sendKey(edit, Qt::Key_A, Qt::ControlModifier);
    QString typed = QString::fromStdString(text);
    // Empty text types no key that would remove the selection, so Backspace deletes it; this is
    // skipped when the field is already empty.
    if (typed.isEmpty() && !edit->text().isEmpty()) sendKey(edit, Qt::Key_Backspace);
    for (QChar ch : typed) sendKey(edit, 0, Qt::NoModifier, QString(ch));
    pump();
    return {};
  }

  Status enter(const std::string& screen, const std::string& control) override {
    auto w = widget(screen, control);
    if (!w) return w.error();
    (*w)->setFocus(Qt::TabFocusReason);
    // Pumping between focus and Return lets any focus-in handling run before the key arrives.
    pump();
    sendKey(*w, Qt::Key_Return, Qt::NoModifier, "\r");
    pump();
    return {};
  }

  Status key(const std::string& screen, Key k) override {
    auto win = window(screen);
    if (!win) return win.error();
    // A key goes to the window's focused widget, or to the window itself when nothing has focus.
    QWidget* target = (*win)->focusWidget() ? (*win)->focusWidget() : *win;
    switch (k) {
      case Key::Esc:
        sendKey(target, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        break;
      case Key::Enter:
        sendKey(target, Qt::Key_Return, Qt::NoModifier, "\r");
        break;
      case Key::CtrlZ:
        sendKey(target, Qt::Key_Z, Qt::ControlModifier, "\x1a");
        break;
      case Key::CtrlY:
        sendKey(target, Qt::Key_Y, Qt::ControlModifier, "\x19");
        break;
    }
    pump();
    return {};
  }

  Status select(const std::string& screen, const std::string& control, int row) override {
    auto w = widget(screen, control);
    if (!w) return w.error();
    auto* list = qobject_cast<QListWidget*>(*w);
    if (!list) return Error{"control " + control + " is not a list"};
    // `row` counts from zero but the message counts from one: row 3 on a three-row list reports
    // "no row 4".
    if (row < 0 || row >= list->count())
      return Error{"list " + control + " has no row " + std::to_string(row + 1)};
    QListWidgetItem* item = list->item(row);
    // The item is scrolled into view first so that its rect lies inside the viewport, which is the
    // widget that receives the list's mouse clicks.
    list->scrollToItem(item);
    clickAt(list->viewport(), list->visualItemRect(item).center());
    pump();
    return {};
  }

  Status close(const std::string& screen) override {
    auto win = window(screen);
    if (!win) return win.error();
    // What a window manager's close box does: ask the native window to close.
    (*win)->windowHandle()->close();
    // The close reaches ScreenWindow::closeEvent as a user's would, and the pump then runs any
    // deferred deletion that follows.
    pump();
    return {};
  }

  Status mouse(const std::string& screen, MouseAction a, int x, int y) override {
    auto win = window(screen);
    if (!win) return win.error();
    QPoint at(x / kTwipsPerPixel, y / kTwipsPerPixel);
    if (a == MouseAction::Down) {
      // `held_` persists between calls, so a Move between Down and Up carries the left button as a
      // drag. Any action other than Down or Move releases the button.
      held_ = Qt::LeftButton;
      sendMouse(*win, QEvent::MouseButtonPress, at, held_);
    } else if (a == MouseAction::Move) {
      sendMouse(*win, QEvent::MouseMove, at, held_);
    } else {
      held_ = Qt::NoButton;
      sendMouse(*win, QEvent::MouseButtonRelease, at, held_);
    }
    pump();
    return {};
  }

  Status wheel(const std::string& screen, int delta, int x, int y) override {
    auto win = window(screen);
    if (!win) return win.error();
    QPointF at(x / kTwipsPerPixel, y / kTwipsPerPixel);
    // Only a vertical angle delta is sent, with an empty pixel delta; held buttons pass along so
    // that a wheel turned during a drag sees them.
    QWheelEvent e(at, (*win)->mapToGlobal(at), QPoint(), QPoint(0, delta), held_, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(*win, &e);
    pump();
    return {};
  }

 private:
  // The active screen's window, refused as the model refuses input to the screen.
  Result<ScreenWindow*> window(const std::string& screen) {
    // The model is asked first, so a refused screen reports the model's own error, not a window
    // problem.
    if (Status st = d_->takesInput(screen); !st) return st.error();
    ScreenWindow* w = adapter_->window(screen);
    if (!w || !w->isVisible()) return Error{"no window shows " + screen};
    return w;
  }

  // The widget of a control the model would take input on; a widget the window does not show
  // as the model says is the adapter's fault, and says so.
  Result<QWidget*> widget(const std::string& screen, const std::string& control) {
    if (Status st = d_->takesInput(screen, control); !st) return st.error();
    auto win = window(screen);
    if (!win) return win.error();
    QWidget* w = (*win)->widgetFor(d_->screen(screen).control(control));
    if (!w || !w->isVisible() || !w->isEnabled())
      return Error{"the window of " + screen + " does not show " + control + " usable"};
    return w;
  }

  QtDesktop* adapter_;
  Qt::MouseButtons held_ = Qt::NoButton;
};

}  // namespace

LiveInput::int_type LiveInput::underflow() {
  // Bytes still in the buffer are returned without a new read.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    ssize_t n = ::read(fd_, buf_, sizeof buf_);
    if (n > 0) {
      setg(buf_, buf_, buf_ + n);
      return traits_type::to_int_type(*gptr());
    }
    // A read of 0 is end of input, and any error other than EAGAIN or EINTR also ends the stream.
    // Those two wait for the descriptor to become readable and then read again.
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) return traits_type::eof();
    // Nothing yet: the windows go on until the next bytes come.
    QEventLoop wait;
    // The nested loop runs the windows' events until the descriptor becomes readable, then the
    // outer loop tries the read again.
    QSocketNotifier ready(fd_, QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &wait, &QEventLoop::quit);
    wait.exec();
  }
}

int runWindowScript(QtDesktop& adapter, std::istream& in, std::ostream& out, std::ostream& err) {
  WindowEvents events(adapter);
  // The box is used as the timer's context, so the queued click runs only after control is back in
  // an event loop with the box shown, and it is dropped if the box is destroyed first.
  adapter.boxOpening = [&out](QMessageBox& box, const std::string& text) {
    out << "message: " << text << "\n";
    // Answered once it is on screen, with a click on its OK button.
    QTimer::singleShot(0, &box, [&box] {
      if (QAbstractButton* ok = box.button(QMessageBox::Ok)) clickAt(ok, ok->rect().center());
    });
  };
  // The dialog takes the answer given in advance once it is on screen, as a user would.
  adapter.fileDialogOpening = [&out, &adapter](QFileDialog& dialog, const platform::FileRequest& r) {
    // The answer is taken when the dialog opens and is printed as "cancelled" when there is none;
    // the lambda captures it by value because it runs later.
    auto answer = adapter.desktop().fileAnswers.openFile(r);
    out << "file dialog: " << r.title << " -> " << (answer ? *answer : "cancelled") << "\n";
    QTimer::singleShot(0, &dialog, [&dialog, answer] {
      if (!answer) {
        dialog.reject();
        return;
      }
      dialog.selectFile(QString::fromStdString(*answer));
      // Its Open button: the dialog checks the file as for a user's choice.
      QMetaObject::invokeMethod(&dialog, "accept");
    });
  };
  platform::ScriptHooks hooks;
  hooks.events = &events;
  // Only an ImageCanvas on the active screen can be saved, and it is always written as PNG
  // whatever the file's extension.
  hooks.saveCanvas = [](platform::Desktop& d, const std::string& file) -> Status {
    platform::Form* f = d.active();
    auto* c = f ? dynamic_cast<ImageCanvas*>(f->canvas()) : nullptr;
    if (!c) return Error{"the active screen has no drawing surface"};
    if (!c->image().save(QString::fromStdString(file), "PNG")) return Error{"cannot write " + file};
    return {};
  };
  int rc = platform::runScript(adapter.desktop(), in, out, err, hooks);
  // Both hooks capture `out` by reference, so they are cleared before returning and no later box
  // or dialog writes to that stream.
  adapter.boxOpening = nullptr;
  adapter.fileDialogOpening = nullptr;
  return rc;
}

}  // namespace zenko::ui
