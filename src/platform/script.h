#pragma once
// The script driver: one user event a line, over the same screen models as the desktop.

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "platform/desktop.h"

namespace zenko::platform {

struct ScriptHooks {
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

}  // namespace zenko::platform
