#pragma once
// A screen model: its controls and its event handlers. No window system here.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"

namespace zenko::platform {

class Desktop;

// Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z too): the editor's history.
enum class Key { Esc, Enter, CtrlZ, CtrlY };
enum class MouseAction { Down, Move, Up };
enum class Pointer { Default, Cross, Arrow, NoDrop, SizeAll };

class Canvas;

class Form {
 public:
  Form(Desktop& desktop, std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  Desktop& desktop() const { return *desktop_; }

  std::string caption;
  bool maximised = false;
  bool centred = true;
  bool backdrop = false;  // stays behind every other screen and has no close box
  int width = 6000, height = 4000;  // client area in twips
  int backColour = -1;              // 24-bit colour, -1 = default
  Pointer pointer = Pointer::Default;  // over the screen's own surface

  const std::vector<Control*>& controls() const { return controls_; }
  // By full name: "Text1" or "Text1(12)"; nullptr when there is none.
  Control* control(std::string_view fullName) const;
  Control* focus() const { return focus_; }

  // Event handlers; the Desktop calls them.
  virtual void activate() {}
  virtual void click(Control&) {}
  virtual void enterKey(Control&) {}
  virtual void lostFocus(Control&) {}
  virtual void keyPress(Key) {}
  virtual void selectRow(Control& /*list*/, int /*row*/) {}
  // The window's close box; afterwards the Desktop hides the screen and forgets its state.
  // Returning false keeps the screen open (its work could not be saved).
  virtual bool closeBox() { return true; }
  virtual void mouse(MouseAction, int /*x*/, int /*y*/) {}
  // The mouse wheel over the screen's surface: delta in eighths of a degree (120 a notch,
  // forward positive), the pointer at x, y.
  virtual void wheel(int /*delta*/, int /*x*/, int /*y*/) {}
  // The mouse pointer came over a control.
  virtual void hover(Control&) {}
  // The screen's own drawing surface, for the screens that draw on it.
  virtual Canvas* canvas() { return nullptr; }
  virtual void resized(int /*width*/, int /*height*/) {}
  // What `dump` prints after the controls: state the screen keeps beyond them.
  virtual void dumpExtra(std::ostream&) const {}

 private:
  friend class Control;
  friend class Desktop;
  void registerControl(Control& c) { controls_.push_back(&c); }

  Desktop* desktop_;
  std::string name_;
  std::vector<Control*> controls_;
  Control* focus_ = nullptr;
};

}  // namespace zenko::platform
