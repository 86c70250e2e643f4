#include "geo/crs.h"

#include <proj.h>

#include <cmath>
#include <utility>

namespace zenko::geo {

struct Transformation::Impl {
  PJ_CONTEXT* ctx = nullptr;
  PJ* op = nullptr;      // source to target
  PJ* toArea = nullptr;  // source to longitude, latitude, for the area of use
  int latAxis = -1;      // the source axis that is a latitude, when the source is geographic
  double west = -180, south = -90, east = 180, north = 90;
  bool hasArea = false;

  ~Impl() {
    if (toArea) proj_destroy(toArea);
    if (op) proj_destroy(op);
    if (ctx) proj_context_destroy(ctx);
  }
};

namespace {

// The horizontal part of a compound system (a geographic one with heights of a geoid).
PJ* horizontalOf(PJ_CONTEXT* ctx, PJ* crs) {
  if (proj_get_type(crs) == PJ_TYPE_COMPOUND_CRS) return proj_crs_get_sub_crs(ctx, crs, 0);
  return proj_clone(ctx, crs);
}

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
        if (proj_cs_get_axis_info(ctx, cs, i, nullptr, nullptr, &dir, nullptr, nullptr, nullptr,
                                  nullptr) &&
            dir && (std::string(dir) == "north" || std::string(dir) == "south"))
          found = i;
      }
      proj_destroy(cs);
    }
  }
  proj_destroy(h);
  return found;
}

std::string msgUnknown(const std::string& code) {
  return "ΤΟ ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ \"" + code + "\" ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ ΣΤΗ ΒΑΣΗ ΤΟΥ PROJ";
}

}  // namespace

Transformation::Transformation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Transformation::Transformation(Transformation&&) noexcept = default;
Transformation& Transformation::operator=(Transformation&&) noexcept = default;
Transformation::~Transformation() = default;

Result<Transformation> Transformation::create(const std::string& from, const std::string& to,
                                              AxisOrder order) {
  auto impl = std::make_unique<Impl>();
  impl->ctx = proj_context_create();
  if (!impl->ctx) return Error{"ΤΟ PROJ ΔΕΝ ΞΕΚΙΝΗΣΕ"};
  proj_log_level(impl->ctx, PJ_LOG_NONE);
  PJ* src = proj_create(impl->ctx, from.c_str());
  if (!src) return Error{msgUnknown(from)};
  PJ* dst = proj_create(impl->ctx, to.c_str());
  if (!dst) {
    proj_destroy(src);
    return Error{msgUnknown(to)};
  }
  PJ* op = proj_create_crs_to_crs_from_pj(impl->ctx, src, dst, nullptr, nullptr);
  PJ* area = proj_create(impl->ctx, kWgs84);
  PJ* toArea = area ? proj_create_crs_to_crs_from_pj(impl->ctx, src, area, nullptr, nullptr) : nullptr;
  impl->latAxis = latitudeAxis(impl->ctx, src);
  // Normalised, a geographic source takes longitude first.
  if (order == AxisOrder::LonLat && impl->latAxis >= 0) impl->latAxis = 1;
  const char* name = nullptr;
  impl->hasArea = proj_get_area_of_use(impl->ctx, src, &impl->west, &impl->south, &impl->east,
                                       &impl->north, &name) &&
                  impl->west > -1000;
  proj_destroy(src);
  proj_destroy(dst);
  if (area) proj_destroy(area);
  if (!op) {
    if (toArea) proj_destroy(toArea);
    return Error{"ΔΕΝ ΥΠΑΡΧΕΙ ΜΕΤΑΣΧΗΜΑΤΙΣΜΟΣ ΑΠΟ " + from + " ΣΕ " + to};
  }
  if (order == AxisOrder::LonLat) {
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
    impl->toArea = proj_normalize_for_visualization(impl->ctx, toArea);
    proj_destroy(toArea);
  }
  return Transformation(std::move(impl));
}

Result<std::array<double, 3>> Transformation::apply(double a, double b, double z) const {
  if (impl_->latAxis >= 0) {
    double lat = impl_->latAxis == 0 ? a : b;
    if (!(std::fabs(lat) <= 90))
      return Error{"ΤΟ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΠΟ -90 ΕΩΣ 90 ΜΟΙΡΕΣ"};
  }
  PJ_COORD c = proj_coord(a, b, z, 0);
  proj_errno_reset(impl_->op);
  PJ_COORD r = proj_trans(impl_->op, PJ_FWD, c);
  if (proj_errno(impl_->op) != 0 || !std::isfinite(r.v[0]) || !std::isfinite(r.v[1]) ||
      r.v[0] == HUGE_VAL)
    return Error{"ΟΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΔΕΝ ΜΕΤΑΣΧΗΜΑΤΙΖΟΝΤΑΙ"};
  return std::array<double, 3>{r.v[0], r.v[1], r.v[2]};
}

bool Transformation::withinArea(double a, double b) const {
  if (!impl_->hasArea || !impl_->toArea) return true;
  // The area is looked up in longitude, latitude order.
  if (impl_->latAxis == 0) std::swap(a, b);
  PJ_COORD r = proj_trans(impl_->toArea, PJ_FWD, proj_coord(a, b, 0, 0));
  if (!std::isfinite(r.v[0]) || !std::isfinite(r.v[1]) || r.v[0] == HUGE_VAL) return false;
  constexpr double kMargin = 0.5;
  return r.v[0] >= impl_->west - kMargin && r.v[0] <= impl_->east + kMargin &&
         r.v[1] >= impl_->south - kMargin && r.v[1] <= impl_->north + kMargin;
}

std::string msgOutsideArea(int count, const std::string& crs) {
  return "ΠΡΟΣΟΧΗ: " + std::to_string(count) +
         " ΣΗΜΕΙΑ ΒΡΙΣΚΟΝΤΑΙ ΠΟΛΥ ΕΞΩ ΑΠΟ ΤΗΝ ΠΕΡΙΟΧΗ ΧΡΗΣΗΣ ΤΟΥ ΣΥΣΤΗΜΑΤΟΣ " + crs +
         " (ΙΣΩΣ ΕΙΝΑΙ ΣΕ ΤΟΠΙΚΟ ΣΥΣΤΗΜΑ)";
}

}  // namespace zenko::geo
