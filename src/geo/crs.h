#pragma once
// Coordinate systems through PROJ: one context and one transformation for a whole command,
// with the axis order PROJ defines for the codes (EPSG:4326 is latitude, longitude) unless our
// own file needs longitude, latitude (KML, GeoJSON).

#include <array>
#include <memory>
#include <string>

#include "jobs/import_txt.h"
#include "text/result.h"

namespace zenko::geo {

inline constexpr const char* kGreekGrid = "EPSG:2100";  // ΕΓΣΑ87 / TM87
inline constexpr const char* kWgs84 = "EPSG:4326";

enum class AxisOrder { AsDefined, LonLat };

class Transformation {
 public:
  // Refused with a Greek message: a code PROJ does not know, no transformation between them.
  static Result<Transformation> create(const std::string& from, const std::string& to,
                                       AxisOrder order = AxisOrder::AsDefined);
  Transformation(Transformation&&) noexcept;
  Transformation& operator=(Transformation&&) noexcept;
  ~Transformation();

  // One position; z passes through where neither system has heights. Refused: a latitude
  // outside -90 to 90 in a geographic source, a position PROJ cannot transform.
  Result<std::array<double, 3>> apply(double a, double b, double z) const;

  // Whether the source position lies within the areas of use of both systems (widened by
  // half a degree): outside them the result is warned about, not refused.
  bool withinArea(double a, double b) const;

  // apply() and withinArea() at once, the faster way when the target is WGS84 in longitude,
  // latitude order (the map files).
  Result<std::array<double, 3>> apply(double a, double b, double z, bool& inside) const;

 private:
  struct Impl;
  explicit Transformation(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

std::string msgOutsideArea(int count, const std::string& crs);

inline constexpr const char* kMsgNoGeoid =
    "ΤΟ ΟΡΘΟΜΕΤΡΙΚΟ ΥΨΟΜΕΤΡΟ (EGM2008) ΔΕΝ ΜΕΤΑΤΡΕΠΕΤΑΙ: ΤΟ PROJ ΔΕΝ ΕΧΕΙ ΤΟ ΑΡΧΕΙΟ ΤΟΥ "
    "ΓΕΩΕΙΔΟΥΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";

// Whether PROJ relates EGM2008 heights to WGS84 ellipsoidal ones through the geoid's grid,
// not only by keeping the number (what it does when the grid is missing).
bool egm2008Available();

// The system of a WGS84 list whose header names its height: ellipsoidal heights are of
// EPSG:4979, orthometric ones of EPSG:4326+3855 (refused without the geoid). Any other system
// given, or heights not named, stays as given.
Result<std::string> withHeights(const std::string& crs, jobs::HeightKind kind);

// A list's coordinates of the system `crs` (EPSG:4326: latitude, longitude, or as its header
// names the columns) into ΕΓΣΑ87 work points; each position outside the areas of use adds one
// to `outside`, which must outlive the import.
jobs::TransformFor importTransform(const std::string& crs, int& outside);

}  // namespace zenko::geo
