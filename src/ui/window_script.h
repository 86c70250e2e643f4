#pragma once
// The script driver over the real windows: the events of a script line reach the widgets as a
// user's would (mouse clicks, keys, the close box), so the adapter is tried as it is used.

#include <istream>
#include <ostream>
#include <streambuf>

namespace zenko::ui {

class QtDesktop;

// Runs every line as `zenko-cli script` does: message boxes print "message: TEXT" and are
// answered with OK, dumps print the models. Returns 0, or 1 at the first error (printed to err
// with its line number).
int runWindowScript(QtDesktop& adapter, std::istream& in, std::ostream& out, std::ostream& err);

// Reads a file descriptor (a pipe, the terminal) while the windows stay alive: waiting for the
// next line runs the event loop, so the windows repaint between the lines of a script fed by
// another program.
class LiveInput : public std::streambuf {
 public:
  explicit LiveInput(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override;

 private:
  int fd_;
  char buf_[4096];
};

}  // namespace zenko::ui
