#include "drawing/shared_tables.h"

#include <memory>
#include <optional>

#include "drawing/undo.h"

namespace zenko::drawing {

namespace {

struct Extras {
  std::optional<std::uint64_t> fingerprint;
  std::unique_ptr<jobs::DrawingValues> values;
  std::unique_ptr<SpatialIndex> index;
};

// Only this file puts anything in the tables' slot, and always this.
Extras& extrasOf(const jobs::Drawing& d) {
  if (!d.derived) d.derived = std::make_shared<Extras>();
  return *static_cast<Extras*>(d.derived.get());
}

}  // namespace

std::uint64_t fingerprintOf(const jobs::Drawing& d) {
  auto& x = extrasOf(d);
  if (!x.fingerprint) x.fingerprint = drawingFingerprint(d.points, d.lines);
  return *x.fingerprint;
}

const jobs::DrawingValues& valuesOf(const jobs::Drawing& d) {
  auto& x = extrasOf(d);
  if (!x.values)
    x.values = std::make_unique<jobs::DrawingValues>(jobs::DrawingValues::of(d.points, d.lines));
  return *x.values;
}

const SpatialIndex& indexOf(const jobs::Drawing& d) {
  auto& x = extrasOf(d);
  if (!x.index) x.index = std::make_unique<SpatialIndex>(valuesOf(d));
  return *x.index;
}

}  // namespace zenko::drawing
