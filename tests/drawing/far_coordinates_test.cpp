// Coordinates beyond what the drawing holds: refused where a command takes them, and a drawing
// that already holds them (an old file) still opens and redraws in a bounded number of steps.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "command_fixture.h"
#include "drawing/command_support.h"
#include "jobs/coordinate_limit.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Pt;

// Reads of the surface are where the label search spends its steps: past this many the search
// is taken for one that never ends, and the test fails instead of hanging.
constexpr long kMostReads = 1000000;

class CountingCanvas : public platform::RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  int point(double x, double y) const override {
    if (++reads > kMostReads) throw std::runtime_error("the label search does not end");
    return RecordingCanvas::point(x, y);
  }
  mutable long reads = 0;
};

TEST(FarLabels, TheLabelSearchEndsFarFromTheOrigin) {
  // At 1e15 twips adding 4 no longer moves a position: the search counts its samples instead.
  for (double at : {1e15, -1e20, 1e308, std::nan("")}) {
    CountingCanvas c(16875, 12345);
    EXPECT_EQ(LABELPOS(c, 7, at, at), 1) << at;  // every box outside: the lowest code
    EXPECT_LE(c.reads, 1 + 8 * (35 + 33)) << at;
    AreaCanvas area(c);
    area.setFree(2885, 1083);
    EXPECT_EQ(LABELPOS(area, 7, at, 6000), 1) << at;
  }
}

class FarCoordinates : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    d.makeCanvas = [](int w, int h) { return std::make_unique<CountingCanvas>(w, h); };
  }
  void expectInsideAndFinite() {
    for (const auto& c : canvas().calls)
      for (double v : c.at) ASSERT_TRUE(std::isfinite(v)) << c.what;
  }
};

TEST_F(FarCoordinates, EveryCommandRefusesAResultBeyondTheLimitAtOnce) {
  struct Case {
    const char* name;
    const char* button;
    std::vector<std::string> fields;
  } cases[] = {
      {"typed X of 1e15", "EJOUEN", {"1e15", "5"}},
      {"typed X of 1e20", "EJOUEN", {"1e20", "5"}},
      {"typed X of 1e308", "EJOUEN", {"1e308", "5"}},
      {"typed Y of -1e15", "EJOUEN", {"5", "-1e15"}},
      {"one metre past the limit", "EJOUEN", {"1000000001", "0"}},
      {"polar with a huge distance", "POLIKES", {"1", "2", "100", "2e9"}},
      {"point on a line far along it", "PYKNVSH", {"1", "2", "5e9"}},
      {"parallel far aside", "PARALLHLH", {"1", "2", "3e9"}},
      {"circle and line with a huge radius", "TOMHKE", {"1", "2e9", "2", "3"}},
      {"shift of the axes", "KINHSHAJONVN", {"2e9", "", "0"}},
      {"height of one point", "KAUORISMOSZ", {"1", "1e15"}},
      {"zoom window", "ZOOM", {"1", "2e9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({{0, 0}, {0, 10}, {10, 10}});
    d.state.UNDO = {};
    ed().undoOffered = false;
    ed().control("UNDO")->enabled = false;
    const auto before = snapshot();
    run(c.button, c.fields);
    EXPECT_EQ(ed().Label8.caption, kMsgFarCoordinate);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(undoEnabled());
    EXPECT_EQ(d.state.UNDO.ARSPR, std::nullopt);  // the record as it was
    expectInsideAndFinite();
  }
}

TEST_F(FarCoordinates, TheLimitItselfIsAccepted) {
  open({{0, 0}, {0, 10}});
  run("EJOUEN", {"1000000000", "-1000000000"});
  ASSERT_EQ(points().N, 3);
  EXPECT_EQ(points()[3].X.num(), jobs::kMaxCoordinate);
  EXPECT_EQ(points()[3].Y.num(), -jobs::kMaxCoordinate);
  EXPECT_TRUE(undoEnabled());
}

TEST_F(FarCoordinates, AnOldDrawingWithFarPointsOpensAndRedrawsInBoundedSteps) {
  // Points 4 to 6 lie beyond the limit, point 7 far but within it; lines reach two of them.
  open({{0, 0}, {10, 0}, {10, 10}, {1e15, 5}, {5, 1e20}, {-1e308, 1e308}, {5, 9e8}},
       {{1, 4}, {2, 6}, {1, 3}});
  // The fit leaves the far points out, so the rest of the drawing stays in sight.
  EXPECT_EQ(state().XMIN, 0);
  EXPECT_EQ(state().XMAX, 10);
  EXPECT_EQ(state().YMAX, 9e8);
  expectInsideAndFinite();
  // The commands that walk the whole drawing end too, and a construction still works.
  for (const char* b : {"ANAGRAFHMHKVN", "ZOOMALL"}) click(b);
  run("ZOOM", {"1", "20"});
  EXPECT_EQ(state().XMAX, 20);
  run("EJOUEN", {"5", "5"});
  EXPECT_EQ(points().N, 8);
  // A shift moves the far points as well; it is not refused for them.
  run("KINHSHAJONVN", {"1", "", "1"});
  EXPECT_EQ(points()[1].X.num(), -1);
  EXPECT_EQ(points()[4].X.num(), 1e15 - 1);
  expectInsideAndFinite();
  const auto& c = dynamic_cast<CountingCanvas&>(canvas());
  EXPECT_LT(c.reads, kMostReads);
}

TEST_F(FarCoordinates, DragZoomAndPanStayWithinTheLimit) {
  open({{0, 0}, {10, 10}});
  click("ZOOMR");
  // Zooming out again and again grows the window only up to the limit.
  for (int i = 0; i < 200; ++i) drag(9000, 6000, 4000, 6000);
  EXPECT_LE(state().XMAX.value() - state().XMIN.value(), 2 * jobs::kMaxCoordinate);
  EXPECT_GT(state().XMAX.value() - state().XMIN.value(), jobs::kMaxCoordinate);
  // Panning away keeps the middle of the window within it.
  click("KINHSHSXEDIOY");
  for (int i = 0; i < 50; ++i) drag(4000, 6000, 16000, 6000);
  EXPECT_LE(std::abs(state().XMAX.value() + state().XMIN.value()) / 2, jobs::kMaxCoordinate);
  expectInsideAndFinite();
}

}  // namespace
}  // namespace zenko::drawing
