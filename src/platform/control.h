#pragma once
// A control of a screen model: what the window system would hold for it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zenko::platform {

class Form;

// A text field that must hold a number when it is left: a text that is not one (after the
// decimal comma) is refused with a message naming the field, and the field keeps the focus.
struct NumberRule {
  bool on = false;
  bool allowEmpty = false;
  std::string marker;  // one more text it keeps as it is (the no-height "OXI"), if any
  std::string title;   // how the message names the field
};

enum class ControlKind { Label, TextBox, Button, OptionButton, CheckBox, Frame, ListBox, Picture };

struct Font {
  std::string name;  // as named on screen; the adapter maps it to an installed face
  double size = 0;   // points; 0 = the adapter's default
  bool bold = false;
  bool operator==(const Font&) const = default;
};

class Control {
 public:
  Control(Form& owner, std::string name, ControlKind kind, int index = -1);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& owner() const { return *owner_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  // "Text1" or, for a member of a control array, "Text1(12)".
  std::string fullName() const;
  ControlKind kind() const { return kind_; }
  bool takesFocus() const;

  std::string caption;  // labels, buttons, check boxes, option buttons, frames
  std::string text;     // text boxes
  bool visible = true;
  bool enabled = true;
  int value = 0;      // check box 0/1, option button 0/1
  int maxLength = 0;  // text boxes; 0 = no limit
  int group = 0;      // option buttons of one group exclude each other
  // Geometry in twips (15 a pixel); -1 where the screen does not fix it.
  int left = -1, top = -1, width = -1, height = -1;
  Font font;
  int foreColour = -1, backColour = -1;  // 24-bit colours, -1 = default
  int alignment = 0;                     // 0 left, 1 right, 2 centre
  bool wrap = true;                      // labels: the caption wraps at blanks within its box
  std::vector<std::string> items;        // list box rows
  std::string picture;                   // pictures: the data file drawn in it (an SVG)
  int listIndex = -1;                    // selected row, 0-based
  Control* container = nullptr;          // the frame it sits in, if any
  NumberRule number;                     // text boxes that take a number

  void numberField(std::string title, bool allowEmpty, std::string marker = {}) {
    number = {true, allowEmpty, std::move(marker), std::move(title)};
  }

  // Shown and enabled as the user sees it: a control in a hidden frame is hidden too.
  bool shown() const { return visible && (!container || container->shown()); }
  bool usable() const { return shown() && enabled && (!container || container->usable()); }

  void setGeometry(int l, int t, int w, int h) {
    left = l;
    top = t;
    width = w;
    height = h;
  }

 private:
  Form* owner_;
  std::string name_;
  ControlKind kind_;
  int index_;
};

// Numbered controls of one kind sharing a name: Option1(0) ... Option1(17).
class ControlArray {
 public:
  ControlArray(Form& owner, const std::string& name, ControlKind kind, int first, int last);
  Control& operator()(int i);
  const Control& operator()(int i) const;
  int first() const { return first_; }
  int last() const { return first_ + static_cast<int>(items_.size()) - 1; }

 private:
  int first_;
  std::vector<std::unique_ptr<Control>> items_;
};

// Characters a text field takes: what a job file can hold (Windows-1253, no double quote,
// no control characters), up to the field's maximum length.
std::string acceptTyped(const Control& field, const std::string& typed);

// Why the field's text is not what its number rule takes (a Greek message), or nothing.
std::optional<std::string> numberFieldError(const Control& field);
// The message for a field, named by title, that does not hold a number.
std::string msgNotANumber(const std::string& title);

}  // namespace zenko::platform
