/*
 * Finds the installed face for a screen's font name from a fixed table, matching names without
 * regard to case and falling back to Liberation Sans, then sets its size and weight; the surface
 * variant replaces the point size with whole pixels from twips.
 */
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/canvas.h"

namespace zenko::ui {

QFont fontFor(const platform::Font& f) {
  static const std::map<std::string, QString> kFaces = {
      {"Courier New", "Liberation Mono"},
      {"Times New Roman", "Liberation Serif"},
      {"Arial", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},  // nearer Tahoma's widths, for which the screens were laid out
      {"MS Sans Serif", "Liberation Sans"},
  };
  QString face = "Liberation Sans";
  // Swaps the name for the table key it equals, ignoring case, so "COURIER NEW" finds its face and
  // fixed pitch.
  std::string named = f.name;
  // The editor names its fonts in capitals ("COURIER NEW").
  for (const auto& [n, q] : kFaces)
    if (QString::fromStdString(n).compare(QString::fromStdString(f.name), Qt::CaseInsensitive) == 0)
      named = n;
  if (auto it = kFaces.find(named); it != kFaces.end()) face = it->second;
  QFont font(face);
  if (named == "Courier New") {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  // A size of zero or less takes 9.75 points.
  font.setPointSizeF(f.size > 0 ? f.size : 9.75);
  font.setBold(f.bold);
  return font;
}

QFont surfaceFontFor(const platform::Font& f) {
  QFont font = fontFor(f);
  // Sets whole pixels, rounded, with at least one pixel.
  font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(f.size * 20 / platform::kTwipsPerPixel))));
  return font;
}

}  // namespace zenko::ui
