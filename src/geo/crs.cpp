/*
 * Wraps PROJ so that one Transformation, built once by create(), converts many positions from a
 * source system to a target system and judges whether each position lies inside the areas of use
 * of both systems. create() gives each Transformation a PROJ context of its own and keeps the
 * following in Impl, all freed by Impl's destructor: the main operation, a second operation from
 * the source to WGS84 longitude, latitude used only for the area check, the index of the source's
 * latitude axis, and the known areas. apply() transforms, withinArea() checks through the second
 * operation, and the four-argument apply() skips that second transformation when the result
 * already is WGS84 longitude, latitude. The free functions choose the height-bearing WGS84 code
 * for a list and build the import's per-point callback.
 */
#include "geo/crs.h"

#include <proj.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace zenko::geo {

// Owns every PROJ object of one Transformation; all of them were created in ctx.
struct Transformation::Impl {
  PJ_CONTEXT* ctx = nullptr;
  PJ* op = nullptr;      // source to target
  PJ* toArea = nullptr;  // source to longitude, latitude, for the area of use
  int latAxis = -1;      // the source axis that is a latitude, when the source is geographic
  // The areas of use of the source and of the target, in degrees.
  struct Area {
    double west = -180, south = -90, east = 180, north = 90;
  };
  // Up to two entries, source then target, and only those whose bounds PROJ reports.
  std::vector<Area> areas;
  bool lonLatWgs84 = false;  // the result is WGS84 longitude, latitude: the area is seen on it

  // True only when the position lies in every kept area widened by kMargin degrees; with no areas
  // it is true. Example: an area with west 19 and east 30 accepts longitude 18.6 (not below 18.5)
  // and rejects 18.4.
  bool inAreas(double lon, double lat) const {
    constexpr double kMargin = 0.5;
    for (const auto& a : areas) {
      // One area missed is enough to answer false, whatever the others hold.
      if (lat < a.south - kMargin || lat > a.north + kMargin) return false;
      // An area across the 180th meridian has its west edge east of its east edge.
      const bool inLon = a.west <= a.east ? lon >= a.west - kMargin && lon <= a.east + kMargin
                                          : lon >= a.west - kMargin || lon <= a.east + kMargin;
      // Example of the crossing case: west 170, east -170 accepts 179 (at least 169.5) and -179
      // (at most -169.5), and rejects 0.
      if (!inLon) return false;
    }
    return true;
  }

  // The operations go before the context they were created in; any pointer left null by a failed
  // create() is skipped.
  ~Impl() {
    if (toArea) proj_destroy(toArea);
    if (op) proj_destroy(op);
    if (ctx) proj_context_destroy(ctx);
  }
};

namespace {

// The horizontal part of a compound system (a geographic one with heights of a geoid).
PJ* horizontalOf(PJ_CONTEXT* ctx, PJ* crs) {
  // Sub-system 0 of a compound is its horizontal part; any other system is cloned, so the caller
  // always owns and destroys what it gets.
  if (proj_get_type(crs) == PJ_TYPE_COMPOUND_CRS) return proj_crs_get_sub_crs(ctx, crs, 0);
  return proj_clone(ctx, crs);
}

// Index of the axis pointing north or south in a geographic horizontal system, or -1 for a
// projected system or when PROJ cannot answer; the last such axis wins if there are several.
int latitudeAxis(PJ_CONTEXT* ctx, PJ* crs) {
  PJ* h = horizontalOf(ctx, crs);
  if (!h) return -1;
  int found = -1;
  auto type = proj_get_type(h);
  if (type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS) {
    if (PJ* cs = proj_crs_get_coordinate_system(ctx, h)) {
      int n = proj_cs_get_axis_count(ctx, cs);
      for (int i = 0; i < n; ++i) {
        const char* dir = nullptr;
        // Only the direction is asked for; a failed query or a missing direction leaves found as
        // it was.
        if (proj_cs_get_axis_info(ctx, cs, i, nullptr, nullptr, &dir, nullptr, nullptr, nullptr,
                                  nullptr) &&
            dir && (std::string(dir) == "north" || std::string(dir) == "south"))
          found = i;
      }
      proj_destroy(cs);
    }
  }
  // The coordinate system was destroyed inside the branch; the horizontal clone is destroyed here
  // on every path.
  proj_destroy(h);
  return found;
}

// The refusal for a code that proj_create could not parse, naming the code as given.
std::string msgUnknown(const std::string& code) {
  return "ΤΟ ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ \"" + code + "\" ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ ΣΤΗ ΒΑΣΗ ΤΟΥ PROJ";
}

}  // namespace

