// The real windows, built by the Qt adapter and clicked through as a user would: start, new
// job, options, exit. The widgets must show what the models hold.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <string>

#include "app/all_screens.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "ui/qt_desktop.h"
#include "ui/screen_window.h"
#include "ui/ui_fixture.h"

namespace zenko::ui {
namespace {

TEST_F(Smoke, StartNewJobOptionsExit) {
  auto& d = adapter.desktop();
  d.state.rootOverride = root_;
  app::registerAllScreens(d);
  d.show("ANOIGMA");
  adapter.mirror();

  // Title page.
  ASSERT_NE(win("ANOIGMA"), nullptr);
  EXPECT_TRUE(win("ANOIGMA")->isVisible());
  EXPECT_EQ(win("ANOIGMA")->windowTitle(), "ΠΙΝΑΚΑΣ ΔΙΑΧΕΙΡΙΣΗΣ ΑΡΧΕΙΩΝ");
  EXPECT_EQ(widget<QLabel>("ANOIGMA", "Label4")->text(), "ZENKO");
  EXPECT_EQ(widget<QPushButton>("ANOIGMA", "BUTTONNEA")->text(), "ΝΕΑ ΕΡΓΑΣΙΑ");
  for (const char* c : {"Label4", "Label5", "BUTTONNEA", "BUTTONARXEIOY", "BUTTONAKYRO"})
    EXPECT_TRUE(seen("ANOIGMA", c)) << c;
  for (const char* c : {"Text1", "BUTTONOK", "List1", "BUTTONDIAGRAFH", "Label3"})
    EXPECT_FALSE(seen("ANOIGMA", c)) << c;
  EXPECT_EQ(win("EPILOGES"), nullptr);  // built when first shown

  // New job: the name box appears; a Greek name typed key by key reaches the model.
  click("ANOIGMA", "BUTTONNEA");
  EXPECT_TRUE(seen("ANOIGMA", "Text1"));
  EXPECT_TRUE(seen("ANOIGMA", "BUTTONOK"));
  EXPECT_FALSE(seen("ANOIGMA", "BUTTONSAVEAS"));
  EXPECT_EQ(d.focus(), &model("ANOIGMA", "Text1"));
  auto* name = widget<QLineEdit>("ANOIGMA", "Text1");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->maxLength(), 20);
  // The double quote cannot go into a job file: the model refuses it and the box follows.
  typeInto(name, "ΑΓΡΟΣ \"1\"");
  EXPECT_EQ(model("ANOIGMA", "Text1").text, "ΑΓΡΟΣ 1");
  EXPECT_EQ(name->text(), "ΑΓΡΟΣ 1");

