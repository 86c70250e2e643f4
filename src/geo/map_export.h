#pragma once
// The drawing on the map: the live points (number, height) and the lines the DXF export writes
// (with their colours), in WGS84 longitude and latitude, as KML and as GeoJSON.

#include <string>
#include <vector>

#include "geo/crs.h"
#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "text/result.h"

namespace zenko::geo {

struct MapPoint {
  int number = 0;
  double lon = 0, lat = 0;
  bool hasHeight = false;
  double height = 0;
};

struct MapLine {
  int start = 0, end = 0;
  int colour = 0;  // red + 256 green + 65536 blue
  double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
};

struct MapDrawing {
  std::vector<MapPoint> points;
  std::vector<MapLine> lines;
  int outsideArea = 0;  // points far outside the source system's area of use
};

// `t` goes from the job's system to longitude, latitude. Heights are the drawing's own.
Result<MapDrawing> mapDrawing(const jobs::DrawingValues& v, const Transformation& t);

std::string kmlText(const MapDrawing& m, const std::string& title);
std::string geojsonText(const MapDrawing& m);

enum class MapFormat { Kml, GeoJson };

struct MapExportResult {
  std::string path;
  int points = 0, lines = 0;
  std::string warning;  // empty, or the area-of-use warning
};

std::string mapPath(const jobs::JobRef& job, MapFormat f);  // NAME.KML, NAME.GEOJSON

// Reads the job's drawing and writes the file atomically; `crs` is the job's system.
Result<MapExportResult> exportMap(const jobs::JobRef& job, MapFormat f,
                                  const std::string& crs = kGreekGrid);

inline constexpr const char* kMsgLocal =
    "ΤΟ ΣΥΣΤΗΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΕΙΝΑΙ ΤΟΠΙΚΟ: ΔΕΝ ΜΠΑΙΝΕΙ ΣΕ ΧΑΡΤΗ. ΔΕΝ ΠΑΡΗΧΘΗ ΑΡΧΕΙΟ";

}  // namespace zenko::geo
