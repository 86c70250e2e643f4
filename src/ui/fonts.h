#pragma once
// The installed face for a font the screens name (metric-compatible where one exists).

#include <QFont>

#include "platform/control.h"

namespace zenko::ui {

QFont fontFor(const platform::Font& f);
// The same on the editor's surface: points at 20 twips each, whole pixels.
QFont surfaceFontFor(const platform::Font& f);

}  // namespace zenko::ui
