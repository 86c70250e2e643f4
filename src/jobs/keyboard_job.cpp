/*
 * Stores sections 2, 3 and 4 of a job whose coordinates are typed in: the given general data, a
 * fixed visibility setting, and the coordinate records flattened into one field list, all in one
 * atomic rewrite.
 */
#include "jobs/keyboard_job.h"

#include "jobs/job_file.h"
#include "text/number.h"

namespace zenko::jobs {

VisibleData keyboardVisibility() {
  VisibleData v;
  // Options 0 to 5 all shown.
  for (int i = 0; i <= 5; ++i) v.options[i] = true;
  v.labels[0] = v.texts[0] = true;
  return v;
}

Field coordText(double v) { return Field::text(text::formatSigned(v)); }

Status storeKeyboardJob(const JobRef& job, const std::vector<Field>& general,
                        const std::vector<CoordRecord>& points) {
  // Checked before anything is built, so an oversized list writes nothing.
  if (points.size() > static_cast<size_t>(kMaxWorkPoints)) return Error{msgJobTooLarge(job)};
  // Sections 2, 3 and 4 stand one after the other: one rewrite from <<2 to >>4.
  std::vector<Field> coords;
  coords.reserve(points.size() * 3);
  // Each record's fields go in order, so a record's X, Y and Z stay together.
  for (const auto& r : points) coords.insert(coords.end(), r.begin(), r.end());
  return rewriteSections(job, Section::General,
                         {general, visibleFields(keyboardVisibility()), coords});
}

}  // namespace zenko::jobs
