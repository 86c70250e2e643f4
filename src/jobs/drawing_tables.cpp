#include "jobs/drawing_tables.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <type_traits>

#include "jobs/job_file.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::jobs {
namespace {

Error damaged(const JobRef& job, Section s, const char* what) {
  return Error{msgJobDamaged(job, "Η ΕΝΟΤΗΤΑ \"" + startMarker(s) + "\" " + what)};
}

// The count field of a table: a whole number from 0 up to the capacity, read from `in`.
Result<int> tableCount(const JobRef& job, Section s, JobFileImage::Reader& in, size_t bodySize,
                       int capacity, size_t width) {
  if (bodySize == 0) return damaged(job, s, "ΔΕΝ ΕΧΕΙ ΠΛΗΘΟΣ");
  double n = in.nextNumber();
  if (n < 0 || n != std::floor(n)) return damaged(job, s, "ΕΧΕΙ ΛΑΘΟΣ ΠΛΗΘΟΣ");
  if (n > capacity) return Error{msgJobTooLarge(job)};
  int count = static_cast<int>(n);
  if (bodySize != 1 + width * static_cast<size_t>(count))
    return damaged(job, s, "ΔΕΝ ΣΥΜΦΩΝΕΙ ΜΕ ΤΟ ΠΛΗΘΟΣ ΤΩΝ ΕΓΓΡΑΦΩΝ ΤΗΣ");
  return count;
}

// The records are parsed straight from the file's bytes, with no body of fields between.
// A table's reader placed after its count, and the count.
struct TableReader {
  JobFileImage::Reader in;
  int count = 0;
};

Result<TableReader> openTable(const JobRef& job, const JobFileImage& img, Section s) {
  const bool points = s == Section::Points;
  TableReader t{img.reader(s), 0};
  auto n =
      tableCount(job, s, t.in, img.bodySize(s), points ? kMaxPoints : kMaxLines, points ? 9 : 7);
  if (!n) return n.error();
  t.count = *n;
  return t;
}

Status loadPoints(const JobRef& job, const JobFileImage& img, PointsTable& t) {
  auto table = openTable(job, img, Section::Points);
  if (!table) return table.error();
  auto& in = table->in;
  t = PointsTable();
  t.N = table->count;
  t.rec.reserve(static_cast<size_t>(t.N) + 1);
  for (int k = 1; k <= t.N; ++k) {
    in.skip();  // the stored position before each record: numbers are positions
    auto& r = t.rec.emplace_back();
    r.X = in.next();
    r.Y = in.next();
    r.Z = in.next();
    r.reserved4 = in.next();
    r.STATUS = in.next();
    r.LABELPOS = in.next();
    r.reserved7 = in.next();
    r.reserved8 = in.next();
  }
  return {};
}

Status loadLines(const JobRef& job, const JobFileImage& img, LinesTable& t) {
  auto table = openTable(job, img, Section::Lines);
  if (!table) return table.error();
  auto& in = table->in;
  t = LinesTable();
  t.M = table->count;
  t.rec.reserve(static_cast<size_t>(t.M) + 1);
  for (int k = 1; k <= t.M; ++k) {
    in.skip();
    auto& r = t.rec.emplace_back();
    r.START = in.next();
    r.END = in.next();
    r.COLOUR = in.next();
    r.STATUS = in.next();
    r.reserved5 = in.next();
    r.reserved6 = in.next();
  }
  return {};
}

}  // namespace

PointRecord& PointsTable::append() {
  ++N;
  if (rec.size() <= static_cast<size_t>(N)) rec.resize(static_cast<size_t>(N) + 1);
  rec[static_cast<size_t>(N)] = PointRecord();
  return rec[static_cast<size_t>(N)];
}

bool PointsTable::missing() const {
  return rec.size() > 1 && rec[1].reserved8.isText("NO");
}

LineRecord& LinesTable::append() {
  ++M;
  if (rec.size() <= static_cast<size_t>(M)) rec.resize(static_cast<size_t>(M) + 1);
  rec[static_cast<size_t>(M)] = LineRecord();
  return rec[static_cast<size_t>(M)];
}

bool LinesTable::missing() const {
  return rec.size() > 1 && rec[1].reserved6.isText("NO");
}

