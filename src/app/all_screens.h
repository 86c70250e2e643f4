#pragma once

#include "platform/desktop.h"

namespace zenko::app {

// Every screen of the program, by the name the screens use to show each other.
void registerAllScreens(platform::Desktop& desktop);

}  // namespace zenko::app