Transformation::Transformation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Transformation::Transformation(Transformation&&) noexcept = default;
Transformation& Transformation::operator=(Transformation&&) noexcept = default;
Transformation::~Transformation() = default;

// Refusals come back as Error values; on each early return impl's destructor frees the context and
// any PJ already kept in it.
Result<Transformation> Transformation::create(const std::string& from, const std::string& to,
                                              AxisOrder order) {
  auto impl = std::make_unique<Impl>();
  impl->ctx = proj_context_create();
  if (!impl->ctx) return Error{"ΤΟ PROJ ΔΕΝ ΞΕΚΙΝΗΣΕ"};
  // PROJ's own log is silenced; failures reach the caller only as the Greek messages below.
  proj_log_level(impl->ctx, PJ_LOG_NONE);
  PJ* src = proj_create(impl->ctx, from.c_str());
  if (!src) return Error{msgUnknown(from)};
  PJ* dst = proj_create(impl->ctx, to.c_str());
  if (!dst) {
    proj_destroy(src);
    return Error{msgUnknown(to)};
  }
  // op may be null here; it is checked only after src and dst have served for the axis, the areas
  // and the WGS84 comparison.
  PJ* op = proj_create_crs_to_crs_from_pj(impl->ctx, src, dst, nullptr, nullptr);
  PJ* area = proj_create(impl->ctx, kWgs84);
  // Without a WGS84 object there is no toArea, and withinArea() then counts every position as
  // inside.
  PJ* toArea = area ? proj_create_crs_to_crs_from_pj(impl->ctx, src, area, nullptr, nullptr) : nullptr;
  // Taken from the source as PROJ defines its axes, before any normalisation.
  impl->latAxis = latitudeAxis(impl->ctx, src);
  // Normalised, a geographic source takes longitude first.
  if (order == AxisOrder::LonLat && impl->latAxis >= 0) impl->latAxis = 1;
  // A position must lie where both systems are meant for: a WGS84 list going into ΕΓΣΑ87 is
  // checked against Greece, not against the world.
  for (PJ* crs : {src, dst}) {
    Impl::Area a;
    // A west bound at or below -1000 is taken as an unknown area and is not kept.
    if (proj_get_area_of_use(impl->ctx, crs, &a.west, &a.south, &a.east, &a.north, nullptr) &&
        a.west > -1000)
      impl->areas.push_back(a);
  }
  // Only here do apply()'s results already read as longitude, latitude, so the four-argument
  // apply() can test them directly.
  impl->lonLatWgs84 = order == AxisOrder::LonLat && area &&
                      proj_is_equivalent_to(dst, area, PJ_COMP_EQUIVALENT);
  // The systems are freed before op is checked, so both refusals below return nothing unfreed but
  // toArea.
  proj_destroy(src);
  proj_destroy(dst);
  if (area) proj_destroy(area);
  if (!op) {
    if (toArea) proj_destroy(toArea);
    return Error{"ΔΕΝ ΥΠΑΡΧΕΙ ΜΕΤΑΣΧΗΜΑΤΙΣΜΟΣ ΑΠΟ " + from + " ΣΕ " + to};
  }
  if (order == AxisOrder::LonLat) {
    // Normalisation returns a new operation that takes and gives longitude, or easting, first; the
    // old one is destroyed straight away.
    PJ* n = proj_normalize_for_visualization(impl->ctx, op);
    proj_destroy(op);
    op = n;
    if (!op) {
      if (toArea) proj_destroy(toArea);
      return Error{"ΔΕΝ ΥΠΑΡΧΕΙ ΜΕΤΑΣΧΗΜΑΤΙΣΜΟΣ ΑΠΟ " + from + " ΣΕ " + to};
    }
  }
  impl->op = op;
  if (toArea) {
    // toArea is normalised in either order, so it takes the source longitude first and gives
    // longitude, latitude; withinArea() swaps its input when the source is latitude first.
    impl->toArea = proj_normalize_for_visualization(impl->ctx, toArea);
    proj_destroy(toArea);
  }
  return Transformation(std::move(impl));
}

