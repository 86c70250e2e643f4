/*
 * Works out what changed between two states of a drawing's points and lines tables, applies such a
 * step back or forward, and keeps the editor's undo and redo list. The records of the two states
 * are compared one by one, and blocks that both tables share are skipped. If a point that both
 * states hold moved, or a line that both hold changed its ends, the step keeps both states' whole
 * tables instead of the changed records. The diffDrawing overloads add the fingerprints of both
 * states. History checks these fingerprints: follow() must see the state before a command, then
 * record() adds the step, and undone() or redone() move the done_ mark along the deque.
 */
#include "drawing/history.h"

#include <algorithm>

#include "drawing/shared_tables.h"
#include "drawing/undo.h"

namespace zenko::drawing {

namespace {

// Two fields match only when both their kind and their raw value are equal.
bool same(const jobs::Field& a, const jobs::Field& b) {
  return a.kind() == b.kind() && a.raw() == b.raw();
}

// Every field but the label place, by kind and text as the fingerprint sees them.
bool same(const PointRecord& a, const PointRecord& b) {
  return same(a.X, b.X) && same(a.Y, b.Y) && same(a.Z, b.Z) && same(a.reserved4, b.reserved4) &&
         same(a.STATUS, b.STATUS) && same(a.reserved7, b.reserved7) &&
         same(a.reserved8, b.reserved8);
}

// Every line field takes part, label place or not, so any change of a line's colour or status
// counts.
bool same(const LineRecord& a, const LineRecord& b) {
  return same(a.START, b.START) && same(a.END, b.END) && same(a.COLOUR, b.COLOUR) &&
         same(a.STATUS, b.STATUS) && same(a.reserved5, b.reserved5) &&
         same(a.reserved6, b.reserved6);
}

// The numbers of the records that differ.
template <class Table>
std::vector<int> changedRecords(const Table& t0, int n0, const Table& t1, int n1) {
  // The records container's block size, used to jump over a whole shared block at once.
  constexpr int kBlock = static_cast<int>(decltype(t0.rec)::kBlock);
  std::vector<int> changed;
  // The loop runs to the larger count, so records only one table holds are reported. With n0 = 3
  // and n1 = 5, records 4 and 5 fail k <= n0 and count as changed.
  for (int k = 1; k <= std::max(n0, n1); ++k) {
    // A block both tables share holds the same records: a command changed none of them.
    if (t0.rec.sharesBlockFrom(t1.rec, static_cast<size_t>(k),
                               static_cast<size_t>(std::min(n0, n1)))) {
      // With the loop's own ++k, k moves on by kBlock in all.
      k += kBlock - 1;
      continue;
    }
    if (!(k <= n0 && k <= n1 && same(t0[k], t1[k]))) changed.push_back(k);
  }
  return changed;
}

// A record beyond a state's count leaves that side's optional empty, which apply() reads as
// nothing to write.
template <class Change, class Table>
std::vector<Change> changesOf(const std::vector<int>& changed, const Table& t0, int n0,
                              const Table& t1, int n1) {
  std::vector<Change> out;
  out.reserve(changed.size());
  for (int k : changed) {
    Change& c = out.emplace_back();
    c.k = k;
    if (k <= n0) c.before = t0[k];
    if (k <= n1) c.after = t1[k];
  }
  return out;
}

// Records are numbered from 1, so n records need n + 1 slots.
template <class Records>
void resize(Records& rec, int& count, int n) {
  count = n;
  rec.resize(static_cast<std::size_t>(n) + 1);
}

// Whole tables are assigned as they are. Otherwise the counts are set first, so every changed
// index exists before it is written, and records beyond the new count are gone.
void apply(const HistoryStep& s, bool back, PointsTable& points, LinesTable& lines) {
  if (s.whole) {
    points = back ? s.whole->points0 : s.whole->points1;
    lines = back ? s.whole->lines0 : s.whole->lines1;
    return;
  }
  resize(points.rec, points.N, back ? s.N0 : s.N1);
  resize(lines.rec, lines.M, back ? s.M0 : s.M1);
  for (const PointChange& c : s.points)
    if (const auto& r = back ? c.before : c.after) points[c.k] = *r;
  for (const LineChange& c : s.lines)
    if (const auto& r = back ? c.before : c.after) lines[c.k] = *r;
}

}  // namespace

namespace {

std::optional<HistoryStep> changes(const PointsTable& p0, const LinesTable& l0,
                                   const PointsTable& p1, const LinesTable& l1) {
  HistoryStep s;
  s.N0 = p0.N;
  s.N1 = p1.N;
  s.M0 = l0.M;
  s.M1 = l1.M;
  const std::vector<int> points = changedRecords(p0, p0.N, p1, p1.N);
  const std::vector<int> lines = changedRecords(l0, l0.M, l1, l1.M);
  // Point records whose label place alone differs compare equal, so a redraw's new label places
  // make no step.
  if (s.N0 == s.N1 && s.M0 == s.M1 && points.empty() && lines.empty()) return std::nullopt;
  s.changed = points.size() + lines.size();
  // Only records both states hold can set moves or rejoins; appended or dropped records never do.
  for (int k : points)
    if (k <= p0.N && k <= p1.N && (!same(p0[k].X, p1[k].X) || !same(p0[k].Y, p1[k].Y)))
      s.moves = true;
  for (int k : lines)
    if (k <= l0.M && k <= l1.M && (!same(l0[k].START, l1[k].START) || !same(l0[k].END, l1[k].END)))
      s.rejoins = true;
  // Here records() counts `changed`, not the change vectors, which stay empty.
  if (s.moves || s.rejoins) {
    s.whole = std::make_shared<const StepTables>(StepTables{p0, p1, l0, l1});
  } else {
    s.points = changesOf<PointChange>(points, p0, p0.N, p1, p1.N);
    s.lines = changesOf<LineChange>(lines, l0, l0.M, l1, l1.M);
  }
  return s;
}

}  // namespace

// Fingerprints are worked out only when there is a step.
std::optional<HistoryStep> diffDrawing(const PointsTable& p0, const LinesTable& l0,
                                       const PointsTable& p1, const LinesTable& l1) {
  auto s = changes(p0, l0, p1, l1);
  if (s) {
    s->before = drawingFingerprint(p0, l0);
    s->after = drawingFingerprint(p1, l1);
  }
  return s;
}

std::optional<HistoryStep> diffDrawing(const jobs::Drawing& d0, const jobs::Drawing& d1) {
  auto s = changes(d0.points, d0.lines, d1.points, d1.lines);
  if (s) {
    s->before = fingerprintOf(d0);
    s->after = fingerprintOf(d1);
  }
  return s;
}

void stepBack(const HistoryStep& s, PointsTable& points, LinesTable& lines) {
  apply(s, true, points, lines);
}

void stepForward(const HistoryStep& s, PointsTable& points, LinesTable& lines) {
  apply(s, false, points, lines);
}

// When the job is another one, the history is empty, or its last state differs from this drawing,
// everything is dropped. current_ takes the new fingerprint either way.
void History::follow(const std::string& job, std::uint64_t fingerprint) {
  if (job != job_ || !current_ || *current_ != fingerprint) {
    clear();
    job_ = job;
  }
  current_ = fingerprint;
}

// The steps beyond done_, which could have been redone, go first, and their records leave the
// budget.
void History::record(HistoryStep step) {
  while (steps_.size() > done_) {
    records_ -= steps_.back().records();
    steps_.pop_back();
  }
  current_ = step.after;
  records_ += step.records();
  steps_.push_back(std::move(step));
  ++done_;
  // At least one step is always kept, even one larger than kMaxRecords. Each step dropped from the
  // front lowers done_, so with 201 steps all done, one goes and done_ becomes 200.
  while (steps_.size() > 1 && (steps_.size() > kMaxSteps || records_ > kMaxRecords)) {
    records_ -= steps_.front().records();
    steps_.pop_front();
    --done_;
  }
}

// With nothing done, or nothing left to redo in redone(), the call does nothing.
void History::undone() {
  if (done_ == 0) return;
  --done_;
  current_ = steps_[done_].before;
}

void History::redone() {
  if (done_ >= steps_.size()) return;
  current_ = steps_[done_].after;
  ++done_;
}

void History::clear() {
  steps_.clear();
  done_ = records_ = 0;
  current_.reset();
  job_.clear();
}

}  // namespace zenko::drawing
