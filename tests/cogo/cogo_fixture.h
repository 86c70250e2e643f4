#pragma once
// A construction command run on the editor over a tiny drawing, and what it left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cogo/construction.h"
#include "cogo/formulas.h"
#include "drawing/editor_fixture.h"

namespace zenko::cogo::testing {

using drawing::testing::Ln;
using drawing::testing::Pt;

struct Case {
  const char* name;
  std::vector<Pt> pts;
  std::vector<std::string> fields;  // Text1 to Text4; "" leaves a field untouched
  std::vector<XY> want;             // the new points in order; none: a refusal
  double tol = 1e-9;
};

class Cogo : public drawing::testing::Editor {
 protected:
  // Arms the command, types the fields, presses OK.
  void runCommand(const std::string& button, const std::vector<std::string>& fields) {
    click(button);
    for (size_t i = 0; i < fields.size(); ++i)
      if (!fields[i].empty()) type("Text" + std::to_string(i + 1), fields[i]);
    canvas().calls.clear();
    click("OKBUTTON");
  }

  // Runs each case on a fresh drawing: new points to tol, a refusal leaves every byte.
  void check(const std::string& button, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      open(c.pts);
      d.state.UNDO = {};
      if (auto* u = ed().control("UNDO")) u->enabled = false;
      const auto before = snapshot();
      const int n0 = points().N;
      runCommand(button, c.fields);
      auto p = points();
      ASSERT_EQ(p.N, n0 + static_cast<int>(c.want.size()));
      for (size_t i = 0; i < c.want.size(); ++i) {
        const auto& r = p[n0 + 1 + static_cast<int>(i)];
        EXPECT_NEAR(r.X.num(), c.want[i].x, c.tol) << "point " << i + 1;
        EXPECT_NEAR(r.Y.num(), c.want[i].y, c.tol) << "point " << i + 1;
        EXPECT_TRUE(r.Z.isText("OXI"));
        EXPECT_EQ(r.STATUS.num(), 1);
        EXPECT_GE(r.LABELPOS.num(), 1);
        EXPECT_LE(r.LABELPOS.num(), 8);
        EXPECT_TRUE(r.reserved4.isEmpty() && r.reserved7.isEmpty() && r.reserved8.isEmpty());
      }
      if (c.want.empty()) {
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(ed().control("UNDO")->enabled);
      } else {
        EXPECT_EQ(d.state.UNDO.ARSPR, n0);
        EXPECT_EQ(d.state.UNDO.AREPR, 0);
        EXPECT_EQ(d.state.UNDO.ASHM, 0);
        EXPECT_TRUE(ed().control("UNDO")->enabled);
      }
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(ed().field(i)->text, "") << i;
      if (!c.want.empty()) {
        // The undo takes the drawing back to what it was.
        click("UNDO");
        EXPECT_EQ(points().N, n0);
        EXPECT_EQ(snapshot(), before);
      }
    }
  }

  // A window of half-size `half` about point `p`: aids that reach far from the drawing are
  // then drawn whole inside the drawing area rather than cut at its edges.
  void zoomOut(int p, double half) {
    click("ZOOM");
    type("Text1", std::to_string(p));
    type("Text2", std::to_string(half));
    click("OKBUTTON");
  }

  int yellowLines() {
    int n = 0;
    for (const auto& c : canvas().calls) n += c.what == "line" && c.colour == 65535;
    return n;
  }
  int flashes() {
    int n = 0;
    for (const auto& c : canvas().calls) n += c.what == "flash";
    return n;
  }
};

}  // namespace zenko::cogo::testing