// Example: with EPSG:4326 as defined, latAxis is 0, so a = 91 is refused before PROJ is called.
Result<std::array<double, 3>> Transformation::apply(double a, double b, double z) const {
  if (impl_->latAxis >= 0) {
    double lat = impl_->latAxis == 0 ? a : b;
    // Written as a negation so that NaN is refused as well as values beyond 90.
    if (!(std::fabs(lat) <= 90))
      return Error{"ΤΟ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΠΟ -90 ΕΩΣ 90 ΜΟΙΡΕΣ"};
  }
  PJ_COORD c = proj_coord(a, b, z, 0);
  // The error number stays on op between calls, so it is reset before each transformation.
  proj_errno_reset(impl_->op);
  PJ_COORD r = proj_trans(impl_->op, PJ_FWD, c);
  // Non-finite x or y counts as failure even when PROJ sets no error number.
  if (proj_errno(impl_->op) != 0 || !std::isfinite(r.v[0]) || !std::isfinite(r.v[1]) ||
      r.v[0] == HUGE_VAL)
    return Error{"ΟΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΔΕΝ ΜΕΤΑΣΧΗΜΑΤΙΖΟΝΤΑΙ"};
  // The third value is z as PROJ returns it; unchanged where neither system has heights.
  return std::array<double, 3>{r.v[0], r.v[1], r.v[2]};
}

Result<std::array<double, 3>> Transformation::apply(double a, double b, double z,
                                                    bool& inside) const {
  // A refused position returns before inside is set, so the caller's value stays as it was.
  auto r = apply(a, b, z);
  if (!r) return r;
  // A second transformation per point only where the result does not show where it is.
  inside = impl_->lonLatWgs84 ? impl_->areas.empty() || impl_->inAreas((*r)[0], (*r)[1])
                              : withinArea(a, b);
  return r;
}

// Without areas or without the WGS84 operation nothing can be checked, and the position counts as
// inside.
bool Transformation::withinArea(double a, double b) const {
  if (impl_->areas.empty() || !impl_->toArea) return true;
  // The area is looked up in longitude, latitude order.
  if (impl_->latAxis == 0) std::swap(a, b);
  PJ_COORD r = proj_trans(impl_->toArea, PJ_FWD, proj_coord(a, b, 0, 0));
  // A position that cannot reach WGS84 counts as outside.
  if (!std::isfinite(r.v[0]) || !std::isfinite(r.v[1]) || r.v[0] == HUGE_VAL) return false;
  return impl_->inAreas(r.v[0], r.v[1]);
}

