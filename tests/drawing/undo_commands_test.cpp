// The one-step undo and the renumbering.
#include <gtest/gtest.h>

#include <random>

#include "command_fixture.h"
#include "drawing/undo.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Ln;
using testing::Pt;

TEST_F(Commands, UndoCutsTheCountsBackAndKeepsTheView) {
  auto& e = open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}});
  click("ZOOM");
  ok({"1", "3"});
  const Window before = windowOf(state());
  // As a construction leaves it: two points and two lines appended after the record.
  d.state.UNDO.ARSPR = 2;
  d.state.UNDO.AREPR = 1;
  d.state.UNDO.ASHM = 0;
  d.state.UNDO.job = e.jobKey();
  d.state.UNDO.tables = drawingFingerprint(points(), lines());
  e.control("UNDO")->enabled = true;
  click("UNDO");
  EXPECT_EQ(points().N, 2);
  EXPECT_EQ(lines().M, 1);
  EXPECT_EQ(state().BUTTONCLICK, "UNDO");
  EXPECT_EQ(windowOf(state()).XMIN, before.XMIN);
  EXPECT_EQ(windowOf(state()).YMAX, before.YMAX);
  EXPECT_FALSE(undoEnabled());
  EXPECT_FALSE(e.Text1.visible);
}

TEST_F(Commands, UndoOfAMoveFitsTheCoordinatesBackAndTheView) {
  PointsTable p;
  LinesTable l;
  for (auto [x, y] : {std::pair{1000.5, 2000.25}, {1100.75, 2050.125}, {1040, 1900}}) {
    auto& r = p.append();
    r.X = jobs::Field::number(x);
    r.Y = jobs::Field::number(y);
  }
  platform::UndoRecord u;
  ASSERT_TRUE(writePlaneUndo(u, jobs::DrawingValues::of(p, l)));
  EXPECT_EQ(*u.BSHM, 2);  // the farthest from point 1
  // Moved and turned; then undone. The numbers kept beside the fields follow every move.
  PointsTable moved = p;
  LinesTable movedLines = l;
  jobs::DrawingValues values = jobs::DrawingValues::of(p, l);
  ASSERT_TRUE(fitTwoPoints({moved, values}, 1, -30, 70, 3, 50, -20));
  EXPECT_EQ(values, jobs::DrawingValues::of(moved, l));
  undoTables(u, moved, movedLines, values);
  EXPECT_EQ(values, jobs::DrawingValues::of(moved, l));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(moved[k].X.num(), p[k].X.num(), 1e-9) << k;
    EXPECT_NEAR(moved[k].Y.num(), p[k].Y.num(), 1e-9) << k;
  }
  // Every point on one spot: moved back without a turn.
  PointsTable spot = p;
  for (int k = 1; k <= 3; ++k) spot[k].X = spot[k].Y = jobs::Field::number(5);
  platform::UndoRecord v;
  ASSERT_TRUE(writePlaneUndo(v, jobs::DrawingValues::of(spot, l)));
  spot[1].X = spot[2].X = spot[3].X = jobs::Field::number(8);
  jobs::DrawingValues spotValues = jobs::DrawingValues::of(spot, l);
  undoTables(v, spot, movedLines, spotValues);
  EXPECT_EQ(spot[2].X.num(), 5);
  EXPECT_EQ(spotValues, jobs::DrawingValues::of(spot, l));
}

// A move of every point of a large table is shared by two threads: each point moves once, by
// the same formula, and the numbers kept beside the fields follow.
TEST(PlanePoints, EveryPointOfALargeTableMovesOnce) {
  PointsTable p;
  LinesTable l;
  const int n = 3 * static_cast<int>(PlanePoints::kMovedByOne) + 17;
  for (int k = 1; k <= n; ++k) {
    auto& r = p.append();
    r.X = jobs::Field::number(476000 + k * 0.001);
    r.Y = jobs::Field::number(4206000 - k * 0.002);
  }
  const PointsTable before = p;
  jobs::DrawingValues values = jobs::DrawingValues::of(p, l);
  PlanePoints{p, values}.moveAll([](double X, double Y) { return std::pair{Y - 1, X + 2}; });
  for (int k = 1; k <= n; ++k) {
    ASSERT_EQ(p[k].X, jobs::Field::number(before[k].Y.num() - 1)) << k;
    ASSERT_EQ(p[k].Y, jobs::Field::number(before[k].X.num() + 2)) << k;
  }
  EXPECT_EQ(values, jobs::DrawingValues::of(p, l));
}

