/*
 * Reads and writes the points and lines sections of a job file. Each loader checks the section's
 * count field against the capacity and the section's length, then fills 1-based records. A missing
 * job file is not an error: it produces empty tables whose record 1 carries a "NO" marker, which
 * missing() detects. WRITEDRAWING lays both sections out again as text and rewrites that stretch
 * of the job file.
 */
#include "drawing/drawing_tables.h"

#include <cmath>

#include "jobs/job_file.h"
#include "text/files.h"
#include "text/number.h"
#include <optional>

namespace zenko::drawing {
namespace {

using jobs::JobFileImage;
using jobs::Section;

// The message names the section by its start marker and appends the reason given.
Error damaged(const jobs::JobRef& job, Section s, const char* what) {
  return Error{jobs::msgJobDamaged(job, "Η ΕΝΟΤΗΤΑ \"" + jobs::startMarker(s) + "\" " + what)};
}

// The count field of a table: a whole number from 0 up to the capacity.
Result<int> tableCount(const jobs::JobRef& job, Section s, const std::vector<Field>& body,
                       int capacity, size_t width) {
  // body[0] is the count, and each record takes width fields after it. With width 9 and 3 points,
  // body must have exactly 28 fields. A negative or fractional count is damage, while a count
  // above capacity is reported as too large.
  if (body.empty()) return damaged(job, s, "ΔΕΝ ΕΧΕΙ ΠΛΗΘΟΣ");
  double n = body[0].num();
  if (n < 0 || n != std::floor(n)) return damaged(job, s, "ΕΧΕΙ ΛΑΘΟΣ ΠΛΗΘΟΣ");
  if (n > capacity) return Error{jobs::msgJobTooLarge(job)};
  int count = static_cast<int>(n);
  if (body.size() != 1 + width * static_cast<size_t>(count))
    return damaged(job, s, "ΔΕΝ ΣΥΜΦΩΝΕΙ ΜΕ ΤΟ ΠΛΗΘΟΣ ΤΩΝ ΕΓΓΡΑΦΩΝ ΤΗΣ");
  return count;
}

Status loadPoints(const jobs::JobRef& job, const JobFileImage& img, PointsTable& t) {
  // auto drops the reference, so body is a local vector, and moving fields out of it leaves the
  // image unchanged.
  auto body = img.body(Section::Points);
  auto n = tableCount(job, Section::Points, body, kMaxPoints, 9);
  if (!n) return n.error();
  t = PointsTable();
  t.N = *n;
  t.rec.resize(static_cast<size_t>(t.N) + 1);
  // The stored position before each record is passed over: numbers are positions.
  for (int k = 1; k <= t.N; ++k) {
    // Record k starts at 1 + 9(k-1) with its stored number, which the +1 skips. For k = 2, the
    // record spans fields 10 to 18 and the eight values come from 11 to 18.
    auto* f = &body[1 + 9 * static_cast<size_t>(k - 1) + 1];
    auto& r = t.rec[static_cast<size_t>(k)];
    r.X = std::move(f[0]);
    r.Y = std::move(f[1]);
    r.Z = std::move(f[2]);
    r.reserved4 = std::move(f[3]);
    r.STATUS = std::move(f[4]);
    r.LABELPOS = std::move(f[5]);
    r.reserved7 = std::move(f[6]);
    r.reserved8 = std::move(f[7]);
  }
  return {};
}

Status loadLines(const jobs::JobRef& job, const JobFileImage& img, LinesTable& t) {
  auto body = img.body(Section::Lines);
  auto m = tableCount(job, Section::Lines, body, kMaxLines, 7);
  if (!m) return m.error();
  t = LinesTable();
  t.M = *m;
  t.rec.resize(static_cast<size_t>(t.M) + 1);
  for (int k = 1; k <= t.M; ++k) {
    // A line record is its number plus six fields, so record k's values start at 1 + 7(k-1) + 1.
    auto* f = &body[1 + 7 * static_cast<size_t>(k - 1) + 1];
    auto& r = t.rec[static_cast<size_t>(k)];
    r.START = std::move(f[0]);
    r.END = std::move(f[1]);
    r.COLOUR = std::move(f[2]);
    r.STATUS = std::move(f[3]);
    r.reserved5 = std::move(f[4]);
    r.reserved6 = std::move(f[5]);
  }
  return {};
}

}  // namespace

PointRecord& PointsTable::append() {
  ++N;
  // rec keeps index 0 unused, so it must hold N + 1 entries. A slot left over from earlier is
  // reset to a default record.
  if (rec.size() <= static_cast<size_t>(N)) rec.resize(static_cast<size_t>(N) + 1);
  rec[static_cast<size_t>(N)] = PointRecord();
  return rec[static_cast<size_t>(N)];
}

// The "NO" marker lives in record 1 while N stays 0, which is how an absent file differs from an
// empty table.
bool PointsTable::missing() const { return rec.size() > 1 && rec[1].reserved8.isText("NO"); }

LineRecord& LinesTable::append() {
  ++M;
  if (rec.size() <= static_cast<size_t>(M)) rec.resize(static_cast<size_t>(M) + 1);
  rec[static_cast<size_t>(M)] = LineRecord();
  return rec[static_cast<size_t>(M)];
}

bool LinesTable::missing() const { return rec.size() > 1 && rec[1].reserved6.isText("NO"); }

namespace {

// The tables' loaders tolerate a job file that does not exist: that is the "NO" signal.
Result<std::optional<JobFileImage>> loadIfPresent(const jobs::JobRef& job) {
  // The name is checked before its path is looked at, as every job file load does.
  if (auto st = jobs::checkJobName(job.name); !st) return st.error();
  // A file that does not exist yields an empty optional rather than an error.
  if (!text::fileExists(job.path())) return std::optional<JobFileImage>();
  auto img = JobFileImage::load(job);
  if (!img) return img.error();
  return std::optional<JobFileImage>(std::move(*img));
}

void signalMissing(PointsTable& p) {
  p = PointsTable();
  p.rec.resize(2);
  p.rec[1].reserved8 = Field::text("NO");
}

void signalMissing(LinesTable& l) {
  l = LinesTable();
  l.rec.resize(2);
  l.rec[1].reserved6 = Field::text("NO");
}

}  // namespace

// Each loader parses its own table only: a command reads the points and the lines apart.
Result<PointsTable> READPOINTS(const jobs::JobRef& job) {
  PointsTable t;
  auto img = loadIfPresent(job);
  if (!img) return img.error();
  if (!img->has_value()) {
    signalMissing(t);
    return t;
  }
  auto st = loadPoints(job, **img, t);
  if (!st) return st.error();
  return t;
}

Result<LinesTable> READLINES(const jobs::JobRef& job) {
  LinesTable t;
  auto img = loadIfPresent(job);
  if (!img) return img.error();
  if (!img->has_value()) {
    signalMissing(t);
    return t;
  }
  auto st = loadLines(job, **img, t);
  if (!st) return st.error();
  return t;
}

// This overload reads the file once and fills both tables from that single image.
Status readDrawing(const jobs::JobRef& job, PointsTable& points, LinesTable& lines) {
  auto img = loadIfPresent(job);
  if (!img) return img.error();
  if (!img->has_value()) {
    signalMissing(points);
    signalMissing(lines);
    return {};
  }
  return readDrawing(job, **img, points, lines);
}

Status readDrawing(const jobs::JobRef& job, const JobFileImage& img, PointsTable& points,
                   LinesTable& lines) {
  // Points are filled before lines are read, so if the lines fail, the points table has already
  // been replaced.
  auto st = loadPoints(job, img, points);
  if (!st) return st;
  return loadLines(job, img, lines);
}

Status WRITEDRAWING(const jobs::JobRef& job, const PointsTable& points, const LinesTable& lines) {
  // The capacity check comes before anything is written.
  if (points.N > kMaxPoints || lines.M > kMaxLines) return Error{jobs::msgJobTooLarge(job)};
  std::string middle;
  middle.reserve(static_cast<size_t>(points.N) * 90 + static_cast<size_t>(lines.M) * 40 + 64);
  auto put = [&](const Field& f) { return jobs::appendField(middle, f); };
  auto putCount = [&](int n) { middle += std::to_string(n) + "\r\n"; };
  putCount(points.N);
  for (int k = 1; k <= points.N; ++k) {
    const auto& r = points[k];
    // Each record is preceded by its number k, which is the position the loaders skip.
    putCount(k);
    for (const Field* f : {&r.X, &r.Y, &r.Z, &r.reserved4, &r.STATUS, &r.LABELPOS, &r.reserved7,
                           &r.reserved8}) {
      auto st = put(*f);
      if (!st) return st;
    }
  }
  // The points end marker and the lines start marker go between the two tables, so middle holds
  // both sections in one piece of text.
  auto st = jobs::appendFields(middle, {Field::text(jobs::endMarker(Section::Points)),
                                        Field::text(jobs::startMarker(Section::Lines))});
  if (!st) return st;
  putCount(lines.M);
  for (int k = 1; k <= lines.M; ++k) {
    const auto& r = lines[k];
    putCount(k);
    for (const Field* f : {&r.START, &r.END, &r.COLOUR, &r.STATUS, &r.reserved5, &r.reserved6}) {
      st = put(*f);
      if (!st) return st;
    }
  }
  // The job file is read again at write time, and only the stretch from the points section to the
  // lines section is handed to rewrite.
  auto img = JobFileImage::load(job);
  if (!img) return img.error();
  return img->rewrite(Section::Points, Section::Lines, middle, true);
}

}  // namespace zenko::drawing
