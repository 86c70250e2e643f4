/*
 * Holds the screen models, the stack of shown screens, activation, focus and the user-input
 * events. Models are made on demand from registered factories and owned by `forms_`, while
 * `stack_` only points at the shown ones, the active one last. Each input event first passes the
 * refusals of `inputScreen` or `inputControl`, then moves the focus through `setFocus`, which a
 * refused text can stop, then calls the form's handler, and always ends with `settle`. `settle`
 * runs the activation of a new top screen, restores a lost focus, destroys the models closed
 * during the event and calls `afterEvent`.
 */
#include "platform/desktop.h"

#include <algorithm>

namespace zenko::platform {

// The models are destroyed here, in the body, so every other member, the factories and the state
// included, still exists while a form's destructor runs.
Desktop::~Desktop() {
  stack_.clear();
  closed_.clear();
  forms_.clear();
}

void Desktop::registerScreen(const std::string& name, Factory factory) {
  // Registering a name again replaces its factory; a model already made from the old one stays.
  factories_[name] = std::move(factory);
}

// A second call returns the same model. `factories_.at` throws for a name never registered. After
// `close` has erased the model, the next call builds a fresh one.
Form& Desktop::screen(const std::string& name) {
  auto it = forms_.find(name);
  if (it != forms_.end()) return *it->second;
  auto f = factories_.at(name)(*this);
  Form& ref = *f;
  forms_[name] = std::move(f);
  return ref;
}

Form* Desktop::find(const std::string& name) const {
  auto it = forms_.find(name);
  return it == forms_.end() ? nullptr : it->second.get();
}

// Taken from the factories, so a screen that has no model yet is listed too, in the map's sorted
// order.
std::vector<std::string> Desktop::screenNames() const {
  std::vector<std::string> names;
  for (const auto& [n, f] : factories_) names.push_back(n);
  return names;
}

// Removing the screen before pushing it keeps each screen in `stack_` at most once. Showing the
// screen that was activated last does not run its activation again.
void Desktop::show(const std::string& name) {
  Form& f = screen(name);
  auto it = std::find(stack_.begin(), stack_.end(), &f);
  if (it != stack_.end()) stack_.erase(it);
  stack_.push_back(&f);
  if (activated_ != &f) {
    activated_ = &f;
    f.activate();
  }
  focusFirstIfLost(f);
}

// A focused control that is still usable keeps the focus; otherwise the first usable control in
// registration order that takes the focus gets it, or none does.
void Desktop::focusFirstIfLost(Form& f) {
  if (f.focus_ && f.focus_->usable()) return;
  f.focus_ = nullptr;
  for (Control* c : f.controls())
    if (c->takesFocus() && c->usable()) {
      f.focus_ = c;
      break;
    }
}

// The desktop-wide `fieldRule` is asked first and the number rule only when it passes, so a
// refused text shows exactly one message.
bool Desktop::fieldAccepted(Control& c) {
  if (c.kind() != ControlKind::TextBox) return true;
  auto why = fieldRule ? fieldRule(c.text) : std::nullopt;
  if (!why) why = numberFieldError(c);
  if (!why) return true;
  message(*why);
  return false;
}

void Desktop::start(const std::string& name) {
  show(name);
  settle();
}

// A screen with no model is ignored. The model, its focus and its enabled flag stay; the screen
// behind it is activated later, in `settle`.
void Desktop::hide(const std::string& name) {
  auto fit = forms_.find(name);
  if (fit == forms_.end()) return;
  auto it = std::find(stack_.begin(), stack_.end(), fit->second.get());
  if (it != stack_.end()) stack_.erase(it);
  // Shown again later, it becomes active again and its activation runs again.
  if (activated_ == fit->second.get()) activated_ = nullptr;
}

// Makes the model when there is none, because the flag is kept by form pointer.
void Desktop::setEnabled(const std::string& name, bool enabled) {
  disabled_[&screen(name)] = !enabled;
}

bool Desktop::isShown(const std::string& name) const {
  auto fit = forms_.find(name);
  return fit != forms_.end() &&
         std::find(stack_.begin(), stack_.end(), fit->second.get()) != stack_.end();
}

// A screen without a model counts as enabled.
bool Desktop::isEnabled(const std::string& name) const {
  auto fit = forms_.find(name);
  if (fit == forms_.end()) return true;
  auto d = disabled_.find(fit->second.get());
  return d == disabled_.end() || !d->second;
}

Form* Desktop::active() const { return stack_.empty() ? nullptr : stack_.back(); }

std::vector<Form*> Desktop::shownScreens() const { return stack_; }

// The focus belongs to the control's own form, whether or not that form is active. Only a move
// into a text box can be refused. `lostFocus` runs after `focus_` already names the new control.
bool Desktop::setFocus(Control& c) {
  Form& f = c.owner();
  Control* old = f.focus_;
  if (old == &c) return true;
  // Leaving a field for another field is where a text is refused; a button may still be
  // pressed (a cancel or the end of the program must never be blocked), and whatever stores
  // the text refuses it there.
  if (old && c.kind() == ControlKind::TextBox && !fieldAccepted(*old)) return false;
  f.focus_ = &c;
  if (old) f.lostFocus(*old);
  return true;
}

// Only the active screen's focus is reported; a hidden screen's remembered focus is not.
Control* Desktop::focus() const {
  Form* a = active();
  return a ? a->focus_ : nullptr;
}

void Desktop::settle() {
  // Hiding the active screen hands the activation to the one behind it, after the event, as a
  // window system does; the handler may show others, so repeat until nothing changes.
  for (int guard = 0; guard < 16; ++guard) {
    Form* top = active();
    if (!top || top == activated_) break;
    activated_ = top;
    top->activate();
  }
  if (Form* top = active()) focusFirstIfLost(*top);
  // Closed models die only here, after every handler of the event has returned.
  closed_.clear();
  if (afterEvent) afterEvent();
}

// Only the enabled top screen takes input, and only before the program has ended; the order of the
// checks decides which message is returned.
Result<Form*> Desktop::inputScreen(const std::string& screen) {
  if (ended_) return Error{"the program has ended"};
  if (!hasScreen(screen)) return Error{"unknown screen " + screen};
  Form* f = active();
  if (!f || f->name() != screen || !isEnabled(screen))
    return Error{"screen " + screen + " takes no input"};
  return f;
}

Result<Control*> Desktop::inputControl(const std::string& screen, const std::string& control) {
  auto f = inputScreen(screen);
  if (!f) return f.error();
  Control* c = (*f)->control(control);
  if (!c) return Error{"unknown control " + screen + "." + control};
  // Hidden is checked before disabled, so a hidden disabled control reports "hidden".
  if (!c->shown()) return Error{"control " + screen + "." + control + " is hidden"};
  if (!c->usable()) return Error{"control " + screen + "." + control + " is disabled"};
  return c;
}

Status Desktop::click(const std::string& screen, const std::string& control) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  Control& ctl = **c;
  // A click into another field while this one refuses its text is not done.
  if (ctl.takesFocus() && !setFocus(ctl)) {
    settle();
    return {};
  }
  if (ctl.kind() == ControlKind::CheckBox) ctl.value = ctl.value ? 0 : 1;
  // Every option of the same group on the form, this one included, is cleared and then this one is
  // set; e.g. clicking one option of group 2 leaves it the only group-2 option with value 1. The
  // values change before the form's click handler runs.
  if (ctl.kind() == ControlKind::OptionButton) {
    for (Control* o : ctl.owner().controls())
      if (o->kind() == ControlKind::OptionButton && o->group == ctl.group) o->value = 0;
    ctl.value = 1;
  }
  ctl.owner().click(ctl);
  settle();
  return {};
}

