#pragma once
// A DXF drawing read through dxflib: the points it carries (POINT, the insertion points of
// INSERT, the vertices of LINE, POLYLINE and LWPOLYLINE), the segments between them, its texts
// and how many of these each layer holds. Entities inside block definitions are not the drawing.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace zenko::dxf {

struct DxfVertex {
  double x = 0, y = 0, z = 0;
  int layer = 0;  // index into DxfContent::layers
};

// A segment of a LINE or a polyline, between two vertices (indices into DxfContent::vertices).
struct DxfSegment {
  size_t a = 0, b = 0;
};

struct DxfText {
  double x = 0, y = 0;
  std::string text;  // UTF-8, formatting codes removed
  int layer = 0;
};

struct DxfLayer {
  std::string name;  // UTF-8
  int entities = 0;  // entities of the kinds taken: points, inserts, lines, polylines, texts
};

struct DxfContent {
  std::vector<DxfLayer> layers;  // in the order first met
  std::vector<DxfVertex> vertices;
  std::vector<DxfSegment> segments;
  std::vector<DxfText> texts;
};

// A file larger than this is not a drawing of a survey: refused before it is read.
inline constexpr size_t kMaxDxfBytes = 256u << 20;

// Reads the bytes of a DXF file. Refused with a Greek message: a binary DXF, a file that is
// not DXF (no section found).
Result<DxfContent> readDxf(std::string_view bytes);

// The path FILE stands for: a path as given when it names a file, otherwise a bare name in the
// text folder (".DXF" or ".dxf" added when it has no extension). Empty when not found.
std::string findDxfFile(const std::string& root, const std::string& file);

}  // namespace zenko::dxf