namespace {

// The tables' loaders tolerate a job file that does not exist: that is the "NO" signal.
Result<std::optional<JobFileImage>> loadIfPresent(const JobRef& job) {
  // The name is checked before its path is looked at, as every job file load does.
  if (auto st = jobs::checkJobName(job.name); !st) return st.error();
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

namespace {

using text::FileState;
using text::fileState;

// One drawing is kept: the editor works on one job at a time.
struct KeptDrawing {
  std::string path;
  FileState state;
  std::shared_ptr<const Drawing> drawing;
};
std::mutex gKeptMutex;
KeptDrawing gKept;

std::shared_ptr<const Drawing> keptFor(const std::string& path, const FileState& state) {
  std::lock_guard lock(gKeptMutex);
  if (gKept.drawing && gKept.path == path && gKept.state == state) return gKept.drawing;
  return nullptr;
}

void keep(const std::string& path, const FileState& state, std::shared_ptr<const Drawing> d) {
  std::lock_guard lock(gKeptMutex);
  gKept = {path, state, std::move(d)};
}

}  // namespace

Result<std::shared_ptr<const Drawing>> sharedDrawing(const JobRef& job) {
  if (auto st = jobs::checkJobName(job.name); !st) return st.error();
  const std::string path = job.path();
  // Taken before the file is read: a change while reading leaves a state that never matches.
  auto state = fileState(path);
  if (state)
    if (auto d = keptFor(path, *state)) return d;
  auto d = std::make_shared<Drawing>();
  auto img = loadIfPresent(job);
  if (!img) return img.error();
  if (!img->has_value()) {
    signalMissing(d->points);
    signalMissing(d->lines);
    return std::shared_ptr<const Drawing>(std::move(d));
  }
  if (auto st = readDrawing(job, **img, d->points, d->lines); !st) return st.error();
  if (state) keep(path, *state, d);
  return std::shared_ptr<const Drawing>(std::move(d));
}

namespace {

// The drawing kept for the job file as it stands, if any.
std::shared_ptr<const Drawing> keptNow(const JobRef& job) {
  if (!jobs::checkJobName(job.name)) return nullptr;
  auto state = fileState(job.path());
  return state ? keptFor(job.path(), *state) : nullptr;
}

// Each loader parses its own table only: a command reads the points and the lines apart.
template <class Table>
Result<Table> readTable(const JobRef& job,
                        Status (*load)(const JobRef&, const JobFileImage&, Table&)) {
  Table t;
  auto img = loadIfPresent(job);
  if (!img) return img.error();
  if (!img->has_value()) {
    signalMissing(t);
    return t;
  }
  auto st = load(job, **img, t);
  if (!st) return st.error();
  return t;
}

}  // namespace

Result<PointsTable> READPOINTS(const JobRef& job) {
  if (auto d = keptNow(job)) return d->points;
  return readTable<PointsTable>(job, loadPoints);
}

Result<LinesTable> READLINES(const JobRef& job) {
  if (auto d = keptNow(job)) return d->lines;
  return readTable<LinesTable>(job, loadLines);
}

Status readDrawing(const JobRef& job, PointsTable& points, LinesTable& lines) {
  auto d = sharedDrawing(job);
  if (!d) return d.error();
  points = (*d)->points;
  lines = (*d)->lines;
  return {};
}

Status readDrawing(const JobRef& job, const JobFileImage& img, PointsTable& points,
                   LinesTable& lines) {
  auto st = loadPoints(job, img, points);
  if (!st) return st;
  return loadLines(job, img, lines);
}

namespace {

PointValues valuesOfRecord(const PointRecord& r) {
  return {r.X.num(), r.Y.num(), r.Z.num(), r.STATUS.num(), r.LABELPOS.num(), r.Z.isText("OXI")};
}
LineValues valuesOfRecord(const LineRecord& r) {
  return {r.START.num(), r.END.num(), r.COLOUR.num(), r.STATUS.num()};
}

// Records 1 to n of t; with a table it may share blocks with and that one's values, the
// records of a shared block are copied from those values.
template <class Values, class Table>
std::vector<Values> valuesOfTable(const Table& t, int n, const Table* before, int nBefore,
                                  const std::vector<Values>* was) {
  constexpr int B = static_cast<int>(decltype(t.rec)::kBlock);
  std::vector<Values> v(static_cast<size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) {
    if (before && t.rec.sharesBlockFrom(before->rec, static_cast<size_t>(k),
                                        static_cast<size_t>(std::min(n, nBefore)))) {
      std::copy_n(was->begin() + k, B, v.begin() + k);
      k += B - 1;
      continue;
    }
    v[static_cast<size_t>(k)] = valuesOfRecord(t[k]);
  }
  return v;
}

}  // namespace

DrawingValues DrawingValues::of(const PointsTable& points, const LinesTable& lines) {
  DrawingValues v;
  v.points = valuesOfTable<PointValues, PointsTable>(points, points.N, nullptr, 0, nullptr);
  v.lines = valuesOfTable<LineValues, LinesTable>(lines, lines.M, nullptr, 0, nullptr);
  v.missing = points.missing();
  return v;
}

DrawingValues DrawingValues::of(const PointsTable& points, const LinesTable& lines,
                                const PointsTable& before, const LinesTable& linesBefore,
                                const DrawingValues& was) {
  // Values that do not match the tables they are said to be of cannot be taken over.
  if (was.N() != before.N || was.M() != linesBefore.M) return of(points, lines);
  DrawingValues v;
  v.points = valuesOfTable(points, points.N, &before, before.N, &was.points);
  v.lines = valuesOfTable(lines, lines.M, &linesBefore, linesBefore.M, &was.lines);
  v.missing = points.missing();
  return v;
}

Status readDrawingValues(const JobRef& job, const JobFileImage& img, DrawingValues& v) {
  auto p = openTable(job, img, Section::Points);
  if (!p) return p.error();
  v = DrawingValues();
  v.points.reserve(static_cast<size_t>(p->count) + 1);
  for (int k = 1; k <= p->count; ++k) {
    p->in.skip();
    auto& r = v.points.emplace_back();
    r.X = p->in.nextNumber();
    r.Y = p->in.nextNumber();
    Field z = p->in.next();
    r.Z = z.num();
    r.noHeight = z.isText("OXI");
    p->in.skip();
    r.STATUS = p->in.nextNumber();
    r.LABELPOS = p->in.nextNumber();
    p->in.skip();
    if (k == 1)
      v.missing = p->in.next().isText("NO");
    else
      p->in.skip();
  }
  auto l = openTable(job, img, Section::Lines);
  if (!l) return l.error();
  v.lines.reserve(static_cast<size_t>(l->count) + 1);
  for (int k = 1; k <= l->count; ++k) {
    l->in.skip();
    auto& r = v.lines.emplace_back();
    r.START = l->in.nextNumber();
    r.END = l->in.nextNumber();
    r.COLOUR = l->in.nextNumber();
    r.STATUS = l->in.nextNumber();
    l->in.skip();
    l->in.skip();
  }
  return {};
}

namespace {

Status appendRecord(std::string& out, int k, const PointRecord& r) {
  out += std::to_string(k) + "\r\n";
  for (const Field* f :
       {&r.X, &r.Y, &r.Z, &r.reserved4, &r.STATUS, &r.LABELPOS, &r.reserved7, &r.reserved8})
    if (auto st = appendField(out, *f); !st) return st;
  return {};
}

Status appendRecord(std::string& out, int k, const LineRecord& r) {
  out += std::to_string(k) + "\r\n";
  for (const Field* f : {&r.START, &r.END, &r.COLOUR, &r.STATUS, &r.reserved5, &r.reserved6})
    if (auto st = appendField(out, *f); !st) return st;
  return {};
}

// Records 1 to n as the file's lines: a whole block's lines are kept with the block while it
// stays as it is, so a store encodes only the blocks a command changed.
template <class Table>
Status appendTable(std::string& out, const Table& t, int n) {
  using Record = std::remove_cvref_t<decltype(t[1])>;
  constexpr int B = static_cast<int>(decltype(t.rec)::kBlock);
  out += std::to_string(n) + "\r\n";
  auto textOf = [&t](int b) {
    const int first = b == 0 ? 1 : b * B;
    return t.rec.blockText(static_cast<size_t>(b), [first](const Record* r, size_t count) {
      std::optional<std::string> s(std::in_place);
      for (size_t i = 0; i < count; ++i)
        if (!appendRecord(*s, first + static_cast<int>(i), r[i]))
          return std::optional<std::string>();
      return s;
    });
  };
  makeMissingBlocks(
      static_cast<size_t>((n + 1) / B), [&](size_t b) { return t.rec.blockTextKept(b); },
      [&](size_t b) { (void)textOf(static_cast<int>(b)); });
  int k = 1;
  for (int b = 0; (b + 1) * B - 1 <= n; ++b, k = b * B) {
    const int first = k;
    auto text = textOf(b);
    if (text) {
      out += *text;
      continue;
    }
    for (int j = first; j < (b + 1) * B; ++j)  // for the message of the record that cannot be
      if (auto st = appendRecord(out, j, t[j]); !st) return st;
  }
  for (; k <= n; ++k)
    if (auto st = appendRecord(out, k, t[k]); !st) return st;
  return {};
}

}  // namespace

Status WRITEDRAWING(const JobRef& job, const PointsTable& points, const LinesTable& lines) {
  if (points.N > kMaxPoints || lines.M > kMaxLines) return Error{msgJobTooLarge(job)};
  std::string middle;
  middle.reserve(static_cast<size_t>(points.N) * 90 + static_cast<size_t>(lines.M) * 40 + 64);
  if (auto st = appendTable(middle, points, points.N); !st) return st;
  if (auto st = jobs::appendFields(middle, {Field::text(jobs::endMarker(Section::Points)),
                                            Field::text(startMarker(Section::Lines))});
      !st)
    return st;
  if (auto st = appendTable(middle, lines, lines.M); !st) return st;
  auto img = JobFileImage::loadForRewrite(job);
  if (!img) return img.error();
  if (auto st = img->rewrite(Section::Points, Section::Lines, middle, true); !st) return st;
  // The next reading of this state is a copy, not a parse.
  if (auto state = fileState(job.path()))
    keep(job.path(), *state,
         std::make_shared<const Drawing>(Drawing{points, lines, true, nullptr}));
  return {};
}

}  // namespace zenko::jobs
