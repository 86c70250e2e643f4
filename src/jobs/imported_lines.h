#pragma once
// Lines a job brought in with its points (a DXF's lines), kept beside the job file as NAME.LNS
// so that every solve puts them back into the drawing it rebuilds. Each line keeps the
// coordinates of its two ends: a line whose ends no longer match the job's points (the points
// were imported again or retyped) is not put back.

#include <vector>

#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "text/result.h"

namespace zenko::jobs {

struct ImportedLine {
  int start = 0, end = 0;  // work point numbers
  double xs = 0, ys = 0, xe = 0, ye = 0;
};

std::string importedLinesPath(const JobRef& job);

// Writes the list atomically; an empty list removes the file.
Status writeImportedLines(const JobRef& job, const std::vector<ImportedLine>& lines);
// No file gives no lines; a damaged file is an error.
Result<std::vector<ImportedLine>> readImportedLines(const JobRef& job);

// The drawing lines (black, live) of the imported lines whose ends are points of the table at
// the coordinates kept, to 1 mm.
LinesTable importedDrawingLines(const std::vector<ImportedLine>& lines, const PointsTable& points);

}  // namespace zenko::jobs
