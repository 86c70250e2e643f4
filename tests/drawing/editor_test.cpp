// The editor screen on the recording canvas: redraw, prompt bar, OK dispatch, zoom and pan.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>

#include "drawing/shared_tables.h"
#include "drawing/undo.h"
#include "editor_fixture.h"
#include "platform/script.h"

namespace zenko::drawing {
namespace {

using platform::MouseAction;
using testing::Editor;
using testing::Ln;
using testing::Pt;

// The worked view: W = 16000, H = 10100 puts (0, 0) at (3500, 8600) and (100, 50) at (15500, 2600).
class EditorView : public Editor {
 protected:
  SXEDIOOUONHS& openWorked(const std::vector<Pt>& pts, const std::vector<Ln>& lns = {}) {
    SXEDIOOUONHS& e = open(pts, lns);
    canvas().calls.clear();
    e.resized(16000, 10100);
    return e;
  }
};

TEST_F(EditorView, RedrawDrawsLinesThenMarksThenNumbersAndStoresTheCodes) {
  // Point 3 is deleted: its line is drawn right up to it, and it has no mark.
  openWorked({{0, 0}, {100, 50}, {100, 0, 0}}, {{1, 2, 192}, {2, 3}, {1, 3, 12582912, 0}});
  const auto& calls = canvas().calls;
  std::vector<std::string> kinds;
  for (const auto& c : calls) kinds.push_back(c.what);
  EXPECT_EQ(kinds, (std::vector<std::string>{"clear", "line", "line", "pset", "circle", "pset",
                                             "circle", "text", "text"}));
  // Line 1-2 from (3500, 8600) to (15500, 2600), 30 twips short at both live ends.
  const double L = std::hypot(12000.0, 6000.0);
  ASSERT_EQ(calls[1].at.size(), 4u);
  EXPECT_DOUBLE_EQ(calls[1].at[0], 3500 + 30 * 12000 / L);
  EXPECT_DOUBLE_EQ(calls[1].at[1], 8600 - 30 * 6000 / L);
  EXPECT_DOUBLE_EQ(calls[1].at[2], 15500 - 30 * 12000 / L);
  EXPECT_DOUBLE_EQ(calls[1].at[3], 2600 + 30 * 6000 / L);
  EXPECT_EQ(calls[1].colour, 192);
  // Line 2-3 to the deleted point (100, 0) at (15500, 8600): no gap there; no colour is black.
  EXPECT_EQ(calls[2].at, (std::vector<double>{15500, 2630, 15500, 8600}));
  EXPECT_EQ(calls[2].colour, 0);
  EXPECT_EQ(calls[3].at, (std::vector<double>{3500, 8600}));
  EXPECT_EQ(calls[4].at, (std::vector<double>{3500, 8600, 30}));
  EXPECT_EQ(calls[3].colour, kRedrawColour);
  // Point 1: the line leaves it up and to the right, box 1 above is free.
  EXPECT_EQ(calls[7].text, "1");
  EXPECT_EQ(calls[7].at, (std::vector<double>{3500 - 60, 8600 - 129 - 90 - 46.5}));
  EXPECT_EQ(calls[8].text, "2");
  auto p = points();
  EXPECT_EQ(p[1].LABELPOS.num(), 1);
  EXPECT_EQ(p[2].LABELPOS.num(), 1);
  EXPECT_EQ(p[3].LABELPOS.num(), 1);  // deleted: untouched
  EXPECT_EQ(state().KYKLAKIA, "");
}

TEST_F(EditorView, ALabelAvoidsALineThroughItsFirstBox) {
  // The line from point 2 straight up through point 1 crosses boxes 1 and 2 of point 1, so its
  // number goes to the right (3).
  openWorked({{50, 25}, {50, 0}, {50, 50}}, {{2, 3}});
  auto p = points();
  EXPECT_EQ(p[1].LABELPOS.num(), 3);
  // Point 2 at the foot of the line: box 1 holds the line, box 2 below it is free.
  EXPECT_EQ(p[2].LABELPOS.num(), 2);
}

// What the editor worked out for the drawing before the redraw stored its label places is
// taken over by the drawing stored: it must be what the stored tables give afresh.
TEST_F(EditorView, TheStoreOfLabelPlacesKeepsWhatWasWorkedOutTrue) {
  openWorked({{50, 25}, {50, 0}, {50, 50}, {10, 10, 0}}, {{2, 3}});
  auto d = jobs::sharedDrawing(job());
  ASSERT_TRUE(d.ok());
  const jobs::Drawing& now = **d;
  ASSERT_EQ(now.points[1].LABELPOS.num(), 3);  // moved by the redraw, so stored
  const auto fresh = jobs::DrawingValues::of(now.points, now.lines);
  const auto& kept = valuesOf(now);
  ASSERT_EQ(kept.N(), fresh.N());
  for (int k = 1; k <= fresh.N(); ++k) {
    const auto& a = kept.points[static_cast<size_t>(k)];
    const auto& b = fresh.points[static_cast<size_t>(k)];
    EXPECT_EQ(a.LABELPOS, b.LABELPOS) << k;
    EXPECT_EQ(std::tie(a.X, a.Y, a.Z, a.STATUS), std::tie(b.X, b.Y, b.Z, b.STATUS)) << k;
    const std::string& raw = now.points[k].LABELPOS.raw();
    EXPECT_EQ(labelPlacesOf(now)[static_cast<size_t>(k)], raw.size() == 1 ? raw[0] - '0' : 0) << k;
  }
  EXPECT_EQ(fingerprintOf(now), drawingFingerprint(now.points, now.lines));
}

TEST_F(Editor, OpeningFitsTheWholeDrawingAndAnEmptyDrawingDrawsNothing) {
  open({});
  EXPECT_EQ(state().XMIN, 100000000);
  EXPECT_EQ(state().XMAX, -100000000);
  for (const auto& c : canvas().calls) EXPECT_EQ(c.what, "clear");
  EXPECT_EQ(points().N, 0);
  EXPECT_EQ(ed().Label8.caption, "");
}

TEST_F(Editor, ResetPromptPutsTheBarBack) {
  auto& e = open({{0, 0}, {10, 10}});
  click("ZOOM");
  EXPECT_EQ(e.Text2.width, 800);
  EXPECT_TRUE(e.Text1.visible && e.Text2.visible && e.OKBUTTON.visible);
  EXPECT_FALSE(e.Text3.visible);
  EXPECT_EQ(e.Label3.caption, "ΑΡ. ΣΗΜΕΙΟΥ :");
  EXPECT_EQ(e.Label4.caption, "ΑΚΤΙΝΑ(m) :");
  EXPECT_EQ(focus(), "Text1");
  type("Text1", "1");
  ASSERT_TRUE(d.key("SXEDIOOUONHS", platform::Key::Esc).ok());
  for (auto* t : {&e.Text1, &e.Text2, &e.Text3, &e.Text4}) {
    EXPECT_FALSE(t->visible);
    EXPECT_EQ(t->width, 500);
    EXPECT_EQ(t->text, "");
  }
  EXPECT_EQ(e.Text2.left, 9000);
  EXPECT_EQ(e.Label1.caption, "");
  EXPECT_EQ(e.Label1.left, 150);
  EXPECT_EQ(e.Label1.width, 3250);
  EXPECT_EQ(e.Label7.left, 13700);
  EXPECT_FALSE(e.OKBUTTON.visible);
  EXPECT_EQ(focus(), "ESC");
  EXPECT_EQ(state().BUTTONCLICK, "ZOOM");  // Esc keeps the key
}

TEST_F(Editor, OkTurnsTheLastCommaAndKeepsOldValuesOfEmptyFields) {
  auto& e = open({{0, 0}, {10, 10}});
  click("ZOOM");
  type("Text1", "1,234,5");
  ASSERT_TRUE(d.leave("SXEDIOOUONHS", "Text1").ok());
  EXPECT_EQ(e.Text1.text, "1,234.5");
  // OK turns the last comma again: 1.234.5 reads as 1.234; 12,5 as 12.5.
  type("Text2", "12,5");
  click("OKBUTTON");
  EXPECT_EQ(state().PRVTO, 1.234);
  EXPECT_EQ(state().DEYTERO, 12.5);
  click("ZOOM");
  type("Text1", "2");
  click("OKBUTTON");  // D empty: reads 0 for the check, which refuses; DEYTERO stays
  EXPECT_EQ(state().PRVTO, 2);
  EXPECT_EQ(state().DEYTERO, 12.5);
  EXPECT_EQ(e.Text1.text, "");
  EXPECT_EQ(focus(), "Text1");
}

TEST_F(Editor, EnterMovesOnAndRunsOkInTheLastField) {
  auto& e = open({{0, 0}, {10, 10}});
  click("ZOOM");
  type("Text1", "2");
  ASSERT_TRUE(d.enter("SXEDIOOUONHS", "Text1").ok());
  EXPECT_EQ(focus(), "Text2");
  type("Text2", "3");
  ASSERT_TRUE(d.enter("SXEDIOOUONHS", "Text2").ok());
  EXPECT_EQ(state().XMIN, 7);
  EXPECT_EQ(state().YMAX, 13);
  EXPECT_FALSE(e.Text1.visible);  // the zoom redrew, which resets the bar
  EXPECT_EQ(state().BUTTONCLICK, "ZOOM");
}

TEST_F(Editor, ZoomToAPointTakesHalfAMetreAndDeletedCentres) {
  open({{0, 0}, {10, 10}, {20, 5, 0}});
  struct Case {
    const char* p;
    const char* d;
    bool taken;
  } cases[] = {{"2", "0,4", false}, {"2", "0.5", true}, {"3", "1", true},
               {"4", "1", false},   {"0", "5", false},  {"2", "", false}};
  for (const Case& c : cases) {
    state().XMIN = -999;
    click("ZOOM");
    type("Text1", c.p);
    if (*c.d) type("Text2", c.d);
    click("OKBUTTON");
    EXPECT_EQ(state().XMIN != -999, c.taken) << c.p << " " << c.d;
    EXPECT_EQ(ed().Text1.visible, !c.taken) << c.p << " " << c.d;
  }
  // The deleted point 3 at (20, 5) with D = 1.
  click("ZOOM");
  type("Text1", "3");
  type("Text2", "1");
  click("OKBUTTON");
  EXPECT_EQ(state().XMIN, 19);
  EXPECT_EQ(state().XMAX, 21);
  EXPECT_EQ(state().YMIN, 4);
  EXPECT_EQ(state().YMAX, 6);
  // 0 and 0: everything, and no armed command.
  click("ZOOM");
  type("Text1", "0");
  type("Text2", "0");
  click("OKBUTTON");
  EXPECT_EQ(state().BUTTONCLICK, "");
  EXPECT_EQ(state().XMIN, 0);
  EXPECT_EQ(state().XMAX, 10);
}

TEST_F(Editor, ZoomAllAndTheDragModes) {
  auto& e = open({{0, 0}, {100, 50}});
  e.resized(16000, 10100);
  click("ZOOMR");
  EXPECT_EQ(e.Label1.caption, "ΖΟΟΜ ΣΧΕΤΙΚΟ");
  EXPECT_EQ(e.Label8.caption, "ΖΟΟΜ ΣΧΕΔΙΟΥ ΜΕ ΠΑΤΗΜΑ ΚΑΙ ΣΥΡΣΙΜΟ ΤΟΥ ΠΟΝΤΙΚΙΟΥ");
  EXPECT_FALSE(e.OKBUTTON.visible);
  // From ground (10, 10) to (30, 15), as in the view test: h = 11.5 around (20, 12.5).
  drag(3500 + 1200, 8600 - 1200, 3500 + 3600, 8600 - 1800);
  EXPECT_EQ(e.pointer, platform::Pointer::NoDrop);
  EXPECT_NEAR(*state().XMIN, 8.5, 1e-9);
  EXPECT_NEAR(*state().YMAX, 24, 1e-9);
  EXPECT_EQ(e.Label1.caption, "");  // the redraw reset the bar; the mode stays
  ASSERT_TRUE(d.key("SXEDIOOUONHS", platform::Key::Esc).ok());
  Window before = windowOf(state());
  View v = e.view();
  drag(5000, 5000, 5000, 5000);  // a click re-centres, same size
  EXPECT_NEAR(*state().XMAX - *state().XMIN, before.XMAX - before.XMIN, 1e-9);
  EXPECT_NEAR((*state().XMAX + *state().XMIN) / 2, v.groundX(5000), 1e-9);

  click("KINHSHSXEDIOY");
  EXPECT_EQ(e.Label1.caption, "ΚΙΝΗΣΗ ΣΧΕΔΙΟΥ");
  before = windowOf(state());
  v = e.view();
  drag(6000, 6000, 6600, 5700);
  EXPECT_EQ(e.pointer, platform::Pointer::SizeAll);
  EXPECT_NEAR(*state().XMIN, before.XMIN - 600 / v.S, 1e-9);
  EXPECT_NEAR(*state().YMIN, before.YMIN - 300 / v.S, 1e-9);
  // The next pan starts from the moved window.
  drag(6000, 6000, 6600, 5700);
  EXPECT_NEAR(*state().XMIN, before.XMIN - 1200 / v.S, 1e-9);

  click("ZOOMALL");
  EXPECT_EQ(state().XMIN, 0);
  EXPECT_EQ(state().YMAX, 50);
  // Outside the drag modes a drag changes no window.
  drag(6000, 6000, 9000, 9000);
  EXPECT_EQ(state().XMIN, 0);
  EXPECT_EQ(state().XDOWN, 6000);
  EXPECT_EQ(state().YUP, 9000);
}

TEST_F(Editor, TheStateOutlivesTheCloseBoxAndTheWindowComesBack) {
  auto& e = open({{0, 0}, {10, 10}});
  click("ZOOM");
  type("Text1", "2");
  type("Text2", "1");
  click("OKBUTTON");
  (void)e;
  ASSERT_TRUE(d.close("SXEDIOOUONHS").ok());
  EXPECT_TRUE(d.isShown("EPILOGES"));
  EXPECT_EQ(state().BUTTONCLICK, "ZOOM");
  ASSERT_TRUE(d.click("EPILOGES", "Command2").ok());
  EXPECT_EQ(state().XMIN, 9);
  EXPECT_EQ(state().XMAX, 11);
  EXPECT_FALSE(ed().control("UNDO")->enabled);
  // The exit button goes back the same way.
  click("ESC");
  EXPECT_TRUE(d.isShown("EPILOGES"));
  EXPECT_FALSE(d.isShown("SXEDIOOUONHS"));
}

TEST_F(Editor, ThePanelReadsAsDesignedAndEveryButtonArmsItsCommand) {
  auto& e = open({{0, 0}});
  const std::pair<const char*, const char*> captions[] = {
      {"ZOOM", "ZOOM   W"},         {"ZOOMALL", "ZOOM  ALL"},
      {"ZOOMR", "ΖΟΟΜ   R"},        {"UNDO", "< UNDO "},
      {"POLYGVNIKH", "|| ΠΟΛΥΓΩΝ"}, {"EMPROSUOTOMIA", "ΕΜΠ/ΤOMIA"},
      {"EJOUEN", "ΕΞΩΘΕΝ Χ,Y"},     {"KATATMPARAL", "ΠΑΡΑΛΛΗΛΗ  ΣΕ  ΕΥΘΕΙΑ"},
      {"OKBUTTON", "ΟΚ"},           {"ESC", "ΕΞΟΔΟΣ"},
      {"SXEDIO", "ΣΧΕΔΙΑΣΗ"},       {"KATATMHSEIS", "ΚΑΤΑΤΜΗΣΕΙΣ"}};
  for (auto [name, caption] : captions) {
    ASSERT_NE(e.control(name), nullptr) << name;
    EXPECT_EQ(e.control(name)->caption, caption) << name;
  }
  int buttons = 0;
  for (auto* c : e.controls())
    if (c->kind() == platform::ControlKind::Button && c->container &&
        c->container != &e.EPIKOINVNIA)
      ++buttons;
  // The construction families and the free station below them.
  EXPECT_EQ(buttons, 7 + 6 + 14 + 1 + 4 + 6 + 2);
  EXPECT_EQ(e.control("ELEYUERHSTASH")->caption, "ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ");
  // The panel ends above the colours and the exit button.
  int compared = 0;
  for (auto* c : e.controls())
    if (c->kind() == platform::ControlKind::Frame && c->container == nullptr && c->left < 2885 &&
        c->top > 1083)
      for (auto* below : e.controls())
        if (below->kind() == platform::ControlKind::OptionButton || below == &e.ESC) {
          EXPECT_LT(c->top + c->height, below->top) << c->name() << " over " << below->name();
          ++compared;
        }
  EXPECT_GE(compared, 6 * 7);  // six frames, six colours and the exit button
  // With the partitions every tool button has its command; none is left to arm nothing.
  for (auto* c : e.controls()) {
    if (c->kind() == platform::ControlKind::Button && c->container &&
        c->container != &e.EPIKOINVNIA) {
      EXPECT_NE(commandForButton(c->name()), nullptr) << c->name();
    }
  }
  state().BUTTONCLICK = "ZOOMR";
  click("PARALLHLH");
  EXPECT_EQ(state().BUTTONCLICK, "PARALLHLH");
  EXPECT_TRUE(e.Text1.visible);
}

TEST_F(Editor, PointerShapes) {
  auto& e = open({{0, 0}, {10, 10}});
  EXPECT_EQ(e.pointer, platform::Pointer::Cross);
  ASSERT_TRUE(d.hover("SXEDIOOUONHS", "Label8").ok());
  EXPECT_EQ(e.pointer, platform::Pointer::Cross);
  ASSERT_TRUE(d.hover("SXEDIOOUONHS", "TOMH").ok());
  EXPECT_EQ(e.pointer, platform::Pointer::Arrow);
  mouse(MouseAction::Move, 9000, 6000);  // the arrow stays over the drawing
  EXPECT_EQ(e.pointer, platform::Pointer::Arrow);
  click("KINHSHSXEDIOY");
  mouse(MouseAction::Move, 9000, 6000);
  EXPECT_EQ(e.pointer, platform::Pointer::SizeAll);
  ASSERT_TRUE(d.hover("SXEDIOOUONHS", "GKRI").ok());
  EXPECT_EQ(e.pointer, platform::Pointer::Arrow);
  click("ZOOMR");
  mouse(MouseAction::Move, 9000, 6000);
  EXPECT_EQ(e.pointer, platform::Pointer::NoDrop);
  ASSERT_TRUE(d.hover("SXEDIOOUONHS", "ESC").ok());
  EXPECT_EQ(e.pointer, platform::Pointer::Arrow);
}

TEST_F(Editor, FlashlastBlinksTheNewestPointOverTheSurface) {
  auto& e = open({{0, 0}, {100, 50}, {20, 10}});
  e.resized(16000, 10100);
  canvas().calls.clear();
  e.FLASHLAST();
  ASSERT_EQ(canvas().calls.size(), 1u);
  EXPECT_EQ(canvas().calls[0].what, "flash");
  EXPECT_EQ(canvas().calls[0].at, (std::vector<double>{3500 + 2400, 8600 - 1200}));
}

TEST_F(Editor, DumpPrintsTheStateRecordsInFullPrecision) {
  open({{0, 0}, {0.1, 1.0 / 3}});
  std::ostringstream out;
  platform::dumpScreen(d, "SXEDIOOUONHS", out);
  std::string s = out.str();
  EXPECT_NE(s.find("\nEISAGVGH.BUTTONCLICK \n"), std::string::npos);
  EXPECT_NE(s.find("\nEISAGVGH.XMAX 0.1\n"), std::string::npos);
  EXPECT_NE(s.find("\nEISAGVGH.YMAX 0.3333333333333333\n"), std::string::npos);
  EXPECT_NE(s.find("\nEISAGVGH.PRVTO \n"), std::string::npos);
  EXPECT_NE(s.find("\nUNDO.YBSHM \n"), std::string::npos);
}

TEST_F(Editor, AClickOnAPointTypesItsNumber) {
  auto& e = open({{0, 0}, {100, 50}});
  e.resized(16000, 10100);
  click("ZOOM");
  // Point 2 lies at (15500, 2600): a click two pixels off still hits its mark.
  drag(15530, 2600, 15530, 2600);
  EXPECT_EQ(e.Text1.text, "2");
  EXPECT_EQ(focus(), "Text2");
  drag(9000, 5000, 9000, 5000);  // nothing there
  EXPECT_EQ(e.Text2.text, "");
  mouse(MouseAction::Move, 3500 + 1200, 8600 - 600);
  EXPECT_EQ(e.LabelXY.caption, "X = 10.000   Y = 5.000");
}

}  // namespace
}  // namespace zenko::drawing
