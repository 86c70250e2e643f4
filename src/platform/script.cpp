/*
 * Runs a script of user events against a `Desktop`, one line at a time, and prints what the dump
 * verbs ask for. Each line that is neither blank nor a `#` comment is read as a verb and a target.
 * Events go through `hooks.events` when given, otherwise through a direct `ScriptEvents`. The
 * first failing line writes "line N: reason" to `err` and returns 1; reaching the end of the input
 * returns 0. A printing file dialog is installed only when the desktop has none, and `Restore`
 * puts back the earlier one on every return.
 */
#include "platform/script.h"

#include <sstream>
#include <vector>

namespace zenko::platform {
namespace {

// Only blanks, tabs and carriage returns are stripped; an all-blank string gives "".
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "SCREEN.CONTROL" -> screen, control (the control may be "Text1(12)").
bool splitTarget(const std::string& t, std::string& screen, std::string& control) {
  // Refuses a target without a dot, or with nothing before or after the first dot; any later dots
  // stay in the control part.
  auto dot = t.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == t.size()) return false;
  screen = t.substr(0, dot);
  control = t.substr(dot + 1);
  return true;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The whole text must be the number: "12x" and "" are refused, and the throw `stoi` raises for
// text that is not a number, or one out of range, becomes false.
bool readInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  size_t pos = 0;
  try {
    v = std::stoi(s, &pos);
  } catch (...) {
    return false;
  }
  return pos == s.size();
}

}  // namespace

// Makes the screen's model when it has none yet.
void dumpScreen(Desktop& d, const std::string& name, std::ostream& out) {
  Form& f = d.screen(name);
  out << name << (d.isShown(name) ? " shown" : " hidden")
      << (d.isEnabled(name) ? " enabled" : " disabled") << " caption=" << quoted(f.caption)
      << "\n";
  for (const Control* c : f.controls()) {
    out << name << "." << c->fullName() << (c->shown() ? " shown" : " hidden")
        << (c->usable() || !c->shown() ? (c->enabled ? " enabled" : " disabled") : " disabled")
        << " caption=" << quoted(c->caption) << " text=" << quoted(c->text)
        << " value=" << c->value << "\n";
    for (size_t i = 0; i < c->items.size(); ++i)
      out << name << "." << c->fullName() << "(row " << i + 1 << ") " << quoted(c->items[i]) << "\n";
  }
  f.dumpExtra(out);
}

void dumpState(const Desktop& d, std::ostream& out) {
  out << "shown:";
  for (const Form* f : d.shownScreens()) out << " " << f->name();
  out << "\nactive: " << (d.active() ? d.active()->name() : "-") << "\n";
  const Control* fc = d.focus();
  out << "focus: " << (fc ? fc->owner().name() + "." + fc->fullName() : "-") << "\n";
  if (d.ended()) out << "ended\n";
}

int runScript(Desktop& d, std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptHooks& hooks) {
  ScriptEvents direct(d);
  ScriptEvents& ev = hooks.events ? *hooks.events : direct;
  // File dialogs the driver answers itself print as they open; a window system's stay its own.
  PrintingFileDialog files(d, out);
  struct Restore {
    Desktop& d;
    FileDialogPort* before;
    ~Restore() { d.setFileDialog(before); }
  } restore{d, d.fileDialog()};
  if (!d.fileDialog()) d.setFileDialog(&files);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Drops the carriage return that lines from CRLF files end with.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string verb, target;
    words >> verb >> target;
    std::string screen, control;
    Status st;
    auto needTarget = [&]() -> bool { return splitTarget(target, screen, control); };
    auto bad = [&](const std::string& why) { st = Error{why}; };

    if (verb == "show" && !target.empty()) {
      // Checked here because this event returns no status of its own.
      if (!d.hasScreen(target)) {
        bad("unknown screen " + target);
      } else if (d.ended()) {
        bad("the program has ended");
      } else {
        ev.show(target);
      }
    } else if (verb == "click" && needTarget()) {
      st = ev.click(screen, control);
    } else if (verb == "type" && needTarget()) {
      // The text is the rest of the line after the target, exactly as written.
      size_t at = raw.find(target) + target.size();
      // The text starts one character after the target, so exactly one separator is dropped and
      // any further blanks are kept; with nothing after the target the text is "".
      std::string text = at < raw.size() ? raw.substr(at + 1) : "";
      st = ev.type(screen, control, text);
    } else if (verb == "file") {
      // The rest of the line is the path the next file dialog answers; nothing cancels it.
      size_t at = raw.find("file") + 4;
      std::string path = at < raw.size() ? trim(raw.substr(at)) : "";
      // An empty path becomes no answer.
      ev.answerFile(path.empty() ? std::nullopt : std::optional<std::string>(path));
    } else if (verb == "enter" && needTarget()) {
      st = ev.enter(screen, control);
    } else if (verb == "leave" && needTarget()) {
      st = ev.leave(screen, control);
    } else if (verb == "key" && !target.empty()) {
      std::string k;
      words >> k;
      if (k == "esc") {
        st = ev.key(target, Key::Esc);
      } else if (k == "enter") {
        st = ev.key(target, Key::Enter);
      } else if (k == "ctrl+z") {
        st = ev.key(target, Key::CtrlZ);
      } else if (k == "ctrl+y" || k == "ctrl+shift+z") {
        st = ev.key(target, Key::CtrlY);
      } else {
        bad("unknown key " + k);
      }
    } else if (verb == "select" && needTarget()) {
      std::string rowText;
      words >> rowText;
      int row = 0;
      if (!readInt(rowText, row)) {
        bad("select needs a row number");
      } else {
        // Script rows count from 1; the event takes them from 0.
        st = ev.select(screen, control, row - 1);
      }
    } else if (verb == "close" && !target.empty()) {
      st = ev.close(target);
    } else if (verb == "mouse" && !target.empty()) {
      std::string action, xs, ys;
      words >> action >> xs >> ys;
      int x = 0, y = 0;
      MouseAction a = MouseAction::Down;
      if (action == "move") a = MouseAction::Move;
      else if (action == "up") a = MouseAction::Up;
      else if (action != "down") bad("unknown mouse action " + action);
      if (st && (!readInt(xs, x) || !readInt(ys, y))) bad("mouse needs X and Y in twips");
      if (st) st = ev.mouse(target, a, x, y);
    } else if (verb == "wheel" && !target.empty()) {
      std::string ds, xs, ys;
      words >> ds >> xs >> ys;
      int delta = 0, x = 0, y = 0;
      if (!readInt(ds, delta) || !readInt(xs, x) || !readInt(ys, y)) {
        bad("wheel needs DELTA, X and Y in twips");
      } else {
        st = ev.wheel(target, delta, x, y);
      }
    } else if (verb == "dump" && !target.empty()) {
      if (!d.hasScreen(target)) {
        bad("unknown screen " + target);
      } else {
        dumpScreen(d, target, out);
      }
    } else if (verb == "state" && target.empty()) {
      dumpState(d, out);
    } else if (verb == "canvas" && !target.empty()) {
      if (!hooks.saveCanvas) {
        bad("canvas needs the drawing surface, which this build does not have");
      } else {
        st = hooks.saveCanvas(d, target);
      }
    } else {
      // Any unknown verb, or a known one missing the target it needs.
      bad("cannot read: " + line);
    }
    // Execution stops at the first failing line.
    if (!st) {
      err << "line " << lineNo << ": " << st.message() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace zenko::platform
