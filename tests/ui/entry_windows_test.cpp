// The general data screen and the entry screens in real windows: what the widgets show follows
// the models, clicks and keys reach them. With ZENKO_SHOTS set to a folder, each window is also
// saved there as a picture for a look.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QRadioButton>
#include <string>

#include "app/all_screens.h"
#include "jobs/sections.h"
#include "ui/ui_fixture.h"

namespace zenko::ui {
namespace {

// Fixture whose SetUp drives the program from the opening screen through a new job named ΑΓΡΟΣ to
// the general data window, so every test begins there. It leans on Smoke for the adapter, root_
// and the helpers click, win, widget and seen.
class EntryWindows : public Smoke {
 protected:
  void SetUp() override {
    Smoke::SetUp();
    auto& d = adapter.desktop();
    // The root is pointed at the test's own root_ before the first screen starts, so the job is
    // created under it.
    d.state.rootOverride = root_;
    app::registerAllScreens(d);
    d.start("ANOIGMA");
    // The opening screen is driven through the model, each step as its own user event; only the
    // options screen is reached by a real widget click.
    modelEvent([&] { return d.click("ANOIGMA", "BUTTONNEA"); });
    modelEvent([&] { return d.type("ANOIGMA", "Text1", "ΑΓΡΟΣ"); });
    modelEvent([&] { return d.click("ANOIGMA", "BUTTONOK"); });
    click("EPILOGES", "Command1");
    // Checking win() before isVisible() keeps a missing window from being dereferenced; a fatal
    // failure here makes gtest skip the test body.
    ASSERT_TRUE(win("GENIKADEDOMENA") && win("GENIKADEDOMENA")->isVisible());
  }
  void modelEvent(const std::function<Status()>& e) { adapter.userEvent(e); }
  // Clicks the radio button of the general data option with index i as a user would, on the real
  // widget.
  void clickOption(int i) {
    auto* r = widget<QRadioButton>("GENIKADEDOMENA", "Option1(" + std::to_string(i) + ")");
    ASSERT_NE(r, nullptr);
    // A hidden button would take the click without effect, so its visibility is asserted first,
    // with the index in the message.
    ASSERT_TRUE(r->isVisible()) << i;
    // The click lands 8 pixels in from the left edge, halfway down, near the button's round mark
    // rather than its caption.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
  }
  void typeField(const std::string& screen, const std::string& control, const std::string& t) {
    auto& d = adapter.desktop();
    modelEvent([&] { return d.type(screen, control, t); });
  }
  // Every shown empty grid field gets a number, in one event: OK stores only numbers.
  void fillShown(const std::string& screen) {
    auto& d = adapter.desktop();
    modelEvent([&] {
      // Only the Text1 fields that are shown and still empty get "1"; values typed earlier stay as
      // they are.
      for (auto* c : d.screen(screen).controls())
        if (c->name() == "Text1" && c->shown() && c->text.empty()) c->text = "1";
      return Status{};
    });
  }
  void shot(const std::string& screen, const std::string& file) {
    // Without ZENKO_SHOTS, no picture is saved and the test is unchanged.
    const char* dir = getenv("ZENKO_SHOTS");
    if (!dir) return;
    // Pending events are processed first, so the grab shows what the models last set.
    QApplication::processEvents();
    win(screen)->grab().save(QString::fromStdString(std::string(dir) + "/" + file + ".png"));
  }
};

TEST_F(EntryWindows, GeneralDataShowsWhatTheOptionsCallFor) {
  EXPECT_EQ(win("GENIKADEDOMENA")->windowTitle(), "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ - ΜΕΓΕΘΟΣ ΕΡΓΑΣΙΑΣ");
  EXPECT_TRUE(seen("GENIKADEDOMENA", "Option1(3)"));
  EXPECT_FALSE(seen("GENIKADEDOMENA", "Option1(4)"));
  EXPECT_FALSE(seen("GENIKADEDOMENA", "Frame1(3)"));
  shot("GENIKADEDOMENA", "general_new");

  // Clicks made later in a group replace earlier ones: after this run, option 11 is checked and
  // option 9 is not.
  for (int o : {0, 5, 7, 11, 16}) clickOption(o);
  EXPECT_TRUE(widget<QRadioButton>("GENIKADEDOMENA", "Option1(11)")->isChecked());
  EXPECT_FALSE(widget<QRadioButton>("GENIKADEDOMENA", "Option1(9)")->isChecked());
  for (const char* c : {"Text1(3)", "Text1(10)", "Label1(14)", "Picture3", "Check1", "Frame1(6)"})
    EXPECT_TRUE(seen("GENIKADEDOMENA", c)) << c;
  for (const char* c : {"Text1(0)", "Text1(15)", "Picture1", "Picture7"})
    EXPECT_FALSE(seen("GENIKADEDOMENA", c)) << c;
  EXPECT_EQ(widget<QLabel>("GENIKADEDOMENA", "Label1(13)")->text(), "Bα(grand) :");
  typeField("GENIKADEDOMENA", "Text1(1)", "3");
  typeField("GENIKADEDOMENA", "Text1(2)", "2");
  // A decimal comma is typed here; on leaving the field it is shown as a point, "4500.25".
  typeField("GENIKADEDOMENA", "Text1(5)", "4500,25");
  modelEvent([&] { return adapter.desktop().leave("GENIKADEDOMENA", "Text1(5)"); });
  EXPECT_EQ(widget<QLineEdit>("GENIKADEDOMENA", "Text1(5)")->text(), "4500.25");
  // Ticking Check1 at (6, 6), on its box, brings Picture7 into view.
  QTest::mouseClick(widget<QCheckBox>("GENIKADEDOMENA", "Check1"), Qt::LeftButton, {},
                    QPoint(6, 6));
  EXPECT_TRUE(seen("GENIKADEDOMENA", "Picture7"));
  shot("GENIKADEDOMENA", "general_kind11_heights");

  clickOption(12);
  for (int i = 15; i <= 22; ++i) EXPECT_TRUE(seen("GENIKADEDOMENA", "Text1(" + std::to_string(i) + ")")) << i;
  shot("GENIKADEDOMENA", "general_kind12_heights");
  clickOption(1);
  EXPECT_TRUE(seen("GENIKADEDOMENA", "Text1(0)"));
  EXPECT_FALSE(seen("GENIKADEDOMENA", "Text1(1)"));
  shot("GENIKADEDOMENA", "general_keyboard");
}

TEST_F(EntryWindows, EntryScreensPageInRealWindows) {
  auto& d = adapter.desktop();
  for (int o : {0, 5, 7, 11}) clickOption(o);
  typeField("GENIKADEDOMENA", "Text1(1)", "30");
  typeField("GENIKADEDOMENA", "Text1(2)", "27");
  click("GENIKADEDOMENA", "Command2");
  ASSERT_TRUE(win("DEDOMENAODEYSHSTAXYMETRIKES") && win("DEDOMENAODEYSHSTAXYMETRIKES")->isVisible());
  EXPECT_FALSE(win("GENIKADEDOMENA")->isVisible());
  EXPECT_FALSE(seen("DEDOMENAODEYSHSTAXYMETRIKES", "Text1(1)"));
  EXPECT_TRUE(seen("DEDOMENAODEYSHSTAXYMETRIKES", "Text1(149)"));
  // Fields 0 to 11 get "100,5" to "111,5", with the decimal comma a user would type.
  for (int i = 0; i < 12; ++i) typeField("DEDOMENAODEYSHSTAXYMETRIKES", "Text1(" + std::to_string(i) + ")", std::to_string(100 + i) + ",5");
  shot("DEDOMENAODEYSHSTAXYMETRIKES", "observations_page1");
  // The page shown is filled before each page change or finish, as the screen's OK stores only
  // numbers.
  fillShown("DEDOMENAODEYSHSTAXYMETRIKES");
  click("DEDOMENAODEYSHSTAXYMETRIKES", "Command2");
  EXPECT_EQ(widget<QLabel>("DEDOMENAODEYSHSTAXYMETRIKES", "Label11")->text(), "2");
  EXPECT_EQ(widget<QLabel>("DEDOMENAODEYSHSTAXYMETRIKES", "Label9(3)")->text(), "29");
  EXPECT_FALSE(seen("DEDOMENAODEYSHSTAXYMETRIKES", "Label9(4)"));
  typeField("DEDOMENAODEYSHSTAXYMETRIKES", "Text1(0)", "1,52");
  shot("DEDOMENAODEYSHSTAXYMETRIKES", "observations_last_page");
  fillShown("DEDOMENAODEYSHSTAXYMETRIKES");
  click("DEDOMENAODEYSHSTAXYMETRIKES", "Command3");

  ASSERT_TRUE(win("DEDOMENAODEYSHSDIAKLADOSH") && win("DEDOMENAODEYSHSDIAKLADOSH")->isVisible());
  EXPECT_EQ(widget<QLabel>("DEDOMENAODEYSHSDIAKLADOSH", "Label9(0)")->text(), "31");
  typeField("DEDOMENAODEYSHSDIAKLADOSH", "Text1(0)", "2");
  shot("DEDOMENAODEYSHSDIAKLADOSH", "branch_page1");
  fillShown("DEDOMENAODEYSHSDIAKLADOSH");
  click("DEDOMENAODEYSHSDIAKLADOSH", "Command2");
  shot("DEDOMENAODEYSHSDIAKLADOSH", "branch_last_page");
  fillShown("DEDOMENAODEYSHSDIAKLADOSH");
  click("DEDOMENAODEYSHSDIAKLADOSH", "Command3");

  const std::string st = "DEDOMENATAXYMETRIKVNSHMEIVN";
  ASSERT_TRUE(win(st) && win(st)->isVisible());
  typeField(st, "Text2", "2");
  typeField(st, "Text3", "0");
  typeField(st, "Text5", "130");
  // The station count typed into Text5 takes effect on Enter; only then does the grid reach
  // Text1(239).
  modelEvent([&] { return d.enter(st, "Text5"); });
  EXPECT_TRUE(seen(st, "Text1(239)"));
  shot(st, "station_page1");
  fillShown(st);
  // A page change of the largest station, mirrored into the 240 fields, is quick.
  QElapsedTimer t;
  t.start();
  click(st, "Command3");
  click(st, "Command3");
  qint64 ms = t.elapsed();
  RecordProperty("two_page_changes_ms", static_cast<int>(ms));
  EXPECT_LT(ms, 2000);
  EXPECT_EQ(widget<QLabel>(st, "Label21")->text(), "3");
  EXPECT_TRUE(seen(st, "Text1(39)"));
  EXPECT_FALSE(seen(st, "Text1(40)"));
  shot(st, "station_last_page");
  fillShown(st);
  click(st, "Command2");
  fillShown(st);
  click(st, "Command4");
  EXPECT_TRUE(win("EPILOGES")->isVisible());
}

TEST_F(EntryWindows, ASingleStationJobAndKeyboardPoints) {
  auto& d = adapter.desktop();
  // Options 0, 5 and 6 make a single station job: Text2 is hidden and Text4 is offered instead.
  for (int o : {0, 5, 6}) clickOption(o);
  click("GENIKADEDOMENA", "Command2");
  const std::string st = "DEDOMENATAXYMETRIKVNSHMEIVN";
  ASSERT_TRUE(win(st) && win(st)->isVisible());
  EXPECT_FALSE(seen(st, "Text2"));
  EXPECT_TRUE(seen(st, "Text4"));
  typeField(st, "Text4", "1,55");
  typeField(st, "Text5", "4");
  modelEvent([&] { return d.enter(st, "Text5"); });
  typeField(st, "Text1(0)", "12,5");
  shot(st, "single_station");
  // Command1 goes back from the station screen to the general data window.
  click(st, "Command1");
  ASSERT_TRUE(win("GENIKADEDOMENA")->isVisible());

  // Option 1 is keyboard point entry: Text1(0) takes the number of points, here 120.
  clickOption(1);
  typeField("GENIKADEDOMENA", "Text1(0)", "120");
  click("GENIKADEDOMENA", "Command2");
  const std::string pts = "DEDOMENASYNTETAGMENES";
  ASSERT_TRUE(win(pts) && win(pts)->isVisible());
  for (int i = 0; i < 9; ++i) typeField(pts, "Text1(" + std::to_string(i) + ")", std::to_string(4500 + i) + ",125");
  shot(pts, "points_page1");
  click(pts, "Command2");
  click(pts, "Command2");
  // On the last page, the labels end at Label5(19), which reads 120.
  EXPECT_EQ(widget<QLabel>(pts, "Label5(19)")->text(), "120");
  EXPECT_FALSE(seen(pts, "Label5(20)"));
  shot(pts, "points_last_page");
  // The pages are walked back from the last to the first, filling each in turn; the nullptr entry
  // fills the first page without a click, and Command3 then finishes.
  for (const char* back : std::initializer_list<const char*>{"Command1", "Command1", nullptr}) {
    fillShown(pts);
    if (back) click(pts, back);
  }
  click(pts, "Command3");
  EXPECT_TRUE(win("EPILOGES")->isVisible());
}

}  // namespace
}  // namespace zenko::ui
