#pragma once
// What the editor builds from a drawing as read (its fingerprint, its numbers, the index of
// what lies where), kept with the shared tables so that each state is worked out once.

#include <cstdint>
#include <vector>

#include "drawing/spatial_index.h"
#include "jobs/drawing_tables.h"

namespace zenko::drawing {

std::uint64_t fingerprintOf(const jobs::Drawing& d);
const jobs::DrawingValues& valuesOf(const jobs::Drawing& d);
const SpatialIndex& indexOf(const jobs::Drawing& d);
// Each point's label place as the redraw stores it (1 to 8, a number field of just that digit);
// 0 for a field that holds anything else. Numbered from 1.
const std::vector<unsigned char>& labelPlacesOf(const jobs::Drawing& d);

}  // namespace zenko::drawing
