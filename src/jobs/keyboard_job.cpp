#include "jobs/keyboard_job.h"

#include "jobs/job_file.h"
#include "text/number.h"

namespace zenko::jobs {

VisibleData keyboardVisibility() {
  VisibleData v;
  for (int i = 0; i <= 5; ++i) v.options[i] = true;
  v.labels[0] = v.texts[0] = true;
  return v;
}

Field coordText(double v) { return Field::text(text::formatSigned(v)); }

Status storeKeyboardJob(const JobRef& job, const std::vector<Field>& general,
                        const std::vector<CoordRecord>& points) {
  if (points.size() > static_cast<size_t>(kMaxWorkPoints)) return Error{msgJobTooLarge(job)};
  // Sections 2, 3 and 4 stand one after the other: one rewrite from <<2 to >>4.
  std::vector<Field> middle = general;
  middle.push_back(Field::text(endMarker(Section::General)));
  middle.push_back(Field::text(startMarker(Section::Visible)));
  auto visible = visibleFields(keyboardVisibility());
  middle.insert(middle.end(), visible.begin(), visible.end());
  middle.push_back(Field::text(endMarker(Section::Visible)));
  middle.push_back(Field::text(startMarker(Section::PointCoords)));
  for (const auto& r : points) middle.insert(middle.end(), r.begin(), r.end());
  std::string encoded;
  auto st = appendFields(encoded, middle);
  if (!st) return st;
  auto img = JobFileImage::load(job);
  if (!img) return img.error();
  return img->rewrite(Section::General, Section::PointCoords, encoded, false);
}

}  // namespace zenko::jobs