// Builds a context of its own, asks PROJ for every operation from WGS84 with EGM2008 heights to
// WGS84 3D, and drops those whose grid is missing; true only when one remains that is neither
// ballpark nor impossible to instantiate.
bool egm2008Available() {
  PJ_CONTEXT* ctx = proj_context_create();
  if (!ctx) return false;
  proj_log_level(ctx, PJ_LOG_NONE);
  bool found = false;
  PJ* src = proj_create(ctx, "EPSG:4326+3855");
  PJ* dst = proj_create(ctx, "EPSG:4979");
  PJ_OPERATION_FACTORY_CONTEXT* f = proj_create_operation_factory_context(ctx, nullptr);
  if (src && dst && f) {
    proj_operation_factory_context_set_grid_availability_use(
        ctx, f, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    if (PJ_OBJ_LIST* ops = proj_create_operations(ctx, src, dst, f)) {
      // The search stops at the first operation that qualifies.
      for (int i = 0, n = proj_list_get_count(ops); i < n && !found; ++i) {
        PJ* op = proj_list_get(ctx, ops, i);
        found = op && !proj_coordoperation_has_ballpark_transformation(ctx, op) &&
                proj_coordoperation_is_instantiable(ctx, op);
        if (op) proj_destroy(op);
      }
      proj_list_destroy(ops);
    }
  }
  // Each object is freed only if its creation succeeded; the context goes last.
  if (f) proj_operation_factory_context_destroy(f);
  if (src) proj_destroy(src);
  if (dst) proj_destroy(dst);
  proj_context_destroy(ctx);
  return found;
}

// Unnamed heights return the code unchanged without starting PROJ.
Result<std::string> withHeights(const std::string& crs, jobs::HeightKind kind) {
  if (kind == jobs::HeightKind::Unnamed) return crs;
  PJ_CONTEXT* ctx = proj_context_create();
  if (!ctx) return Error{"ΤΟ PROJ ΔΕΝ ΞΕΚΙΝΗΣΕ"};
  proj_log_level(ctx, PJ_LOG_NONE);
  PJ* given = proj_create(ctx, crs.c_str());
  PJ* wgs = proj_create(ctx, kWgs84);
  // Equivalence rather than string equality, so any definition PROJ finds equivalent to EPSG:4326
  // gets the height code too.
  const bool isWgs84 = given && wgs && proj_is_equivalent_to(given, wgs, PJ_COMP_EQUIVALENT);
  if (given) proj_destroy(given);
  if (wgs) proj_destroy(wgs);
  proj_context_destroy(ctx);
  // Any other system keeps its own code whatever heights the header names.
  if (!isWgs84) return crs;
  if (kind == jobs::HeightKind::Ellipsoidal) return std::string("EPSG:4979");
  // Orthometric heights are refused unless the geoid grid can be used.
  if (!egm2008Available()) return Error{kMsgNoGeoid};
  return std::string("EPSG:4326+3855");
}

// Returns a factory: for each list it builds the source code from the header's height kind and a
// Transformation into kGreekGrid, held in a shared_ptr so the callback it returns can be copied
// freely.
jobs::TransformFor importTransform(const std::string& crs, int& outside) {
  return [crs, &outside](const jobs::ListColumns& columns) -> Result<jobs::CoordTransform> {
    auto from = withHeights(crs, columns.height);
    if (!from) return from.error();
    auto made = Transformation::create(*from, kGreekGrid);
    if (!made) return made.error();
    auto t = std::make_shared<Transformation>(std::move(*made));
    // outside is captured by reference; the caller must keep it alive as long as the callback.
    return jobs::CoordTransform([t, &outside](double a, double b, double z) {
      // A position out of area is counted and still transformed: two PROJ transformations per
      // point.
      if (!t->withinArea(a, b)) ++outside;
      return t->apply(a, b, z);
    });
  };
}

// The warning built from the count of positions outside the area of use and the system's code.
std::string msgOutsideArea(int count, const std::string& crs) {
  return "ΠΡΟΣΟΧΗ: " + std::to_string(count) +
         " ΣΗΜΕΙΑ ΒΡΙΣΚΟΝΤΑΙ ΠΟΛΥ ΕΞΩ ΑΠΟ ΤΗΝ ΠΕΡΙΟΧΗ ΧΡΗΣΗΣ ΤΟΥ ΣΥΣΤΗΜΑΤΟΣ " + crs +
         " (ΙΣΩΣ ΕΙΝΑΙ ΣΕ ΤΟΠΙΚΟ ΣΥΣΤΗΜΑ)";
}

}  // namespace zenko::geo
