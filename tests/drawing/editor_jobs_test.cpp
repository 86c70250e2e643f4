// The editor over two jobs: the undo record and the view window belong to the job they were
// made in; the same job keeps them across leaving and opening the editor again.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "drawing/undo.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Ln;
using testing::Pt;

const std::string kOther = "ΑΛΛΟ";

class TwoJobs : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    ASSERT_TRUE(jobs::NEWJOBFILE(job(kOther)).ok());
    // The other job of the trial: 17 points and 4 lines.
    std::vector<Pt> pts;
    for (int k = 0; k < 17; ++k) pts.push_back({100.0 + 10 * (k % 5), 200.0 + 10 * (k / 5)});
    testing::writeDrawing(job(kOther), pts, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  }
  // Leaves the editor and opens it on job `name`, as the options screen does.
  void reopenOn(const std::string& name) {
    click("ESC");
    d.state.jobName = name;
    ASSERT_TRUE(d.click("EPILOGES", "Command2").ok());
  }
  // A point typed by its coordinates: an undoable construction.
  void addPoint() { run("EJOUEN", {"5", "5"}); }
  std::string otherFile() { return zenko::testing::slurp(jobPath(kOther)); }
  int otherPoints() { return READPOINTS(job(kOther))->N; }
};

TEST_F(TwoJobs, UndoIsOfferedOnlyInTheJobItWasMadeIn) {
  open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}});
  addPoint();
  ASSERT_EQ(points().N, 5);
  ASSERT_TRUE(undoEnabled());

  // Another job: the button is off and a click on it is refused; the job keeps every byte.
  const std::string other = otherFile();
  reopenOn(kOther);
  EXPECT_FALSE(undoEnabled());
  EXPECT_FALSE(d.click("SXEDIOOUONHS", "UNDO").ok());
  EXPECT_EQ(otherFile(), other);

  // Back in the job it was made in, the record is still there and undoes the point.
  reopenOn("ΕΡΓΟ");
  EXPECT_TRUE(undoEnabled());
  click("UNDO");
  EXPECT_EQ(points().N, 4);
  EXPECT_EQ(lines().M, 1);
  EXPECT_FALSE(undoEnabled());

  // Leaving and opening the same job keeps it too.
  addPoint();
  reopenOn("ΕΡΓΟ");
  EXPECT_TRUE(undoEnabled());
  click("UNDO");
  EXPECT_EQ(points().N, 4);
}

TEST_F(TwoJobs, TheRecordIsNeverAppliedToAnotherDrawing) {
  open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}});
  addPoint();
  const std::string other = otherFile();
  reopenOn(kOther);
  // The undo itself, reached past the button, refuses too.
  UNDOLAST(ed());
  EXPECT_EQ(otherFile(), other);
  EXPECT_EQ(otherPoints(), 17);
  EXPECT_EQ(READLINES(job(kOther))->M, 4);
  EXPECT_NE(ed().Label8.caption.find("ΑΝΑΙΡΕΣΗ ΔΕΝ ΕΓΙΝΕ"), std::string::npos);
  EXPECT_FALSE(undoEnabled());
}

TEST_F(TwoJobs, ADrawingSolvedAnewIsNotUndone) {
  open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}});
  addPoint();
  click("ESC");
  // The solve procedure rewrites the points and empties the lines.
  testing::writeDrawing(job(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 20}, {30, 30}}, {});
  ASSERT_TRUE(d.click("EPILOGES", "Command2").ok());
  EXPECT_FALSE(undoEnabled());
  // The record still says 4 points; the solved drawing keeps its 6.
  UNDOLAST(ed());
  EXPECT_EQ(points().N, 6);
  EXPECT_EQ(points()[6].X.num(), 30);
  EXPECT_EQ(lines().M, 0);
}

TEST_F(TwoJobs, ARecordWrittenInAnotherJobIsNotOfferedBack) {
  open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}});
  addPoint();
  reopenOn(kOther);
  // Two circles that do not meet: the record is written with this job's counts, nothing made.
  run("TOMHKK", {"1", "2", "3", "2"});
  EXPECT_EQ(otherPoints(), 17);
  EXPECT_EQ(d.state.UNDO.ARSPR, 17);
  reopenOn("ΕΡΓΟ");
  EXPECT_FALSE(undoEnabled());
  EXPECT_EQ(points().N, 5);
}

TEST_F(TwoJobs, AnotherJobOpensOnItsWholeDrawingWithoutTheOtherPointer) {
  open({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  run("ZOOM", {"1", "2"});
  ASSERT_EQ(state().XMIN, -2);
  mouse(platform::MouseAction::Move, 9000, 6000);
  ASSERT_FALSE(ed().LabelXY.caption.empty());

  // The same job again: the same window.
  reopenOn("ΕΡΓΟ");
  EXPECT_EQ(state().XMIN, -2);
  EXPECT_EQ(state().XMAX, 2);

  // Another job: its whole drawing, as a first opening shows it, and no pointer place.
  reopenOn(kOther);
  EXPECT_EQ(state().XMIN, 100);
  EXPECT_EQ(state().XMAX, 140);
  EXPECT_EQ(state().YMIN, 200);
  EXPECT_EQ(state().YMAX, 230);
  EXPECT_EQ(ed().LabelXY.caption, "");
  // Opening it again does not take up the zoom made in the first job.
  reopenOn(kOther);
  EXPECT_EQ(state().XMIN, 100);
  EXPECT_EQ(state().XMAX, 140);
  // Nor does the first job take up the window of the second.
  reopenOn("ΕΡΓΟ");
  EXPECT_EQ(state().XMIN, 0);
  EXPECT_EQ(state().XMAX, 10);
}

TEST_F(TwoJobs, ADragModeOfOneJobDoesNotMoveTheOther) {
  open({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  click("KINHSHSXEDIOY");
  drag(6000, 6000, 9000, 6000);
  const double panned = state().XMIN.value();
  ASSERT_NE(panned, 0);
  reopenOn(kOther);
  EXPECT_EQ(state().XMIN, 100);
  reopenOn(kOther);
  EXPECT_EQ(state().XMIN, 100);
  EXPECT_EQ(state().BUTTONCLICK, "");
}

}  // namespace
}  // namespace zenko::drawing
