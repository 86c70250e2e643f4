// The editor in the desktop program: its image surface puts the marks on the pixels the view
// gives; opened from the options screen it is maximised, draws, and zooms with the mouse.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/all_screens.h"
#include "drawing/sxediooyonhs.h"
#include "jobs/folders.h"
#include "jobs/lifecycle.h"
#include "ui/image_canvas.h"
#include "ui/qt_desktop.h"
#include "ui/screen_window.h"

namespace zenko::ui {
namespace {

namespace fs = std::filesystem;
using jobs::Field;

constexpr QRgb kMark = 0xFF400040;  // red 64, blue 64

TEST(ImageCanvas, APointLandsOnThePixelsTheViewGives) {
  ImageCanvas c(16000, 10100);
  c.clear(0xFFFFFF);
  drawing::View v = drawing::VIEWSCALE({0, 100, 0, 50}, 16000, 10100);
  platform::EditorState e;
  drawing::DRAWPOINT(c, e, 2, v.sx(100), v.sy(50), 2, drawing::kRedrawColour,
                     drawing::kRedrawColour, 0);
  // (100, 50) at (15500, 2600) twips: pixel (1033, 173); the circle 2 pixels around it.
  EXPECT_EQ(c.image().pixel(1033, 173), kMark);
  for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
    EXPECT_EQ(c.image().pixel(1033 + dx, 173 + dy), kMark) << dx << "," << dy;
  EXPECT_EQ(c.image().pixel(1034, 173), 0xFFFFFFFFu);  // inside the ring
  EXPECT_EQ(c.point(15500, 2600), drawing::kRedrawColour);
  EXPECT_EQ(c.point(-1, 5), platform::kOutside);
  EXPECT_EQ(c.point(16000, 5), platform::kOutside);
  // The number in box 2 (below): ink between its top and its bottom, none beside it.
  drawing::LabelBox b = drawing::labelBox(2, 2, 15500, 2600);
  int ink = 0, beside = 0;
  for (int y = static_cast<int>(b.top / 15) - 3; y <= static_cast<int>((b.top + b.h) / 15); ++y) {
    for (int x = static_cast<int>(b.left / 15); x < static_cast<int>((b.left + b.w) / 15); ++x)
      ink += c.image().pixel(x, y) != 0xFFFFFFFFu;
    for (int x = static_cast<int>(b.left / 15) + 12; x < static_cast<int>(b.left / 15) + 20; ++x)
      beside += c.image().pixel(x, y) != 0xFFFFFFFFu;
  }
  EXPECT_GE(ink, 10);
  EXPECT_EQ(beside, 0);
  // The blink is played by the window: the pixels stay as they were.
  QImage before = c.image().copy();
  c.flash(15500, 2600);
  EXPECT_EQ(c.image(), before);
  EXPECT_EQ(c.takeFlashes().size(), 1u);
}

TEST(EditorWindow, OpensMaximisedFromTheOptionsScreenDrawsAndZooms) {
  std::string tmpl = (fs::temp_directory_path() / "zenko-ed-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  std::string root = tmpl + "/";
  ASSERT_TRUE(jobs::initWorkspace(root).ok());
  jobs::JobRef job{root, "ΣΧΕΔΙΟ"};
  ASSERT_TRUE(jobs::openOrCreateJob(root, job.name).ok());
  jobs::PointsTable p;
  jobs::LinesTable l;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 50.0}, {40.0, 30.0}}) {
    auto& r = p.append();
    r.X = Field::number(x);
    r.Y = Field::number(y);
    r.STATUS = Field::number(1);
  }
  ASSERT_TRUE(jobs::WRITEDRAWING(job, p, l).ok());

  QtDesktop adapter;
  auto& d = adapter.desktop();
  d.state.rootOverride = root;
  app::registerAllScreens(d);
  d.start("ANOIGMA");
  ASSERT_TRUE(d.click("ANOIGMA", "BUTTONARXEIOY").ok());
  ASSERT_TRUE(d.select("ANOIGMA", "List1", 0).ok());
  ASSERT_TRUE(d.click("ANOIGMA", "BUTTONOK").ok());
  auto* button = qobject_cast<QPushButton*>(
      adapter.window("EPILOGES")->widgetFor(d.screen("EPILOGES").control("Command2")));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ScreenWindow* w = adapter.window("SXEDIOOUONHS");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // The size of the window reaches the model after the event; the view follows it.
  QTRY_COMPARE(d.screen("SXEDIOOUONHS").width, w->width() * 15);
  auto& ed = d.screen<drawing::SXEDIOOUONHS>("SXEDIOOUONHS");
  auto* canvas = dynamic_cast<ImageCanvas*>(ed.canvas());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->image().width(), w->width());
  drawing::View v = ed.view();
  EXPECT_EQ(canvas->point(v.sx(40), v.sy(30)), drawing::kRedrawColour);
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);

  // The drag zoom by the mouse on the bare surface.
  QTest::mouseClick(qobject_cast<QPushButton*>(w->widgetFor(ed.control("ZOOMR"))), Qt::LeftButton);
  drawing::Window before = drawing::windowOf(d.state.EISAGVGH);
  QPoint from(static_cast<int>(v.sx(40) / 15), static_cast<int>(v.sy(30) / 15));
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(w, from + QPoint(40, 0));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
  drawing::Window after = drawing::windowOf(d.state.EISAGVGH);
  EXPECT_LT(after.XMAX - after.XMIN, before.XMAX - before.XMIN);
  EXPECT_EQ(w->cursor().shape(), Qt::ForbiddenCursor);

  // "ΕΞΟΔΟΣ" goes back to the options screen.
  QTest::mouseClick(qobject_cast<QPushButton*>(w->widgetFor(ed.control("ESC"))), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(adapter.window("EPILOGES")->isVisible());
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace zenko::ui