Status Desktop::type(const std::string& screen, const std::string& control,
                     const std::string& text) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  Control& ctl = **c;
  if (ctl.kind() != ControlKind::TextBox) return Error{"control " + control + " is not a field"};
  if (!setFocus(ctl)) {
    settle();
    return {};
  }
  // The filtered text replaces the field's whole text.
  ctl.text = acceptTyped(ctl, text);
  settle();
  return {};
}

Status Desktop::enter(const std::string& screen, const std::string& control) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  // The control first takes the focus, then its own text is checked; the Enter action runs only
  // when both pass.
  if (setFocus(**c) && fieldAccepted(**c)) pressEnter(**c);
  settle();
  return {};
}

void Desktop::pressEnter(Control& c) {
  // Enter presses the button that has the focus, as on any desktop; a field has its own.
  if (c.kind() == ControlKind::Button) {
    c.owner().click(c);
  } else {
    c.owner().enterKey(c);
  }
}

Status Desktop::leave(const std::string& screen, const std::string& control) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  Form& f = (*c)->owner();
  // Only a control that holds the focus has its text checked and the focus moved away; any other
  // control just gets its loss-of-focus event.
  if (f.focus_ == *c && !fieldAccepted(**c)) {
    settle();
    return {};
  }
  if (f.focus_ == *c) {
    // The focus goes nowhere in particular: the next control that takes it, as Tab would.
    auto& all = f.controls();
    auto it = std::find(all.begin(), all.end(), *c);
    Control* next = nullptr;
    // The search starts after the leaving control and wraps around. With four controls and the
    // leaving one at index 3, the candidates are 0, 1 and 2. When none fits, the form keeps no
    // focus.
    for (size_t k = 1; k <= all.size() && !next; ++k) {
      Control* cand = all[(static_cast<size_t>(it - all.begin()) + k) % all.size()];
      if (cand != *c && cand->takesFocus() && cand->usable()) next = cand;
    }
    f.focus_ = next;
  }
  f.lostFocus(**c);
  settle();
  return {};
}

