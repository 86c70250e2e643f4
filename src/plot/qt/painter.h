#pragma once
// One drawing of a sheet onto a QPainter; the PDF, the printer and the preview are devices.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <string>

#include "plot/backend.h"
#include "plot/sheet.h"

namespace zenko::plot {

// The painter's units must be millimetres from the paper's top left corner.
void paintSheet(QPainter& painter, const SheetDrawing& sheet);

bool writePdf(const Plan& plan, std::string& bytes, std::string& why);
std::string printPlan(const Plan& plan);
QImage previewImage(const Plan& plan, int k, int w, int h);

// The devices as the screen and zenko-cli reach them.
const PlotBackend& qtBackend();

}  // namespace zenko::plot
