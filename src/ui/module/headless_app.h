#pragma once
// The GUI application a module loaded by zenko-cli needs for text and devices: made once, on
// the headless platform unless one is named, its notes kept off the program's output.

namespace zenko::ui {

void ensureHeadlessApplication();

}  // namespace zenko::ui