Status Desktop::key(const std::string& screen, Key k) {
  auto f = inputScreen(screen);
  if (!f) return f.error();
  Form* form = *f;
  form->keyPress(k);
  // Read after `keyPress`, since that handler may move the focus.
  Control* fc = form->focus_;
  if (k == Key::Enter && fc && fc->usable() && fieldAccepted(*fc)) pressEnter(*fc);
  settle();
  return {};
}

Status Desktop::select(const std::string& screen, const std::string& control, int row) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  Control& ctl = **c;
  if (ctl.kind() != ControlKind::ListBox) return Error{"control " + control + " is not a list"};
  if (row < 0 || row >= static_cast<int>(ctl.items.size()))
    return Error{"list " + control + " has no row " + std::to_string(row + 1)};
  if (!setFocus(ctl)) {
    settle();
    return {};
  }
  ctl.listIndex = row;
  ctl.owner().selectRow(ctl, row);
  settle();
  return {};
}

Status Desktop::close(const std::string& screen) {
  auto f = inputScreen(screen);
  if (!f) return f.error();
  Form* form = *f;
  // A close box that returns false keeps the screen shown, enabled and active.
  if (!form->closeBox()) {
    settle();
    return {};
  }
  // Closed, not hidden: the next show starts from a fresh model.
  auto it = std::find(stack_.begin(), stack_.end(), form);
  if (it != stack_.end()) stack_.erase(it);
  auto fit = forms_.find(screen);
  if (fit != forms_.end() && fit->second.get() == form) {
    disabled_.erase(form);
    if (activated_ == form) activated_ = nullptr;
    // Parked in `closed_`, the model stays alive through `screenClosed` and the rest of the event,
    // until `settle`.
    closed_.push_back(std::move(fit->second));
    forms_.erase(fit);
    if (screenClosed) screenClosed(*form);
  }
  settle();
  return {};
}

Status Desktop::focusControl(const std::string& screen, const std::string& control) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  // A refused move is not reported: the event still succeeds.
  setFocus(**c);
  settle();
  return {};
}

Status Desktop::mouse(const std::string& screen, MouseAction a, int x, int y) {
  auto f = inputScreen(screen);
  if (!f) return f.error();
  (*f)->mouse(a, x, y);
  settle();
  return {};
}

Status Desktop::wheel(const std::string& screen, int delta, int x, int y) {
  auto f = inputScreen(screen);
  if (!f) return f.error();
  (*f)->wheel(delta, x, y);
  settle();
  return {};
}

Status Desktop::hover(const std::string& screen, const std::string& control) {
  auto c = inputControl(screen, control);
  if (!c) return c.error();
  (*c)->owner().hover(**c);
  settle();
  return {};
}

Status Desktop::resize(const std::string& screen, int width, int height) {
  // Not passed through `inputScreen`: any shown screen resizes, even an inactive or disabled one.
  // `this->` is needed because the parameter hides the member `screen`.
  if (!isShown(screen)) return Error{"screen " + screen + " is not shown"};
  this->screen(screen).resized(width, height);
  settle();
  return {};
}

}  // namespace zenko::platform
