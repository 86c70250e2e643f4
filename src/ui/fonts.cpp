#include "ui/fonts.h"

#include <map>
#include <string>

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
  font.setPointSizeF(f.size > 0 ? f.size : 9.75);
  font.setBold(f.bold);
  return font;
}

}  // namespace zenko::ui
