#pragma once
// A job whose points count as typed in: what the join and the text import leave behind.

#include <vector>

#include "jobs/field.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::jobs {

// The work points a job can hold: what the section reader takes back.
inline constexpr int kMaxWorkPoints = kMaxCoordRecords;

// What the general data screen shows for coordinates by keyboard: options 0 to 5 and the
// point count.
VisibleData keyboardVisibility();

// A coordinate as the work-point section keeps it: the sign-reserving text.
Field coordText(double v);

// The general data (as the fields of its section), the keyboard visibility and the work points,
// in one rewrite: the job changes whole or not at all.
Status storeKeyboardJob(const JobRef& job, const std::vector<Field>& general,
                        const std::vector<CoordRecord>& points);

}  // namespace zenko::jobs
