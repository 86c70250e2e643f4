#pragma once
// The drawing surface with text, built as a module of its own: zenko-cli loads it only when a
// script opens the editor, so commands that draw nothing never load the GUI libraries.

#include <memory>
#include <string>

#include "platform/canvas.h"

namespace zenko::platform {

struct CanvasModule {
  std::unique_ptr<Canvas> (*make)(int widthTwips, int heightTwips);
  // Saves a surface the module made as PNG; empty when saved, otherwise why not.
  std::string (*savePng)(Canvas& canvas, const std::string& file);
};

inline constexpr const char* kCanvasModuleFile = "zenko-canvas.so";
inline constexpr const char* kCanvasModuleEntry = "zenko_canvas_module";

}  // namespace zenko::platform
