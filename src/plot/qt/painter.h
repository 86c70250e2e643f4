#pragma once
// One drawing of a sheet onto a QPainter; the PDF, the printer and the preview are devices.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "plot/backend.h"
#include "plot/sheet.h"

namespace zenko::plot {

// The painter's units must be millimetres from the paper's top left corner.
void paintSheet(QPainter& painter, const SheetDrawing& sheet);

// `progress`, when given, hears the part written so far, from 0 to 1.
bool writePdf(const Plan& plan, std::string& bytes, std::string& why,
              const std::function<void(double)>& progress = {});
std::string printPlan(const Plan& plan);
QImage previewImage(const Plan& plan, int k, int w, int h);

// From this many points and lines the desktop program follows the PDF's progress, and shows it
// when writing promises to take longer than kProgressAfterMs.
inline constexpr size_t kProgressFrom = 2000;
inline constexpr int kProgressAfterMs = 300;

// The devices as the screen and zenko-cli reach them.
const PlotBackend& qtBackend();

}  // namespace zenko::plot
