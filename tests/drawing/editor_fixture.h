/*
 * Gives tests the editor screen over a small drawing they write themselves, driven through a
 * desktop on a recording port. Pt and Ln describe points and lines; writeDrawing stores them as
 * the job's tables. SetUp makes a fresh job file and registers every screen. open writes the
 * drawing and reaches the editor through the options screen's Command2, so its activation draws.
 * The helpers then act on the editor screen and read back the stored points and the editor's
 * state.
 */
#pragma once
// The editor screen over a tiny drawing written by the test, on the recording canvas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/all_screens.h"
#include "jobs/drawing_tables.h"
#include "drawing/sxediooyonhs.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::drawing::testing {

struct Pt {
  double x, y;
  // 1 is a live point; the tests write 0 for deleted points.
  int status = 1;
};
struct Ln {
  int a, b;
  int colour = -1;  // -1: no colour chosen
  int status = 1;
};

// Every point is written with height text "OXI" and label place 1. A line's colour field is
// written only when a colour was chosen.
inline void writeDrawing(const jobs::JobRef& job, const std::vector<Pt>& pts,
                         const std::vector<Ln>& lns) {
  PointsTable p;
  LinesTable l;
  for (const Pt& q : pts) {
    auto& r = p.append();
    r.X = jobs::Field::number(q.x);
    r.Y = jobs::Field::number(q.y);
    r.Z = jobs::Field::text("OXI");
    r.STATUS = jobs::Field::number(q.status);
    r.LABELPOS = jobs::Field::number(1);
  }
  for (const Ln& q : lns) {
    auto& r = l.append();
    r.START = jobs::Field::number(q.a);
    r.END = jobs::Field::number(q.b);
    if (q.colour >= 0) r.COLOUR = jobs::Field::number(q.colour);
    r.STATUS = jobs::Field::number(q.status);
    r.reserved5 = jobs::Field::number(0);
    r.reserved6 = jobs::Field::number(0);
  }
  ASSERT_TRUE(WRITEDRAWING(job, p, l).ok());
}

class Editor : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    ASSERT_TRUE(jobs::NEWJOBFILE(job()).ok());
    app::registerAllScreens(d);
    d.state.root = root_;
    d.state.jobName = "ΕΡΓΟ";
  }
  // Shows the editor as the options screen does: the activation draws.
  SXEDIOOUONHS& open(const std::vector<Pt>& pts, const std::vector<Ln>& lns = {}) {
    writeDrawing(job(), pts, lns);
    d.start("EPILOGES");
    EXPECT_TRUE(d.click("EPILOGES", "Command2").ok());
    return ed();
  }
  SXEDIOOUONHS& ed() { return d.screen<SXEDIOOUONHS>("SXEDIOOUONHS"); }
  platform::RecordingCanvas& canvas() {
    // A reference cast, so a canvas that is not the recording one throws std::bad_cast.
    return dynamic_cast<platform::RecordingCanvas&>(*ed().canvas());
  }
  platform::EditorState& state() { return d.state.EISAGVGH; }
  PointsTable points() { return *READPOINTS(job()); }
  void click(const std::string& c) { ASSERT_TRUE(d.click("SXEDIOOUONHS", c).ok()) << c; }
  void type(const std::string& c, const std::string& t) {
    ASSERT_TRUE(d.type("SXEDIOOUONHS", c, t).ok()) << c;
  }
  void mouse(platform::MouseAction a, int x, int y) {
    ASSERT_TRUE(d.mouse("SXEDIOOUONHS", a, x, y).ok());
  }
  void drag(int x1, int y1, int x2, int y2) {
    mouse(platform::MouseAction::Down, x1, y1);
    mouse(platform::MouseAction::Move, x2, y2);
    mouse(platform::MouseAction::Up, x2, y2);
  }
  // "-" when nothing has focus.
  std::string focus() { return d.focus() ? d.focus()->fullName() : "-"; }

  platform::RecordingPort port;
  platform::Desktop d{port};
};

}  // namespace zenko::drawing::testing
