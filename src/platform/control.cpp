/*
 * Controls register with their form as they are made, and a control array makes one control for
 * each index from first to last, found by its offset from first. acceptTyped filters typed UTF-8
 * text for a field, and numberFieldError checks a field's text against its number rule.
 */
#include "platform/control.h"

#include "platform/form.h"
#include "text/codec.h"
#include "text/number.h"

namespace zenko::platform {

Control::Control(Form& owner, std::string name, ControlKind kind, int index)
    : owner_(&owner), name_(std::move(name)), kind_(kind), index_(index) {
  owner.registerControl(*this);
}

std::string Control::fullName() const {
  // A negative index marks a control outside an array. Otherwise name "Cmd" with index 3 gives
  // "Cmd(3)".
  if (index_ < 0) return name_;
  return name_ + "(" + std::to_string(index_) + ")";
}

bool Control::takesFocus() const {
  switch (kind_) {
    case ControlKind::TextBox:
    case ControlKind::Button:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::ListBox:
      return true;
    default:
      return false;
  }
}

ControlArray::ControlArray(Form& owner, const std::string& name, ControlKind kind, int first,
                           int last)
    : first_(first) {
  for (int i = first; i <= last; ++i) items_.push_back(std::make_unique<Control>(owner, name, kind, i));
}

// An index below first wraps to a huge size_t, so at() throws for it as for one past last.
Control& ControlArray::operator()(int i) { return *items_.at(static_cast<size_t>(i - first_)); }
const Control& ControlArray::operator()(int i) const {
  return *items_.at(static_cast<size_t>(i - first_));
}

std::string acceptTyped(const Control& field, const std::string& typed) {
  std::string out;
  size_t count = 0, i = 0;
  while (i < typed.size()) {
    size_t start = i;
    auto c = text::nextCodePoint(typed, i);
    if (!c) {
      ++i;  // a broken byte is never a character
      continue;
    }
    // Dropped characters do not count toward maxLength.
    if (*c == '"' || *c < 0x20 || *c == 0x7F || !text::unicodeToCp1253(*c)) continue;
    // A maxLength of 0 or less sets no limit. With 3, "abcd" gives "abc".
    if (field.maxLength > 0 && count == static_cast<size_t>(field.maxLength)) break;
    out.append(typed, start, i - start);
    ++count;
  }
  return out;
}

std::string msgNotANumber(const std::string& title) {
  return "ΤΟ ΠΕΔΙΟ " + title + " ΘΕΛΕΙ ΑΡΙΘΜΟ";
}

std::optional<std::string> numberFieldError(const Control& field) {
  const NumberRule& r = field.number;
  if (!r.on) return std::nullopt;
  std::string t = text::decimalComma(field.text);
  // Blank text passes only under allowEmpty. Otherwise it falls through to the message.
  if (t.find_first_not_of(" \t") == std::string::npos) {
    if (r.allowEmpty) return std::nullopt;
  } else if (!r.marker.empty() && t == r.marker) {
    return std::nullopt;
  } else if (text::readWholeNumber(t)) {
    return std::nullopt;
  }
  return msgNotANumber(r.title);
}

}  // namespace zenko::platform
