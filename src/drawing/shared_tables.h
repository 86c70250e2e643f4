#pragma once
// What the editor builds from a drawing as read (its fingerprint, its numbers, the index of
// what lies where), kept with the shared tables so that each state is worked out once.

#include <cstdint>
#include <utility>
#include <vector>

#include "drawing/spatial_index.h"
#include "drawing/view.h"
#include "jobs/drawing_tables.h"

namespace zenko::drawing {

std::uint64_t fingerprintOf(const jobs::Drawing& d);
const jobs::DrawingValues& valuesOf(const jobs::Drawing& d);
const SpatialIndex& indexOf(const jobs::Drawing& d);
// EXTENTS of the drawing's numbers, worked out once for each state.
const Window& extentsOf(const jobs::Drawing& d);
// Null until indexOf builds it or a command's carries it over.
const SpatialIndex* builtIndexOf(const jobs::Drawing& d);
// Each point's label place as the redraw stores it (1 to 8, a number field of just that digit);
// 0 for a field that holds anything else. Numbered from 1.
const std::vector<unsigned char>& labelPlacesOf(const jobs::Drawing& d);

// `d`'s numbers as the command that made its tables worked them out: each must be what its
// field reads as. Only for tables no numbers were worked out for yet.
void giveValues(const jobs::Drawing& d, jobs::DrawingValues values);

// `to` is what a command made of `from`: its numbers are worked out from `from`'s wherever
// the two share records, and its index from `from`'s where few records differ; each only if
// `from`'s was worked out and `to`'s was not.
void carryOver(const jobs::Drawing& from, const jobs::Drawing& to);

// `to` holds `from`'s tables with only the label places of `moved` set to the codes given (as
// Field::number of each): what was worked out for `from` is taken over with those put right.
void carryOverLabelPlaces(const jobs::Drawing& from, const jobs::Drawing& to,
                          const std::vector<std::pair<int, unsigned char>>& moved);

}  // namespace zenko::drawing
