#pragma once
// The editor works on the drawing tables of the job file under their short names.

#include "jobs/drawing_tables.h"

namespace zenko::drawing {

using jobs::DrawingValues;
using jobs::kMaxLines;
using jobs::kMaxPoints;
using jobs::LineRecord;
using jobs::LinesTable;
using jobs::PointRecord;
using jobs::PointsTable;
using jobs::READLINES;
using jobs::READPOINTS;
using jobs::readDrawing;
using jobs::WRITEDRAWING;

}  // namespace zenko::drawing