  // Open: the options screen over the background, the manager hidden.
  click("ANOIGMA", "BUTTONOK");
  ASSERT_NE(win("EPILOGES"), nullptr);
  ASSERT_NE(win("FONTO"), nullptr);
  EXPECT_FALSE(win("ANOIGMA")->isVisible());
  EXPECT_TRUE(win("FONTO")->isVisible());
  EXPECT_TRUE(win("EPILOGES")->isVisible());
  EXPECT_EQ(win("EPILOGES")->windowTitle(), "ΠΙΝΑΚΑΣ ΕΠΙΛΟΓΩΝ ΕΡΓΑΣΙΑΣ");
  EXPECT_EQ(widget<QLabel>("EPILOGES", "Label4")->text(), "ΑΓΡΟΣ 1");
  EXPECT_EQ(widget<QLabel>("EPILOGES", "Label1")->text(), "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΝΕΟ ΕΡΓΟ");
  EXPECT_EQ(widget<QPushButton>("EPILOGES", "Command3")->text(), "ΑΡΧΕΙΟ  .DXF");
  EXPECT_EQ(widget<QLineEdit>("EPILOGES", "Text1")->text(), "");
  EXPECT_EQ(widget<QLineEdit>("EPILOGES", "Text1")->maxLength(), 60);
  // For a window manager: the options screen is a fixed-size dialog (no minimise, no maximise)
  // kept above the background, which has no close box.
  auto flags = win("EPILOGES")->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(win("EPILOGES")->minimumSize(), win("EPILOGES")->maximumSize());
  EXPECT_FALSE(win("FONTO")->windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_NE(win("EPILOGES")->windowHandle(), nullptr);
  EXPECT_EQ(win("EPILOGES")->windowHandle()->transientParent(), win("FONTO")->windowHandle());

  auto* desc = widget<QLineEdit>("EPILOGES", "Text1");
  auto* owners = widget<QLineEdit>("EPILOGES", "Text2");
  desc->setFocus();
  typeInto(desc, "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ");
  owners->setFocus();
  typeInto(owners, "ΙΩΑΝΝΟΥ");
  EXPECT_EQ(model("EPILOGES", "Text1").text, "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ");
  EXPECT_EQ(model("EPILOGES", "Text2").text, "ΙΩΑΝΝΟΥ");

  // Exit: the site data saved, the manager back on its title page.
  click("EPILOGES", "Command4");
  EXPECT_FALSE(win("EPILOGES")->isVisible());
  EXPECT_TRUE(win("ANOIGMA")->isVisible());
  EXPECT_TRUE(seen("ANOIGMA", "Label4"));
  EXPECT_FALSE(seen("ANOIGMA", "Text1"));
  auto site = jobs::READSITE(jobs::JobRef{root_, "ΑΓΡΟΣ 1"});
  ASSERT_TRUE(site.ok()) << site.message();
  EXPECT_EQ(site->description, "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ");
  EXPECT_EQ(site->owners, "ΙΩΑΝΝΟΥ");

  // The archive list shows the model's rows; clicking one fills the name box.
  click("ANOIGMA", "BUTTONARXEIOY");
  auto* list = widget<QListWidget>("ANOIGMA", "List1");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(seen("ANOIGMA", "List1"));
  EXPECT_TRUE(seen("ANOIGMA", "Label2"));
  EXPECT_EQ(name->text(), "");  // the model emptied the name box
  ASSERT_EQ(list->count(), 1);
  ASSERT_EQ(model("ANOIGMA", "List1").items.size(), 1u);
  EXPECT_EQ(list->item(0)->text(), qs(model("ANOIGMA", "List1").items[0]));
  EXPECT_TRUE(list->item(0)->text().startsWith("ΑΓΡΟΣ 1   "));
  EXPECT_TRUE(list->font().fixedPitch());
  QRect row = list->visualItemRect(list->item(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  EXPECT_EQ(model("ANOIGMA", "Text1").text, "ΑΓΡΟΣ 1");
  EXPECT_EQ(name->text(), "ΑΓΡΟΣ 1");

  // Opened again, the options screen shows what its activation read from the file.
  click("ANOIGMA", "BUTTONOK");
  EXPECT_TRUE(win("EPILOGES")->isVisible());
  EXPECT_EQ(widget<QLabel>("EPILOGES", "Label1")->text(), "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΕΡΓΟ AΡXEIOY");
  EXPECT_EQ(desc->text(), "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ");
  EXPECT_EQ(owners->text(), "ΙΩΑΝΝΟΥ");
  // The manager, hidden behind it, takes no clicks.
  QTest::mouseClick(widget<QPushButton>("ANOIGMA", "BUTTONAKYRO"), Qt::LeftButton);
  EXPECT_FALSE(d.ended());
  click("EPILOGES", "Command4");

  // "ΤΕΛΟΣ" ends the program.
  click("ANOIGMA", "BUTTONAKYRO");
  EXPECT_TRUE(d.ended());
}

// The window's close box, as the window system delivers it: the screen is closed and its
// window comes back built anew for the fresh model.
TEST_F(Smoke, CloseBoxClosesTheScreenAndItStartsAfresh) {
  auto& d = adapter.desktop();
  d.state.rootOverride = root_;
  app::registerAllScreens(d);
  d.show("ANOIGMA");
  adapter.mirror();
  click("ANOIGMA", "BUTTONNEA");
  typeInto(widget<QLineEdit>("ANOIGMA", "Text1"), "ΛΟΦΟΣ");
  click("ANOIGMA", "BUTTONOK");
  ASSERT_NE(win("EPILOGES"), nullptr);
  // A mark on this model that only a fresh model would lack (its activation leaves it).
  model("EPILOGES", "Label6").caption = "ΣΗΜΑΔΙ";
  auto* owners = widget<QLineEdit>("EPILOGES", "Text2");
  owners->setFocus();
  typeInto(owners, "ΔΗΜΟΣ");

  ASSERT_NE(win("EPILOGES")->windowHandle(), nullptr);
  win("EPILOGES")->windowHandle()->close();
  QApplication::processEvents();
  EXPECT_FALSE(d.isShown("EPILOGES"));
  EXPECT_TRUE(win("ANOIGMA")->isVisible());
  EXPECT_TRUE(seen("ANOIGMA", "Label4"));
  EXPECT_EQ(jobs::READSITE(jobs::JobRef{root_, "ΛΟΦΟΣ"})->owners, "ΔΗΜΟΣ");
  if (win("EPILOGES")) {
    EXPECT_FALSE(win("EPILOGES")->isVisible());
  }

  click("ANOIGMA", "BUTTONARXEIOY");
  QTest::mouseClick(widget<QListWidget>("ANOIGMA", "List1")->viewport(), Qt::LeftButton,
                    Qt::NoModifier,
                    widget<QListWidget>("ANOIGMA", "List1")
                        ->visualItemRect(widget<QListWidget>("ANOIGMA", "List1")->item(0))
                        .center());
  click("ANOIGMA", "BUTTONOK");
  EXPECT_NE(model("EPILOGES", "Label6").caption, "ΣΗΜΑΔΙ");
  ASSERT_NE(win("EPILOGES"), nullptr);
  EXPECT_EQ(&win("EPILOGES")->form(), &d.screen("EPILOGES"));
  EXPECT_TRUE(win("EPILOGES")->isVisible());
  EXPECT_EQ(widget<QLineEdit>("EPILOGES", "Text2")->text(), "ΔΗΜΟΣ");
  EXPECT_EQ(widget<QLabel>("EPILOGES", "Label4")->text(), "ΛΟΦΟΣ");
  EXPECT_EQ(widget<QLabel>("EPILOGES", "Label6")->text(), qs(model("EPILOGES", "Label6").caption));
}

}  // namespace
}  // namespace zenko::ui

int main(int argc, char** argv) {
  // Windows need no display here.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform cannot raise windows and says so on every mirror.
  static QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
        if (!msg.contains("does not support raise()")) previous(type, ctx, msg);
      });
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
