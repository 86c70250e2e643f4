// The editor's history: Ctrl+Z takes the drawing back one command at a time and Ctrl+Y does it
// again; a step keeps only the records the command changed; the history belongs to one job and
// one drawing.
#include "drawing/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fixture.h"
#include "drawing/shared_tables.h"
#include "drawing/undo.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Ln;
using testing::Pt;

// Every field of both tables but the label places, which each redraw chooses afresh (the
// history does not count them as a change, so they are not compared).
std::string stateOf(const PointsTable& p, const LinesTable& l) {
  std::string s = "N=" + std::to_string(p.N) + "\n";
  auto put = [&](const jobs::Field& f) {
    s += std::to_string(static_cast<int>(f.kind())) + ":" + f.raw() + "|";
  };
  for (int k = 1; k <= p.N; ++k) {
    for (const jobs::Field* f : {&p[k].X, &p[k].Y, &p[k].Z, &p[k].reserved4, &p[k].STATUS,
                                 &p[k].reserved7, &p[k].reserved8})
      put(*f);
    s += "\n";
  }
  s += "M=" + std::to_string(l.M) + "\n";
  for (int k = 1; k <= l.M; ++k) {
    for (const jobs::Field* f :
         {&l[k].START, &l[k].END, &l[k].COLOUR, &l[k].STATUS, &l[k].reserved5, &l[k].reserved6})
      put(*f);
    s += "\n";
  }
  return s;
}

