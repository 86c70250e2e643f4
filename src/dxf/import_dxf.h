#pragma once
// A DXF's points as a job of coordinates: the vertices of the chosen layers (coincident ones,
// within 1 mm, as one point) in the order first met, names from texts near them, and, when
// asked, the lines between them. Stored as the text import stores a job, the names in NAME.PTS
// and the lines in NAME.LNS, which the solve puts back into the drawing.

#include <string>
#include <vector>

#include "dxf/dxf_reader.h"
#include "jobs/folders.h"
#include "jobs/imported_lines.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::dxf {

struct DxfImportChoices {
  std::vector<std::string> layers;  // empty: every layer
  bool lines = false;
  double nameDistance = 1.0;  // metres from a point to the text that names it; 0: no names
};

struct DxfPoint {
  double x = 0, y = 0, z = 0;
  std::string name;
};

struct DxfJob {
  std::vector<DxfPoint> points;  // point k is element k-1
  std::vector<std::pair<int, int>> lines;  // point numbers, each pair once
  bool heights = false;  // some point has a height other than 0
};

inline constexpr double kCoincident = 0.001;

// Refused with a Greek message: a layer not in the file, no points on the chosen layers, more
// points than a job holds, a coordinate out of range, a name the job's point list cannot hold.
Result<DxfJob> mapDxf(const DxfContent& content, const DxfImportChoices& choices);

// Sections 2 to 4 in one rewrite (a job of coordinates by keyboard, the count in field 0), then
// NAME.PTS and NAME.LNS (removed when there are no lines).
Status storeDxfJob(const jobs::JobRef& job, const DxfJob& m);

// Reads FILE (a path, or a name in the text folder) and stores its points: the whole import.
Result<DxfJob> importDxf(const jobs::JobRef& job, const std::string& file,
                         const DxfImportChoices& choices);

// Reads a DXF file as found by findDxfFile, with the messages of the import.
Result<DxfContent> readDxfFile(const std::string& root, const std::string& file);

// "N ΣΗΜΕΙA ΒΡΕΘΗΚΑΝ ΣΤΟ ΑΡΧΕΙΟ ..." as the text import says it, and the lines kept.
std::string dxfImportMessage(const DxfJob& m);

// Layer names separated by commas, blanks around them dropped.
std::vector<std::string> splitLayers(const std::string& list);

}  // namespace zenko::dxf
