/*
 * Keeps, for each state of a drawing, what the editor works out from it: its fingerprint, its
 * numbers, its spatial index, its extents and its label places. They live in an Extras object hung
 * on the drawing's `derived` slot. Each getter fills its entry on first call and returns the
 * stored one afterwards. The index and the extents are built from valuesOf, so asking for either
 * also works out the numbers. carryOver and carryOverLabelPlaces seed a new state's entries from
 * an older state's, so that a command's result is not worked out again from scratch.
 */
#include "drawing/shared_tables.h"

#include <memory>
#include <optional>

#include "drawing/undo.h"

namespace zenko::drawing {

namespace {

struct Extras {
  std::optional<std::uint64_t> fingerprint;
  std::shared_ptr<const jobs::DrawingValues> values;
  std::shared_ptr<const SpatialIndex> index;
  std::optional<std::vector<unsigned char>> labelPlaces;
  std::optional<Window> extents;
};

// Only this file puts anything in the tables' slot, and always this.
Extras& extrasOf(const jobs::Drawing& d) {
  // `derived` is assigned through a const drawing, so the slot is created on first use by
  // whichever getter comes first.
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
    x.values =
        std::make_shared<const jobs::DrawingValues>(jobs::DrawingValues::of(d.points, d.lines));
  return *x.values;
}

void giveValues(const jobs::Drawing& d, jobs::DrawingValues values) {
  auto& x = extrasOf(d);
  // Values already present win: a state whose numbers were worked out keeps them and ignores the
  // ones given.
  if (!x.values) x.values = std::make_shared<const jobs::DrawingValues>(std::move(values));
}

const SpatialIndex& indexOf(const jobs::Drawing& d) {
  auto& x = extrasOf(d);
  // The first call here also works out and stores the numbers, since the index is built from them.
  if (!x.index) x.index = std::make_shared<const SpatialIndex>(valuesOf(d));
  return *x.index;
}

const Window& extentsOf(const jobs::Drawing& d) {
  auto& x = extrasOf(d);
  if (!x.extents) x.extents = EXTENTS(valuesOf(d));
  return *x.extents;
}

const SpatialIndex* builtIndexOf(const jobs::Drawing& d) {
  return extrasOf(d).index.get();
}

const std::vector<unsigned char>& labelPlacesOf(const jobs::Drawing& d) {
  auto& x = extrasOf(d);
  if (!x.labelPlaces) {
    // Index 0 is unused, so places[k] is point k's code. For example a number field reading "3"
    // gives 3, while "03", "3.0" or "9" give 0.
    std::vector<unsigned char> places(static_cast<size_t>(d.points.N) + 1, 0);
    for (int k = 1; k <= d.points.N; ++k) {
      const jobs::Field& f = d.points[k].LABELPOS;
      const std::string& raw = f.raw();
      if (f.isNumber() && raw.size() == 1 && raw[0] >= '1' && raw[0] <= '8')
        places[static_cast<size_t>(k)] = static_cast<unsigned char>(raw[0] - '0');
    }
    x.labelPlaces = std::move(places);
  }
  return *x.labelPlaces;
}

void carryOver(const jobs::Drawing& from, const jobs::Drawing& to) {
  const Extras& a = extrasOf(from);
  Extras& b = extrasOf(to);
  // Nothing happens unless `from`'s numbers exist and `to`'s do not; `to`'s numbers are then
  // derived from `from`'s records and numbers.
  if (!a.values || b.values) return;
  b.values = std::make_shared<const jobs::DrawingValues>(
      jobs::DrawingValues::of(to.points, to.lines, from.points, from.lines, *a.values));
  // carriedOver may return null, leaving `to` without an index, so that indexOf builds a fresh one
  // when it is next asked.
  if (a.index && !b.index) b.index = SpatialIndex::carriedOver(a.index, *a.values, *b.values);
}

void carryOverLabelPlaces(const jobs::Drawing& from, const jobs::Drawing& to,
                          const std::vector<std::pair<int, unsigned char>>& moved) {
  Extras& a = extrasOf(from);
  Extras& b = extrasOf(to);
  // The label places are in neither the fingerprint, the index nor the extents.
  b.fingerprint = a.fingerprint;
  b.index = a.index;
  b.extents = a.extents;
  if (a.values) {
    // The numbers are copied before the codes are set, so `from`'s shared numbers stay as they
    // were.
    auto values = std::make_shared<jobs::DrawingValues>(*a.values);
    for (auto [k, code] : moved) values->points[static_cast<size_t>(k)].LABELPOS = code;
    b.values = std::move(values);
  }
  if (a.labelPlaces) {
    b.labelPlaces = a.labelPlaces;
    // Each moved k is used as an index directly, so it must be a point number from 1 to N.
    for (auto [k, code] : moved) (*b.labelPlaces)[static_cast<size_t>(k)] = code;
  }
}

}  // namespace zenko::drawing