class HistoryEditor : public Commands {
 protected:
  void key(platform::Key k) { ASSERT_TRUE(d.key("SXEDIOOUONHS", k).ok()); }
  void ctrlZ() { key(platform::Key::CtrlZ); }
  void ctrlY() { key(platform::Key::CtrlY); }
  std::string drawing() { return stateOf(points(), lines()); }
  // The numbers and the index the editor keeps with the stored drawing, worked out from the
  // state before the command, are those worked out afresh from it.
  bool keptAsAfresh() {
    auto d = jobs::sharedDrawing(ed().job());
    if (!d) return false;
    const auto fresh = jobs::DrawingValues::of((*d)->points, (*d)->lines);
    if (!(valuesOf(**d) == fresh)) return false;
    // The index kept with it answers as one built afresh, over everything and over parts.
    const SpatialIndex afresh(fresh);
    for (const GroundBox& box : {GroundBox{-1e10, 1e10, -1e10, 1e10}, GroundBox{0, 100, 0, 100},
                                 GroundBox{95, 305, 5, 155}, GroundBox{20, 30, 60, 90}}) {
      std::vector<int> p0, l0, p1, l1;
      indexOf(**d).query(box, p0, l0);
      afresh.query(box, p1, l1);
      if (p0 != p1 || l0 != l1) return false;
    }
    return true;
  }
  std::string ctrlZLine() { return ed().LabelCtrlZ.caption; }
  // A square with its diagonal free, a point inside, and point 6 deleted.
  SXEDIOOUONHS& openSquare() {
    return open({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {30, 60}, {70, 20, 0}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  }
};

struct Step {
  const char* button;
  std::vector<std::string> fields;
  const char* title;  // what LabelCtrlZ then names
};

// Ten commands of different kinds: lines on and off, points off and on, two constructions, the
// one-step undo, a height, a move of the axes and the renumbering.
const std::vector<Step> kTenCommands = {
    {"EYUEIANAI", {"1", "3"}, "ΕΥΘΕΙΑ (+) 1-3"},
    {"EYUEIAOXI", {"1", "2"}, "ΕΥΘΕΙΑ (-) 1-2"},
    {"SHMEIOOXI", {"4"}, "ΣΗΜΕΙΟ (-) 4"},
    {"SHMEIONAI", {"6"}, "ΣΗΜΕΙΟ (+) 6"},
    {"EJOUEN", {"25", "75,5"}, "ΕΞΩΘΕΝ Χ,Y 25-75.5"},
    {"TOMH", {"1", "3", "2", "4"}, "ΤΟΜΗ  Ε-Ε 1-3-2-4"},
    {"UNDO", {}, "< UNDO"},
    {"KAUORISMOSZ", {"2", "3,75"}, "ΕΞΩΘΕΝ Ζ 2-3.75"},
    {"KINHSHAJONVN", {"100", "", "50"}, "ΚΙΝΗΣΗ ΑΞ 100-50"},
    {"RENUMPER", {}, "Ν.ΑΡΙΘΜΙΣΗ"},
};

TEST_F(HistoryEditor, TenCommandsBackAndForth) {
  auto& e = openSquare();
  EXPECT_EQ(ctrlZLine(), "");
  std::vector<std::string> states = {drawing()};
  for (const Step& s : kTenCommands) {
    if (s.fields.empty() && std::string(s.button) != "RENUMPER") {
      click(s.button);
    } else {
      run(s.button, s.fields);
    }
    states.push_back(drawing());
    ASSERT_NE(states.back(), states[states.size() - 2]) << s.button << " changed nothing";
    EXPECT_TRUE(keptAsAfresh()) << s.button;
    EXPECT_EQ(ctrlZLine(), std::string("Ctrl+Z: ") + s.title);
    // A command that only looks is no step.
    run("MHKOS", {"1", "3"});
    EXPECT_EQ(ctrlZLine(), std::string("Ctrl+Z: ") + s.title);
  }
  for (int i = 10; i >= 1; --i) {
    ctrlZ();
    EXPECT_EQ(drawing(), states[static_cast<size_t>(i) - 1]) << "after Ctrl+Z back from " << i;
    EXPECT_TRUE(keptAsAfresh()) << "after Ctrl+Z back from " << i;
    EXPECT_EQ(e.Label8.caption, std::string("ΑΝΑΙΡΕΘΗΚΕ: ") + kTenCommands[i - 1].title);
    EXPECT_FALSE(undoEnabled());
  }
  EXPECT_EQ(ctrlZLine(), "");
  // Nothing left: a message, nothing written.
  const std::string before = file();
  ctrlZ();
  EXPECT_EQ(e.Label8.caption, "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(file(), before);
  for (int i = 1; i <= 10; ++i) {
    ctrlY();
    EXPECT_EQ(drawing(), states[static_cast<size_t>(i)]) << "after Ctrl+Y to " << i;
    EXPECT_EQ(ctrlZLine(), std::string("Ctrl+Z: ") + kTenCommands[i - 1].title);
  }
  ctrlY();
  EXPECT_EQ(e.Label8.caption, "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΕΠΑΝΑΛΗΨΗ");
  EXPECT_EQ(drawing(), states[10]);
}

// On a drawing of several blocks of records the numbers after a command are taken over from
// the state before it wherever the two share a block: they must still be the ones read afresh.
TEST_F(HistoryEditor, NumbersAndIndexKeptAfterACommandAreThoseWorkedOutAfresh) {
  constexpr int B = static_cast<int>(jobs::SharedRecords<PointRecord>::kBlock);
  std::vector<Pt> pts;
  std::vector<Ln> lns;
  for (int k = 0; k < 2 * B + 10; ++k) {
    pts.push_back({static_cast<double>(k % 50) * 10, static_cast<double>(k / 50) * 10});
    if (k > 0) lns.push_back({k, k + 1});
  }
  open(pts, lns);
  const std::vector<std::pair<const char*, std::vector<std::string>>> commands = {
      {"EYUEIANAI", {"1", std::to_string(B + 5)}},
      {"SHMEIOOXI", {std::to_string(B + 7)}},
      {"EYUEIAOXI", {std::to_string(2 * B + 1), std::to_string(2 * B + 2)}},
      {"EJOUEN", {"25", "75,5"}},
  };
  for (const auto& [button, fields] : commands) {
    const std::string before = drawing();
    run(button, fields);
    ASSERT_NE(drawing(), before) << button << " changed nothing";
    EXPECT_TRUE(keptAsAfresh()) << button;
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    ctrlZ();
    EXPECT_TRUE(keptAsAfresh()) << "Ctrl+Z " << i;
  }
}

TEST_F(HistoryEditor, ANewCommandDropsTheRedo) {
  openSquare();
  run("EYUEIANAI", {"1", "3"});
  const std::string one = drawing();
  run("EYUEIANAI", {"2", "4"});
  ctrlZ();
  ASSERT_EQ(drawing(), one);
  // A command that changes nothing keeps what can be redone.
  run("MHKOS", {"1", "2"});
  ctrlY();
  EXPECT_EQ(lines().M, 6);
  ctrlZ();
  run("EJOUEN", {"5", "5"});
  const std::string now = drawing();
  ctrlY();
  EXPECT_EQ(ed().Label8.caption, "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΕΠΑΝΑΛΗΨΗ");
  EXPECT_EQ(drawing(), now);
  EXPECT_EQ(lines().M, 5);
  ctrlZ();
  ctrlZ();
  EXPECT_EQ(lines().M, 4);
  EXPECT_EQ(points().N, 6);
}

TEST_F(HistoryEditor, TheWindowStaysUnlessTheStepMovedThePoints) {
  auto& e = openSquare();
  run("ZOOM", {"5", "10"});
  const Window zoomed = windowOf(state());
  run("EJOUEN", {"31", "61"});
  // Ctrl+Z: the prompt closes, the key stays, the window stays, the labels are stored.
  ctrlZ();
  EXPECT_EQ(points().N, 6);
  EXPECT_FALSE(e.Text1.visible);
  EXPECT_EQ(state().BUTTONCLICK, "EJOUEN");
  EXPECT_EQ(windowOf(state()).XMIN, zoomed.XMIN);
  EXPECT_EQ(windowOf(state()).YMAX, zoomed.YMAX);
  PointsTable p = points();
  for (int k = 1; k <= p.N; ++k) {
    if (p[k].live()) {
      EXPECT_GE(p[k].LABELPOS.num(), 1) << k;
    }
  }
  // A move of the axes taken back shows the whole drawing again, as the move itself did.
  run("KINHSHAJONVN", {"1000", "", "0"});
  run("ZOOM", {"1", "10"});
  ctrlZ();
  EXPECT_EQ(points()[1].X.num(), 0);
  EXPECT_EQ(windowOf(state()).XMIN, 0);
  EXPECT_EQ(windowOf(state()).XMAX, 100);
}

TEST_F(HistoryEditor, AStepDrawsOnlyWhatChanged) {
  openSquare();
  run("EYUEIANAI", {"1", "3"});
  run("EJOUEN", {"31", "61"});
  const View v = ed().view();
  const double sx = v.sx(31), sy = v.sy(61);
  const double mx = v.sx(50), my = v.sy(50);  // the middle of the diagonal 1-3
  ASSERT_EQ(canvas().point(sx, sy), kCommandColour);
  ASSERT_NE(canvas().point(mx, my), 0xFFFFFF);
  canvas().calls.clear();
  // Back: the point and its number are erased, nothing else is drawn again.
  ctrlZ();
  int cleared = 0, numbers = 0;
  for (const auto& c : canvas().calls) {
    cleared += c.what == "clear";
    numbers += c.what == "text";
  }
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(numbers, 1);
  EXPECT_EQ(canvas().point(sx, sy), 0xFFFFFF);
  // Back once more: the diagonal goes too.
  ctrlZ();
  EXPECT_EQ(canvas().point(mx, my), 0xFFFFFF);
  // Forth: the line, then the point in the command colour with a label place stored.
  ctrlY();
  EXPECT_NE(canvas().point(mx, my), 0xFFFFFF);
  ctrlY();
  EXPECT_EQ(canvas().point(sx, sy), kCommandColour);
  const int code = static_cast<int>(points()[7].LABELPOS.num());
  EXPECT_GE(code, 1);
  EXPECT_LE(code, 8);
}

TEST_F(HistoryEditor, TheOneStepUndoIsOffAfterCtrlZAndCtrlY) {
  openSquare();
  run("EJOUEN", {"5", "5"});
  ASSERT_TRUE(undoEnabled());
  ctrlZ();
  EXPECT_FALSE(undoEnabled());
  EXPECT_FALSE(d.click("SXEDIOOUONHS", "UNDO").ok());
  ctrlY();
  EXPECT_EQ(points().N, 7);
  EXPECT_FALSE(undoEnabled());
  // Its next command offers it again, and it still takes back that command alone.
  run("EJOUEN", {"6", "6"});
  EXPECT_TRUE(undoEnabled());
  click("UNDO");
  EXPECT_EQ(points().N, 7);
  EXPECT_EQ(ctrlZLine(), "Ctrl+Z: < UNDO");
  ctrlZ();
  EXPECT_EQ(points().N, 8);
}

TEST_F(HistoryEditor, KeptAcrossLeavingTheEditorClearedByAnotherJobOrANewDrawing) {
  openSquare();
  run("EJOUEN", {"5", "5"});
  run("EJOUEN", {"6", "6"});
  // Leaving and opening the editor again, even through its close box, keeps it.
  ASSERT_TRUE(d.close("SXEDIOOUONHS").ok());
  ASSERT_TRUE(d.click("EPILOGES", "Command2").ok());
  EXPECT_EQ(ctrlZLine(), "Ctrl+Z: ΕΞΩΘΕΝ Χ,Y 6-6");
  ctrlZ();
  EXPECT_EQ(points().N, 7);

  // Another job: Ctrl+Z does nothing to it, and the first job's history is gone.
  const std::string other = "ΑΛΛΟ";
  ASSERT_TRUE(jobs::NEWJOBFILE(job(other)).ok());
  testing::writeDrawing(job(other), {{0, 0}, {1, 1}, {2, 2}}, {{1, 2}});
  click("ESC");
  d.state.jobName = other;
  ASSERT_TRUE(d.click("EPILOGES", "Command2").ok());
  EXPECT_EQ(ctrlZLine(), "");
  const std::string otherFile = zenko::testing::slurp(jobPath(other));
  ctrlZ();
  EXPECT_EQ(ed().Label8.caption, "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(zenko::testing::slurp(jobPath(other)), otherFile);
  click("ESC");
  d.state.jobName = "ΕΡΓΟ";
  ASSERT_TRUE(d.click("EPILOGES", "Command2").ok());
  ctrlZ();
  EXPECT_EQ(ed().Label8.caption, "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(points().N, 7);

  // A drawing rewritten behind the editor (a new solution): the history no longer applies.
  run("EJOUEN", {"8", "8"});
  PointsTable p = points();
  LinesTable l = lines();
  p[1].X = jobs::Field::number(-1);
  ASSERT_TRUE(WRITEDRAWING(job(), p, l).ok());
  const std::string rewritten = file();
  ctrlZ();
  EXPECT_EQ(ed().Label8.caption, "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(file(), rewritten);
  EXPECT_EQ(ctrlZLine(), "");
}

// The step itself: what it keeps and how it turns one state into the other.
TEST(HistoryStep, KeepsOnlyTheChangedRecordsAndTurnsBothWays) {
  auto pt = [](double x, double y, int status, int label) {
    PointRecord r;
    r.X = jobs::Field::number(x);
    r.Y = jobs::Field::number(y);
    r.Z = jobs::Field::text("OXI");
    r.STATUS = jobs::Field::number(status);
    r.LABELPOS = jobs::Field::number(label);
    return r;
  };
  PointsTable p0;
  for (int k = 0; k < 50; ++k) p0.append() = pt(k, 2 * k, 1, 1);
  LinesTable l0;
  for (int k = 0; k < 10; ++k) {
    LineRecord& l = l0.append();
    l.START = jobs::Field::number(k + 1);
    l.END = jobs::Field::number(k + 2);
    l.STATUS = jobs::Field::number(1);
  }
  // Label places alone are no change.
  PointsTable p1 = p0;
  for (int k = 1; k <= p1.N; ++k) p1[k].LABELPOS = jobs::Field::number(5);
  EXPECT_FALSE(diffDrawing(p0, l0, p1, l0));
  // Point 7 deleted, two points appended, line 3 cut off with the lines after it.
  p1[7].STATUS = jobs::Field::number(0);
  p1.append() = pt(100, 100, 1, 2);
  p1.append() = pt(101, 100, 1, 2);
  LinesTable l1 = l0;
  l1.M = 2;
  l1.rec.resize(3);
  auto step = diffDrawing(p0, l0, p1, l1);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->points.size(), 3u);
  EXPECT_EQ(step->lines.size(), 8u);
  EXPECT_EQ(step->N0, 50);
  EXPECT_EQ(step->N1, 52);
  EXPECT_EQ(step->M1, 2);
  EXPECT_FALSE(step->moves);
  EXPECT_EQ(step->before, drawingFingerprint(p0, l0));
  EXPECT_EQ(step->after, drawingFingerprint(p1, l1));

  PointsTable p = p1;
  LinesTable l = l1;
  stepBack(*step, p, l);
  EXPECT_EQ(stateOf(p, l), stateOf(p0, l0));
  stepForward(*step, p, l);
  EXPECT_EQ(stateOf(p, l), stateOf(p1, l1));

  // A point kept by both states that moves makes the step a move, drawn anew whole: it keeps
  // the two states' tables, sharing their records, and sets them whole both ways.
  PointsTable p2 = p0;
  p2[3].Y = jobs::Field::number(-1);
  p2[9].LABELPOS = jobs::Field::number(6);
  auto move = diffDrawing(p0, l0, p2, l0);
  ASSERT_TRUE(move);
  EXPECT_TRUE(move->moves);
  ASSERT_TRUE(move->whole);
  EXPECT_TRUE(move->points.empty());
  EXPECT_EQ(move->records(), 1u);
  EXPECT_TRUE(move->whole->points1.rec.sharesBlockWith(p2.rec, 1));
  p = p2;
  l = l0;
  stepBack(*move, p, l);
  EXPECT_EQ(stateOf(p, l), stateOf(p0, l0));
  stepForward(*move, p, l);
  EXPECT_EQ(stateOf(p, l), stateOf(p2, l0));
  EXPECT_EQ(p[9].LABELPOS.raw(), "6");
  // A line joined to other points is drawn anew whole too.
  LinesTable l3 = l0;
  l3[2].END = jobs::Field::number(40);
  auto rejoin = diffDrawing(p0, l0, p0, l3);
  ASSERT_TRUE(rejoin);
  EXPECT_TRUE(rejoin->rejoins);
  ASSERT_TRUE(rejoin->whole);
  stepBack(*rejoin, p, l);
  EXPECT_EQ(stateOf(p, l), stateOf(p0, l0));
}

// Large tables share their unchanged blocks of records with the copy a command worked on; the
// step still holds exactly the changed records, at the blocks' edges too, and a table built
// apart with the same records is no change.
TEST(HistoryStep, LargeTablesDiffAcrossSharedAndSeparateBlocks) {
  constexpr int B = static_cast<int>(jobs::SharedRecords<PointRecord>::kBlock);
  auto build = [] {
    PointsTable p;
    for (int k = 1; k <= 3 * B + 10; ++k) {
      auto& r = p.append();
      r.X = jobs::Field::number(k);
      r.STATUS = jobs::Field::number(1);
    }
    return p;
  };
  const PointsTable p0 = build();
  const LinesTable l0;
  EXPECT_FALSE(diffDrawing(p0, l0, build(), l0));
  PointsTable p1 = p0;
  const std::vector<int> changed = {1, B - 1, B, 2 * B - 1, 2 * B, 3 * B + 10};
  for (int k : changed) p1[k].STATUS = jobs::Field::number(0);
  for (const PointsTable& other : {p1, [&] {
                                     PointsTable apart = build();
                                     for (int k : changed) apart[k].STATUS = jobs::Field::number(0);
                                     return apart;
                                   }()}) {
    auto step = diffDrawing(p0, l0, other, l0);
    ASSERT_TRUE(step);
    std::vector<int> got;
    for (const PointChange& c : step->points) got.push_back(c.k);
    EXPECT_EQ(got, changed);
  }
  // The fingerprint is the records', whichever blocks hold them and whatever was worked out
  // before a record changed in place; the label places count for nothing.
  PointsTable q = build();
  const auto first = drawingFingerprint(q, l0);
  EXPECT_EQ(first, drawingFingerprint(p0, l0));
  q[B + 7].X = jobs::Field::number(-3);
  PointsTable apart = build();
  apart[B + 7].X = jobs::Field::number(-3);
  EXPECT_NE(drawingFingerprint(q, l0), first);
  EXPECT_EQ(drawingFingerprint(q, l0), drawingFingerprint(apart, l0));
  apart[2 * B + 1].LABELPOS = jobs::Field::number(4);
  EXPECT_EQ(drawingFingerprint(q, l0), drawingFingerprint(apart, l0));
  // Cut short inside a block it still shares: the records past the end went.
  PointsTable cut = p0;
  cut.N = 2 * B + 5;
  auto step = diffDrawing(p0, l0, cut, l0);
  ASSERT_TRUE(step);
  ASSERT_EQ(step->points.size(), static_cast<size_t>(B + 5));
  EXPECT_EQ(step->points.front().k, 2 * B + 6);
  EXPECT_FALSE(step->points.front().after);
}

TEST(HistoryRecord, TwoHundredStepsAtMostAndTheOldestGoFirst) {
  History h;
  h.follow("A", 0);
  for (int i = 1; i <= 205; ++i) {
    HistoryStep s;
    s.title = std::to_string(i);
    s.before = static_cast<std::uint64_t>(i - 1);
    s.after = static_cast<std::uint64_t>(i);
    h.record(s);
  }
  EXPECT_EQ(h.steps(), 200u);
  EXPECT_EQ(h.toUndo()->title, "205");
  for (int i = 205; i > 5; --i) {
    ASSERT_NE(h.toUndo(), nullptr) << i;
    EXPECT_EQ(h.toUndo()->title, std::to_string(i));
    h.undone();
  }
  EXPECT_EQ(h.toUndo(), nullptr);
  EXPECT_EQ(h.toRedo()->title, "6");
  // The state it is at is the one before step 6: the same job and drawing keep it.
  h.follow("A", 5);
  EXPECT_EQ(h.steps(), 200u);
  h.follow("A", 6);
  EXPECT_EQ(h.steps(), 0u);

  // Records beyond the budget drop the oldest steps, never the newest.
  HistoryStep big;
  big.points.resize(History::kMaxRecords / 2 + 1);
  h.record(big);
  h.record(big);
  EXPECT_EQ(h.steps(), 1u);
  EXPECT_EQ(h.done(), 1u);
}

}  // namespace
}  // namespace zenko::drawing
