#pragma once
// What a screen test reads of the desktop: a control by name, the active screen, the focus and
// the screens shown.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace zenko::testing {

inline platform::Control& controlOf(platform::Desktop& d, const std::string& screen,
                                    const std::string& name) {
  platform::Control* c = d.screen(screen).control(name);
  if (!c) throw std::runtime_error("no control " + screen + "." + name);
  return *c;
}

inline std::string activeName(const platform::Desktop& d) {
  return d.active() ? d.active()->name() : "-";
}

inline std::string focusName(const platform::Desktop& d) {
  auto* c = d.focus();
  return c ? c->owner().name() + "." + c->fullName() : "-";
}

inline std::vector<std::string> shownScreenNames(const platform::Desktop& d) {
  std::vector<std::string> names;
  for (auto* f : d.shownScreens()) names.push_back(f->name());
  return names;
}

}  // namespace zenko::testing
