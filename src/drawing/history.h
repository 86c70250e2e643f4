#pragma once
// The editor's history: each command that changed the drawing's points or lines is one step,
// kept as the records it changed (old and new) and the counts, so Ctrl+Z and Ctrl+Y cost what
// the change cost, not a copy of the drawing. A step that is drawn anew whole keeps both
// states' tables, which share their blocks of records with the drawings: no record is copied.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/tables.h"
#include "platform/editor_state.h"

namespace zenko::drawing {

struct PointChange {
  int k = 0;
  std::optional<PointRecord> before, after;  // none: the record is beyond that state's count
};
struct LineChange {
  int k = 0;
  std::optional<LineRecord> before, after;
};

// Both states' tables whole, sharing their blocks of records with the drawings they were.
struct StepTables {
  PointsTable points0, points1;
  LinesTable lines0, lines1;
};

struct HistoryStep {
  std::string title;  // what the information line names: "ΕΥΘΕΙΑ (+) 3-8"
  int N0 = 0, N1 = 0, M0 = 0, M1 = 0;
  std::vector<PointChange> points;
  std::vector<LineChange> lines;
  // Points that both states hold moved on the ground: the step is shown on the whole drawing.
  bool moves = false;
  // Lines that both states hold join other points: the drawing is drawn anew.
  bool rejoins = false;
  // A step drawn anew whole keeps the two states' tables instead of the changes: a move of
  // every point then copies no record, and taking it back or again sets the tables whole.
  std::shared_ptr<const StepTables> whole;
  std::size_t changed = 0;              // with the tables whole: the records that differ
  std::uint64_t before = 0, after = 0;  // fingerprints of the two states
  // What the step counts for in the history's budget: old and new of a record counted once.
  std::size_t records() const { return whole ? changed : points.size() + lines.size(); }
};

// What changed from one state to the other; none when only label places differ (each redraw
// chooses them afresh, so they are no change of the drawing).
std::optional<HistoryStep> diffDrawing(const PointsTable& p0, const LinesTable& l0,
                                       const PointsTable& p1, const LinesTable& l1);
// The same for two states as read, their fingerprints worked out once.
std::optional<HistoryStep> diffDrawing(const jobs::Drawing& d0, const jobs::Drawing& d1);
// The tables of the step's one state turned into the other.
void stepBack(const HistoryStep& s, PointsTable& points, LinesTable& lines);
void stepForward(const HistoryStep& s, PointsTable& points, LinesTable& lines);

class History : public platform::EditorHistory {
 public:
  static constexpr std::size_t kMaxSteps = 200;
  // Beyond this many kept records (old and new counted once a change) the oldest steps go:
  // 200 moves of every point of the largest drawing would hold hundreds of megabytes.
  static constexpr std::size_t kMaxRecords = 100000;

  // The history as the drawing of `job` stands now: kept only when it was made in that job
  // and its last state is this drawing; otherwise it no longer applies and is cleared.
  void follow(const std::string& job, std::uint64_t fingerprint);
  // A command changed the drawing (follow() was called with its state before): the step is
  // added and whatever could have been redone goes.
  void record(HistoryStep step);
  const HistoryStep* toUndo() const { return done_ > 0 ? &steps_[done_ - 1] : nullptr; }
  const HistoryStep* toRedo() const { return done_ < steps_.size() ? &steps_[done_] : nullptr; }
  // The step was taken back or done again, and the drawing stored so.
  void undone();
  void redone();
  void clear();
  const std::string& job() const { return job_; }
  std::size_t steps() const { return steps_.size(); }
  std::size_t done() const { return done_; }

 private:
  std::string job_;
  std::optional<std::uint64_t> current_;
  std::deque<HistoryStep> steps_;
  std::size_t done_ = 0, records_ = 0;
};

}  // namespace zenko::drawing