TEST_F(Commands, RenumberingExchangesLiveAndDeletedPoints) {
  struct Case {
    std::vector<Pt> pts;
    std::vector<Ln> lns;
    std::vector<double> xs;                     // new order by old X = old number
    std::vector<std::pair<int, int>> lineEnds;  // after
  } cases[] = {
      {{{1, 0}, {2, 0, 0}, {3, 0}, {4, 0}}, {{2, 3}, {1, 4}}, {1, 4, 3, 2}, {{4, 3}, {1, 2}}},
      {{{1, 0, 0}, {2, 0}, {3, 0}, {4, 0}}, {{1, 2}}, {4, 3, 2, 1}, {{4, 3}}},
      {{{1, 0}, {2, 0}, {3, 0}}, {{3, 1}}, {1, 2, 3}, {{3, 1}}},
  };
  for (const Case& c : cases) {
    open(c.pts, c.lns);
    ed().control("UNDO")->enabled = true;
    click("RENUMPER");
    EXPECT_EQ(ed().Label1.caption, "ΕΠΑΝΑΡΙΘΜΗΣΗ ΣΗΜΕΙΩΝ");
    EXPECT_EQ(focus(), "OKBUTTON");
    click("OKBUTTON");
    PointsTable p = points();
    std::vector<double> xs;
    for (int k = 1; k <= p.N; ++k) xs.push_back(p[k].X.num());
    EXPECT_EQ(xs, c.xs);
    LinesTable l = lines();
    for (size_t k = 0; k < c.lineEnds.size(); ++k) {
      EXPECT_EQ(l[static_cast<int>(k) + 1].START.num(), c.lineEnds[k].first);
      EXPECT_EQ(l[static_cast<int>(k) + 1].END.num(), c.lineEnds[k].second);
    }
    EXPECT_EQ(ed().Label8.caption,
              "ΤΟ ΠΡΟΓΡΑΜΜΑ ΟΛΟΚΛΗΡΩΣΕ ΤΗΝ ΕΝΙΑΙΑ ΑΡΙΘΜΗΣΗ ΤΩΝ ΕΝΕΡΓΩΝ ΣΗΜΕΙΩΝ ΧΩΡΙΣ ΚΕΝΑ");
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(ed().OKBUTTON.visible);
    click("ESC");
  }
}

TEST_F(Commands, RenumberingLeavesEndsThatNameNoPoint) {
  PointsTable p;
  LinesTable l;
  for (int s : {0, 1, 1}) p.append().STATUS = jobs::Field::number(s);
  auto& a = l.append();
  a.START = jobs::Field::numberText("1.5");
  a.END = jobs::Field::number(1);
  auto& b = l.append();
  b.START = jobs::Field::number(7);
  b.END = jobs::Field::number(2);
  jobs::DrawingValues values = jobs::DrawingValues::of(p, l);
  renumber(p, l, values);
  EXPECT_EQ(values, jobs::DrawingValues::of(p, l));
  EXPECT_EQ(l[1].START.raw(), "1.5");
  EXPECT_EQ(l[1].END.num(), 3);
  EXPECT_EQ(l[2].START.num(), 7);
  EXPECT_EQ(l[2].END.num(), 2);  // old 3, 2, 1 now stand at 1, 2, 3
}

// The exchange loop as it reads, one swap at a time: the order the renumbering must give.
std::vector<int> exchangeOrder(const std::vector<char>& live) {
  const int N = static_cast<int>(live.size()) - 1;
  std::vector<int> at(live.size());
  for (int k = 1; k <= N; ++k) at[k] = k;
  for (int i = 1; i <= N; ++i) {
    if (live[at[i]]) continue;
    for (int j = i + 1; j <= N; ++j)
      if (live[at[j]]) std::swap(at[i], at[j]);
  }
  return at;
}

// A table of these live and deleted points, each with its old number for X, and a line from
// each to its mirror, renumbered: the exchange loop's order, every line end following its
// point, the numbers kept beside the fields following both.
void expectTheExchangeLoopsOrder(const std::vector<char>& live) {
  const int N = static_cast<int>(live.size()) - 1;
  PointsTable p;
  LinesTable l;
  for (int k = 1; k <= N; ++k) {
    auto& r = p.append();
    r.STATUS = jobs::Field::number(live[static_cast<size_t>(k)] ? 1 : 0);
    r.X = jobs::Field::number(k);  // the old number, to see where each record went
    auto& m = l.append();
    m.START = jobs::Field::number(k);
    m.END = jobs::Field::number(N + 1 - k);
  }
  const std::vector<int> at = exchangeOrder(live);
  std::vector<int> now(at.size());
  for (int i = 1; i <= N; ++i) now[at[i]] = i;
  jobs::DrawingValues values = jobs::DrawingValues::of(p, l);
  renumber(p, l, values);
  ASSERT_EQ(values, jobs::DrawingValues::of(p, l));
  for (int i = 1; i <= N; ++i) {
    ASSERT_EQ(p[i].X.num(), at[i]) << "place " << i;
    ASSERT_EQ(l[i].START.num(), now[i]) << "line " << i;
    ASSERT_EQ(l[i].END.num(), now[N + 1 - i]) << "line " << i;
  }
}

TEST(Renumbering, GivesTheExchangeLoopsOrderOnRandomTables) {
  std::mt19937 rng(20261214);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int N = 1 + static_cast<int>(rng() % 40);
    const int deadPercent = static_cast<int>(rng() % 101);
    std::vector<char> live(static_cast<size_t>(N) + 1);
    for (int k = 1; k <= N; ++k) live[k] = static_cast<int>(rng() % 100) >= deadPercent;
    expectTheExchangeLoopsOrder(live);
    if (HasFatalFailure()) return;
  }
}

// A large table is renumbered by two threads, a half of the blocks each.
TEST(Renumbering, GivesTheExchangeLoopsOrderOnALargeTable) {
  std::vector<char> live(3 * 8192 + 6, 1);
  for (size_t k : {2, 3, 9000, 17000, 3 * 8192 + 4}) live[k] = 0;
  expectTheExchangeLoopsOrder(live);
}

TEST_F(Commands, EscAfterRenumberingArmedRenumbersNothing) {
  open({{1, 0, 0}, {2, 0}});
  const std::string before = file();
  click("RENUMPER");
  ASSERT_TRUE(d.key("SXEDIOOUONHS", platform::Key::Esc).ok());
  EXPECT_FALSE(ed().OKBUTTON.visible);
  EXPECT_EQ(file(), before);
}

}  // namespace
}  // namespace zenko::drawing
