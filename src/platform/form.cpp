/*
 * Ties a screen model to its desktop and name, and finds its controls by full name in registration
 * order, the first match winning.
 */
#include "platform/form.h"

namespace zenko::platform {

Form::Form(Desktop& desktop, std::string name) : desktop_(&desktop), name_(std::move(name)) {}

Form::~Form() = default;

Control* Form::control(std::string_view fullName) const {
  for (Control* c : controls_)
    if (c->fullName() == fullName) return c;
  return nullptr;
}

}  // namespace zenko::platform
