#pragma once
// What the editor builds from a drawing as read (its fingerprint, its numbers, the index of
// what lies where), kept with the shared tables so that each state is worked out once.

#include <cstdint>

#include "drawing/spatial_index.h"
#include "jobs/drawing_tables.h"

namespace zenko::drawing {

std::uint64_t fingerprintOf(const jobs::Drawing& d);
const jobs::DrawingValues& valuesOf(const jobs::Drawing& d);
const SpatialIndex& indexOf(const jobs::Drawing& d);

}  // namespace zenko::drawing
