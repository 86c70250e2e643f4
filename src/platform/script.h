#pragma once
// The script driver: one user event a line, over the same screen models as the desktop.

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/desktop.h"

namespace zenko::platform {

// Where a script's events go: straight to the models here; the desktop program sends them
// through its windows instead.
class ScriptEvents {
 public:
  explicit ScriptEvents(Desktop& d) : d_(&d) {}
  virtual ~ScriptEvents() = default;
  virtual void show(const std::string& screen) { d_->start(screen); }
  virtual Status click(const std::string& screen, const std::string& control) {
    return d_->click(screen, control);
  }
  virtual Status type(const std::string& screen, const std::string& control, const std::string& text) {
    return d_->type(screen, control, text);
  }
  virtual Status enter(const std::string& screen, const std::string& control) {
    return d_->enter(screen, control);
  }
  virtual Status leave(const std::string& screen, const std::string& control) {
    return d_->leave(screen, control);
  }
  virtual Status key(const std::string& screen, Key k) { return d_->key(screen, k); }
  virtual Status select(const std::string& screen, const std::string& control, int row) {
    return d_->select(screen, control, row);
  }
  virtual Status close(const std::string& screen) { return d_->close(screen); }
  virtual Status mouse(const std::string& screen, MouseAction a, int x, int y) {
    return d_->mouse(screen, a, x, y);
  }
  virtual Status wheel(const std::string& screen, int delta, int x, int y) {
    return d_->wheel(screen, delta, x, y);
  }
  // The answer of the next file dialog: a path, or nothing for its cancel button.
  virtual void answerFile(std::optional<std::string> path) {
    d_->fileAnswers.answers.push_back(std::move(path));
  }

 protected:
  Desktop* d_;
};

struct ScriptHooks {
  // The events' road; nullptr: straight to the models.
  ScriptEvents* events = nullptr;
  // "canvas FILE.png": save the drawing surface of the active screen (needs the Qt adapter).
  std::function<Status(Desktop&, const std::string& file)> saveCanvas;
};

// Runs every line; message boxes print "message: TEXT". Returns 0, or 1 at the first error
// (printed to err with its line number).
int runScript(Desktop& desktop, std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptHooks& hooks = {});

// What `dump SCREEN` and `state` print.
void dumpScreen(Desktop& desktop, const std::string& screen, std::ostream& out);
void dumpState(const Desktop& desktop, std::ostream& out);

// A message port that prints each message box as it opens.
class PrintingPort : public MessagePort {
 public:
  explicit PrintingPort(std::ostream& out) : out_(&out) {}
  void showMessage(const std::string& text) override { *out_ << "message: " << text << "\n"; }

 private:
  std::ostream* out_;
};

// A file dialog answered from the desktop's answers given in advance, printing
// "file dialog: TITLE -> PATH" (or "-> cancelled") as it opens.
class PrintingFileDialog : public FileDialogPort {
 public:
  PrintingFileDialog(Desktop& d, std::ostream& out) : d_(&d), out_(&out) {}
  std::optional<std::string> openFile(const FileRequest& request) override {
    auto a = d_->fileAnswers.openFile(request);
    *out_ << "file dialog: " << request.title << " -> " << (a ? *a : "cancelled") << "\n";
    return a;
  }

 private:
  Desktop* d_;
  std::ostream* out_;
};

}  // namespace zenko::platform
