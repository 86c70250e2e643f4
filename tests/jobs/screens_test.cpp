// The job manager, the options screen and the delete and copy screens, driven headless through
// the Desktop as a user would drive them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "jobs/anoigma.h"
#include "jobs/catalogue.h"
#include "jobs/epiloges.h"
#include "jobs/folders.h"
#include "jobs/fonto.h"
#include "jobs/sections.h"
#include "jobs/desktop_probe.h"
#include "jobs/test_workspace.h"
#include "platform/desktop.h"
#include "text/codec.h"

namespace zenko::jobs {
namespace {

namespace fs = std::filesystem;
using platform::Control;
using platform::ControlKind;
using platform::Key;
using zenko::testing::crlfFile;
using zenko::testing::richJob;
using zenko::testing::slurp;
using zenko::testing::spit;

// Caption that EPILOGES puts in Label1 when the job was just created; the archive variant below
// marks a job that already existed.
const std::string kNoticeNewText = "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΝΕΟ ΕΡΓΟ";
// A, X, E, I, O, Y of the last word are Latin letters.
const std::string kNoticeArchiveText = "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΕΡΓΟ A\xCE\xA1XEIOY";

// Stands in for a screen of a later subsystem: returns to the options screen.
class Stand : public platform::Form {
 public:
  // A bare form with the three controls the tests touch; EPILOGES sets the caption of Label2
  // itself, as the DXF check further down shows.
  Stand(platform::Desktop& d, const std::string& name)
      : Form(d, name),
        Label2(*this, "Label2", ControlKind::Label),
        Text1(*this, "Text1", ControlKind::TextBox),
        BACK(*this, "BACK", ControlKind::Button) {}
  Control Label2, Text1, BACK;
  // Every control but BACK is ignored. BACK hides this screen rather than closing it, so its typed
  // text is still there when it is shown again.
  void click(Control& c) override {
    if (&c != &BACK) return;
    desktop().hide(name());
    desktop().show("EPILOGES");
  }
  // Returning true lets the desktop close the screen. A closed Stand comes back with empty fields,
  // unlike one that was only hidden.
  bool closeBox() override {
    desktop().show("EPILOGES");
    return true;
  }
};

class Screens : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX of the buffer in place, which is why it gets tmpl.data(). base_ is
  // the directory itself; root_ adds the trailing slash that every path built below relies on.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zenko-screens-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    base_ = tmpl;
    root_ = tmpl + "/";
    ASSERT_OK(initWorkspace(root_));
    registerScreens();
    // Set before any screen is shown, so the manager takes this root instead of deriving one from
    // the working directory; TheRootFollowsTheWorkingDirectory clears it to test that path.
    d.state.rootOverride = root_;
  }
  void TearDown() override { fs::remove_all(base_); }
  // Called from SetUp, once the fixture is fully built, so an override such as JobScreensOnly's
  // takes effect.
  virtual void registerScreens() { app::registerAllScreens(d); }

  void registerStand(const std::string& name) {
    // name is captured by value because the factory may run after the caller's string is gone.
    d.registerScreen(
        name, [name](platform::Desktop& desk) { return std::make_unique<Stand>(desk, name); });
  }

  // Job files live under ZENKO/QKFILE and the catalogue in ZENKO/QKJUST/LISTFILES. The catalogue
  // holds one name per line, newest first, and ends with an "EOF" line.
  std::string jobPath(const std::string& name) const { return root_ + "ZENKO/QKFILE/" + name; }
  std::string cataloguePath() const { return root_ + "ZENKO/QKJUST/LISTFILES"; }
  void writeCatalogue(const std::vector<std::string>& lines) const {
    spit(cataloguePath(), crlfFile(lines));
  }
  // Creates a fresh job and then overwrites its site data. It adds no catalogue line; callers
  // write the catalogue themselves.
  void writeJob(const std::string& name, const std::string& desc, const std::string& owners) {
    ASSERT_OK(NEWJOBFILE(JobRef{root_, name}));
    ASSERT_OK(WRITESITE(JobRef{root_, name}, SiteData{desc, owners}));
  }
  // Every file below the root with its bytes: a refused operation must leave it equal.
  std::vector<std::pair<std::string, std::string>> snapshot() const {
    // The whole tree below base_ is taken, so a stray temporary or backup file makes two snapshots
    // differ.
    return testing::treeSnapshot(base_);
  }

  Control& ctl(const std::string& screen, const std::string& name) {
    return zenko::testing::controlOf(d, screen, name);
  }
  std::vector<std::string> shown() const { return zenko::testing::shownScreenNames(d); }
  std::string active() const { return zenko::testing::activeName(d); }
  std::string focus() const { return zenko::testing::focusName(d); }
  std::set<std::string> shownControls(const std::string& screen) {
    std::set<std::string> names;
    for (auto* c : d.screen(screen).controls())
      if (c->shown()) names.insert(c->fullName());
    return names;
  }
  // The rows as displayed, each with its name, description and owners laid out by listRow.
  std::vector<std::string> listRows() { return ctl("ANOIGMA", "List1").items; }
  std::vector<std::string> listNames() {
    std::vector<std::string> names;
    // selectRow turns a displayed row back into the job name that selecting it puts in the name
    // box.
    for (const auto& row : listRows()) names.push_back(selectRow(row));
    return names;
  }

  // From the title page or archive: a new job by name, leaving the options screen open.
  void openByName(const std::string& name) {
    // BUTTONNEA is shown in both start and archive mode, so this works from either. An ASSERT
    // failing here returns only from this helper; the test goes on and fails at its next check.
    ASSERT_OK(d.click("ANOIGMA", "BUTTONNEA"));
    ASSERT_OK(d.type("ANOIGMA", "Text1", name));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(active(), "EPILOGES");
  }
  // Command4 is the exit button: it saves section 1 and returns to the manager in start mode.
  void exitJob() { ASSERT_OK(d.click("EPILOGES", "Command4")); }

  std::string base_, root_;
  platform::RecordingPort port;
  platform::Desktop d{port};
};

// The exact set of shown controls per mode, compared as a whole, so one extra shown control fails
// as surely as a missing one.
const std::set<std::string> kStartMode = {"BUTTONNEA", "BUTTONARXEIOY", "Label4",     "Label5",
                                          "Label7",    "Label6",        "BUTTONAKYRO"};
// Start mode plus the name box, its label and OK.
const std::set<std::string> kNewJobMode = {"BUTTONNEA", "BUTTONARXEIOY", "Label4", "Label5",
                                           "Label7",    "Label6",        "Label1", "Text1",
                                           "BUTTONOK",  "BUTTONAKYRO"};
// Start-mode labels Label4, Label5 and Label7 go; the column heading, the list and the delete,
// copy and join buttons come in.
const std::set<std::string> kArchiveMode = {"BUTTONNEA",    "BUTTONARXEIOY",  "Label6",
                                            "Label2",       "List1",          "Label1",
                                            "Text1",        "BUTTONOK",       "BUTTONDIAGRAFH",
                                            "BUTTONSAVEAS", "BUTTONSYNENOSH", "BUTTONAKYRO"};

// ---- start, modes ----

TEST_F(Screens, StartShowsTheTitlePageWithThreeButtons) {
  // The first show with no job open: only the manager, without the background.
  d.show("ANOIGMA");
  EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
  EXPECT_EQ(active(), "ANOIGMA");
  // The root comes from rootOverride, set in SetUp.
  EXPECT_EQ(d.state.root, root_);
  EXPECT_EQ(shownControls("ANOIGMA"), kStartMode);
  EXPECT_EQ(ctl("ANOIGMA", "Label4").caption, "ZENKO");
  EXPECT_EQ(ctl("ANOIGMA", "Label5").caption, "ΠΡΟΓΡΑΜΜΑ ΤΟΠΟΓΡΑΦΙΑΣ");
  EXPECT_EQ(ctl("ANOIGMA", "BUTTONNEA").caption, "ΝΕΑ ΕΡΓΑΣΙΑ");
  EXPECT_EQ(ctl("ANOIGMA", "BUTTONARXEIOY").caption, "ΕΡΓΑΣΙΕΣ ΑΡΧΕΙΟΥ");
  EXPECT_EQ(ctl("ANOIGMA", "BUTTONAKYRO").caption, "ΤΕΛΟΣ");
  // port.messages records every message box, so an empty list means the user saw none.
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(Screens, ModesSetTheControlsAsTheirTableSays) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");

  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  EXPECT_EQ(ctl("ANOIGMA", "Label2").caption,
            " ONOMA ΑΡΧΕΙΟY             ΠΕΡΙΓΡΑΦΗ ΕΡΓΑΣΙΑΣ - ΘΕΣΗ                                  "
            "       ΕΡΓΟΔΟΤΕΣ");
  // Selecting a row fills the name box with that row's job name.
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  EXPECT_EQ(ctl("ANOIGMA", "Text1").text, "ΑΓΡΟΣ");

  // New-job mode: the name box emptied, with the cursor in it; no delete, copy or join.
  ASSERT_OK(d.click("ANOIGMA", "BUTTONNEA"));
  EXPECT_EQ(shownControls("ANOIGMA"), kNewJobMode);
  EXPECT_EQ(ctl("ANOIGMA", "Text1").text, "");
  EXPECT_EQ(focus(), "ANOIGMA.Text1");

  // Switching back to archive mode keeps the name box empty rather than restoring the earlier
  // selection.
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  EXPECT_EQ(ctl("ANOIGMA", "Text1").text, "");
  EXPECT_TRUE(port.messages.empty());
}

// ---- open or create ----

TEST_F(Screens, CreatingInAnEmptyCatalogueOpensTheOptionsScreenOverTheBackground) {
  d.show("ANOIGMA");
  openByName("ΑΓΡΟΣ 1");
  // The catalogue gains the new name above its "EOF" line.
  EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΑΓΡΟΣ 1", "EOF"}));
  ASSERT_TRUE(fs::exists(jobPath("ΑΓΡΟΣ 1")));
  std::string fresh = slurp(jobPath("ΑΓΡΟΣ 1"));
  // Overwriting with a fresh NEWJOBFILE and comparing shows that opening created a standard new
  // file and wrote nothing more into it.
  ASSERT_OK(NEWJOBFILE(JobRef{root_, "ΑΓΡΟΣ 1"}));
  EXPECT_EQ(fresh, slurp(jobPath("ΑΓΡΟΣ 1")));

  // The background sits behind the options screen; the manager is hidden, not closed.
  EXPECT_EQ(shown(), (std::vector<std::string>{"FONTO", "EPILOGES"}));
  EXPECT_FALSE(d.isShown("ANOIGMA"));
  // With the background disabled, all input goes to EPILOGES.
  EXPECT_FALSE(d.isEnabled("FONTO"));
  EXPECT_TRUE(d.isEnabled("EPILOGES"));
  EXPECT_EQ(d.state.jobName, "ΑΓΡΟΣ 1");
  EXPECT_EQ(ctl("EPILOGES", "Label4").caption, "ΑΓΡΟΣ 1");
  EXPECT_EQ(ctl("EPILOGES", "Label1").caption, kNoticeNewText);
  EXPECT_EQ(ctl("EPILOGES", "Text1").text, "");
  EXPECT_EQ(ctl("EPILOGES", "Text2").text, "");
}

TEST_F(Screens, ASecondJobGoesAboveTheFirst) {
  d.show("ANOIGMA");
  openByName("ΠΡΩΤΟ");
  exitJob();
  openByName("ΔΕΥΤΕΡΟ");
  exitJob();
  // Each new name is put first, so the later job heads the list and "EOF" stays last.
  EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΔΕΥΤΕΡΟ", "ΠΡΩΤΟ", "EOF"}));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(listNames(), (std::vector<std::string>{"ΔΕΥΤΕΡΟ", "ΠΡΩΤΟ"}));
}

TEST_F(Screens, OpeningAnExistingJobSaysSoAndReadsItsSiteData) {
  writeJob("ΑΓΡΟΣ", "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ", "ΠΑΠΑΔΟΠΟΥΛΟΣ");
  writeJob("ΔΑΣΟΣ", "ΔΑΣΙΚΗ ΕΚΤΑΣΗ", "ΔΗΜΟΣ");
  writeCatalogue({"ΔΑΣΟΣ", "ΑΓΡΟΣ", "EOF"});
  auto before = snapshot();
  d.show("ANOIGMA");

  // By its row in the archive.
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  // Row 1 is ΑΓΡΟΣ because the catalogue lists ΔΑΣΟΣ first.
  ASSERT_OK(d.select("ANOIGMA", "List1", 1));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
  // The archive notice, not the new-job one, tells the user this job already existed.
  EXPECT_EQ(ctl("EPILOGES", "Label1").caption, kNoticeArchiveText);
  EXPECT_EQ(ctl("EPILOGES", "Label4").caption, "ΑΓΡΟΣ");
  EXPECT_EQ(ctl("EPILOGES", "Text1").text, "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ");
  EXPECT_EQ(ctl("EPILOGES", "Text2").text, "ΠΑΠΑΔΟΠΟΥΛΟΣ");
  exitJob();

  // By its name typed as for a new job: still the existing job, not a new one.
  openByName("ΔΑΣΟΣ");
  EXPECT_EQ(ctl("EPILOGES", "Label1").caption, kNoticeArchiveText);
  EXPECT_EQ(ctl("EPILOGES", "Text1").text, "ΔΑΣΙΚΗ ΕΚΤΑΣΗ");
  exitJob();
  EXPECT_EQ(snapshot(), before);  // the exits rewrote the same texts
  EXPECT_TRUE(port.messages.empty());
}

// A job file that exists without a catalogue line is opened with its site data, its bytes are left
// alone, and its name is added at the top of the catalogue.
TEST_F(Screens, AnUncataloguedJobFileIsOpenedNotReplaced) {
  writeJob("ΞΕΧΑΣΜΕΝΟ", "ΠΑΛΙΑ ΜΕΤΡΗΣΗ", "ΚΑΠΟΙΟΣ");
  writeCatalogue({"ΑΛΛΟ", "EOF"});
  std::string bytes = slurp(jobPath("ΞΕΧΑΣΜΕΝΟ"));
  d.show("ANOIGMA");
  openByName("ΞΕΧΑΣΜΕΝΟ");
  EXPECT_EQ(slurp(jobPath("ΞΕΧΑΣΜΕΝΟ")), bytes);
  EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΞΕΧΑΣΜΕΝΟ", "ΑΛΛΟ", "EOF"}));
  EXPECT_EQ(ctl("EPILOGES", "Label1").caption, kNoticeArchiveText);
  EXPECT_EQ(ctl("EPILOGES", "Text1").text, "ΠΑΛΙΑ ΜΕΤΡΗΣΗ");
}

TEST_F(Screens, ACataloguedJobWithoutItsFileIsCreatedAfresh) {
  writeCatalogue({"ΧΑΜΕΝΟ", "EOF"});
  d.show("ANOIGMA");
  openByName("ΧΑΜΕΝΟ");
  EXPECT_EQ(ctl("EPILOGES", "Label1").caption, kNoticeNewText);
  EXPECT_TRUE(fs::exists(jobPath("ΧΑΜΕΝΟ")));
  // The name is added again on top of its existing line: {"ΧΑΜΕΝΟ", "EOF"} becomes {"ΧΑΜΕΝΟ",
  // "ΧΑΜΕΝΟ", "EOF"}.
  EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΧΑΜΕΝΟ", "ΧΑΜΕΝΟ", "EOF"}));
}

TEST_F(Screens, ANameBoxLookAlikeOfAListedJobOpensNothingAndNamesTheJob) {
  writeJob("TXT", "ΟΙΚΟΠΕΔΟ", "");
  writeCatalogue({"TXT", "EOF"});
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  auto before = snapshot();
  ASSERT_OK(d.type("ANOIGMA", "Text1", "T\u03A7T"));  // a Greek capital chi in the middle
  ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
  // Letters are counted from 1, so the chi between the two T's is reported as letter 2.
  EXPECT_EQ(port.messages,
            std::vector<std::string>{
                "ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΝΕΑ ΕΡΓΑΣΙΑ T\u03A7T.  ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ TXT ΠΟΥ "
                "ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ T\u03A7T ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ T\u03A7T ΤΟ ΓΡΑΜΜΑ 2 ΕΙΝΑΙ "
                "ΕΛΛΗΝΙΚΟ ΑΝΤΙ ΛΑΤΙΝΙΚΟΥ"});
  EXPECT_EQ(active(), "ANOIGMA");
  // The look-alike is neither created nor added to the catalogue.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Screens, ARefusedNameSaysWhyAndWritesNothing) {
  writeCatalogue({"EOF"});
  d.show("ANOIGMA");
  auto before = snapshot();
  // Traversal, a backslash, a reserved device name, EOF (the catalogue's end line) and a name
  // ending in a dot.
  for (const char* bad : {"../x", "a\\b", "CON", "EOF", "ΤΕΛΕΙΑ."}) {
    SCOPED_TRACE(bad);
    port.messages.clear();
    ASSERT_OK(d.click("ANOIGMA", "BUTTONNEA"));
    ASSERT_OK(d.type("ANOIGMA", "Text1", bad));
    // The field takes the text unchanged, so the refusal comes from OK and not from the input
    // filter.
    ASSERT_EQ(ctl("ANOIGMA", "Text1").text, bad);
    ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(port.messages.size(), 1u);
    // Each refusal message mentions ΟΝΟΜΑ, whatever the reason for it.
    EXPECT_NE(port.messages[0].find("ΟΝΟΜΑ"), std::string::npos) << port.messages[0];
    EXPECT_EQ(active(), "ANOIGMA");
    EXPECT_FALSE(d.isShown("EPILOGES"));
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(Screens, AMissingCatalogueIsReportedAndNothingIsCreated) {
  fs::remove(cataloguePath());
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  // Archive mode reports the missing catalogue once and shows an empty list.
  EXPECT_EQ(port.messages.size(), 1u);
  EXPECT_TRUE(listRows().empty());
  auto before = snapshot();
  ASSERT_OK(d.type("ANOIGMA", "Text1", "ΝΕΟ"));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
  // OK reports a second time and neither creates the job nor opens it.
  EXPECT_EQ(port.messages.size(), 2u);
  EXPECT_EQ(active(), "ANOIGMA");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Screens, EmptyNameBoxButtonsDoNothing) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  auto before = snapshot();
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  for (const char* button : {"BUTTONOK", "BUTTONDIAGRAFH", "BUTTONSAVEAS"}) {
    SCOPED_TRACE(button);
    // With an empty name box each of these buttons is a no-op: no screen opens and the mode stays
    // the same.
    ASSERT_OK(d.click("ANOIGMA", button));
    EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
    EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  }
  // An empty copy name: "ΔΗΜΙΟΥΡΓΙΑ" does nothing either.
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  // DHMIOYRGIA with no copy name typed.
  ASSERT_OK(d.click("FORMSAVEAS", "DHMIOYRGIA"));
  EXPECT_EQ(active(), "FORMSAVEAS");
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(port.messages.empty());
}

// ---- the options screen ----

// Ways of leaving the options screen for the manager; both save section 1.
struct Leave {
  const char* label;
  bool closeBox;
};
const Leave kLeaves[] = {{"ΕΞΟΔΟΣ", false}, {"close box", true}};

// File and catalogue are rewritten on every pass, because the previous pass changed them.
TEST_F(Screens, LeavingTheOptionsScreenWritesExactlySectionOne) {
  for (const auto& how : kLeaves) {
    SCOPED_TRACE(how.label);
    // richJob holds more than section 1, so comparing whole files after leaving shows that every
    // other section survives byte for byte.
    spit(jobPath("ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", "ΠΑΛΙΑ ΠΕΡΙΓΡΑΦΗ", "ΠΑΛΙΟΙ"));
    writeCatalogue({"ΑΓΡΟΣ", "EOF"});
    d.show("ANOIGMA");
    ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
    ASSERT_OK(d.select("ANOIGMA", "List1", 0));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
    EXPECT_EQ(ctl("EPILOGES", "Text1").text, "ΠΑΛΙΑ ΠΕΡΙΓΡΑΦΗ");
    ASSERT_OK(d.type("EPILOGES", "Text1", "ΝΕΟ ΟΙΚΟΠΕΔΟ, ΘΕΣΗ ΒΡΥΣΗ"));
    ASSERT_OK(d.type("EPILOGES", "Text2", "ΙΩΑΝΝΟΥ Κ. - ΙΩΑΝΝΟΥ Μ."));
    if (how.closeBox) {
      ASSERT_OK(d.close("EPILOGES"));
    } else {
      exitJob();
    }
    EXPECT_EQ(slurp(jobPath("ΑΓΡΟΣ")),
              richJob("ΑΓΡΟΣ", "ΝΕΟ ΟΙΚΟΠΕΔΟ, ΘΕΣΗ ΒΡΥΣΗ", "ΙΩΑΝΝΟΥ Κ. - ΙΩΑΝΝΟΥ Μ."));
    // Opening a job that is already listed adds no catalogue line.
    EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΑΓΡΟΣ", "EOF"}));
    // Back on the title page (start mode), the background still behind and disabled.
    EXPECT_EQ(shown(), (std::vector<std::string>{"FONTO", "ANOIGMA"}));
    EXPECT_EQ(active(), "ANOIGMA");
    EXPECT_EQ(shownControls("ANOIGMA"), kStartMode);
    EXPECT_FALSE(d.isEnabled("FONTO"));
    EXPECT_TRUE(port.messages.empty());
    // The manager is the active screen again: it takes input.
    ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONNEA"));
  }
}

TEST_F(Screens, FieldsStopAtTheirLengthAndRefuseWhatAJobFileCannotHold) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  openByName("ΑΓΡΟΣ");
  std::string omegas;
  for (int i = 0; i < 70; ++i) omegas += "Ω";
  // Seventy omegas are typed and the field keeps only the prefix utf8Prefix gives for 60.
  ASSERT_OK(d.type("EPILOGES", "Text1", omegas));
  EXPECT_EQ(ctl("EPILOGES", "Text1").text, text::utf8Prefix(omegas, 60));
  // The double quote and the rouble sign (not in Windows-1253) are refused, the euro is taken.
  ASSERT_OK(d.type("EPILOGES", "Text2", "Ο \"ΑΛΦΑ\" € \xE2\x82\xBD ΑΕ"));
  // Both double quotes and the rouble sign vanish, but the spaces around the rouble remain, so "€
  // ₽ ΑΕ" becomes "€  ΑΕ".
  EXPECT_EQ(ctl("EPILOGES", "Text2").text, "Ο ΑΛΦΑ €  ΑΕ");
  // Typing replaces the field's whole text: 45 x's leave 40, with nothing of the earlier text.
  ASSERT_OK(d.type("EPILOGES", "Text2", std::string(45, 'x')));
  EXPECT_EQ(ctl("EPILOGES", "Text2").text, std::string(40, 'x'));
  exitJob();
  auto site = READSITE(JobRef{root_, "ΑΓΡΟΣ"});
  ASSERT_TRUE(site.ok()) << site.message();
  // The cut and filtered texts are exactly what reaches the file.
  EXPECT_EQ(site->description, text::utf8Prefix(omegas, 60));
  EXPECT_EQ(site->owners, std::string(40, 'x'));
}

// Buttons that lead to the screens of later subsystems. Edits made before them are saved.
struct Onward {
  // The button on EPILOGES and the name of the screen it opens.
  const char* button;
  const char* screen;
};
const Onward kOnwards[] = {
    {"Command5", "EPILYSH"}, {"Command2", "SXEDIOOUONHS"}, {"Command3", "PARAGVGHDXF"}};

// The job screens alone, as before the later subsystems plug theirs in.
class JobScreensOnly : public Screens {
 protected:
  void registerScreens() override {
    // Only the manager, the background and the options screen are registered; NAIOXI, FORMSAVEAS
    // and every onward screen are absent.
    d.registerScreen("ANOIGMA", [](platform::Desktop& k) { return std::make_unique<ANOIGMA>(k); });
    d.registerScreen("FONTO", [](platform::Desktop& k) { return std::make_unique<FONTO>(k); });
    d.registerScreen("EPILOGES",
                     [](platform::Desktop& k) { return std::make_unique<EPILOGES>(k); });
  }
};

TEST_F(JobScreensOnly, OnwardButtonsDoNothingWhileTheirScreenIsMissing) {
  writeJob("ΑΓΡΟΣ", "ΠΑΛΙΑ", "ΙΔΙΟΚΤΗΤΗΣ");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  openByName("ΑΓΡΟΣ");
  auto before = snapshot();
  ASSERT_OK(d.type("EPILOGES", "Text1", "ΑΛΛΑΓΜΕΝΗ"));
  for (const auto& o : kOnwards) {
    SCOPED_TRACE(o.button);
    // With no registered screen behind it, each onward click leaves EPILOGES active with the typed
    // text intact.
    ASSERT_OK(d.click("EPILOGES", o.button));
    EXPECT_EQ(active(), "EPILOGES");
    EXPECT_EQ(ctl("EPILOGES", "Text1").text, "ΑΛΛΑΓΜΕΝΗ");
  }
  // "ΔΕΔΟΜΕΝΑ" saves the site data even before the general data screen exists.
  EXPECT_EQ(snapshot(), before);
  ASSERT_OK(d.click("EPILOGES", "Command1"));
  EXPECT_EQ(active(), "EPILOGES");
  EXPECT_EQ(READSITE(JobRef{root_, "ΑΓΡΟΣ"})->description, "ΑΛΛΑΓΜΕΝΗ");
}

TEST_F(Screens, EveryOnwardButtonSavesTheDescriptionAndOwners) {
  // A Stand under each onward name, so the clicks really leave EPILOGES.
  for (const auto& o : kOnwards) registerStand(o.screen);
  spit(jobPath("ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", "ΠΑΛΙΑ", "ΙΔΙΟΚΤΗΤΗΣ"));
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  openByName("ΑΓΡΟΣ");
  for (const auto& o : kOnwards) {
    SCOPED_TRACE(o.screen);
    // Distinct texts on each pass make every save visible; owners is just the button name.
    const std::string desc = std::string("ΠΡΙΝ ΤΟ ") + o.screen, owners = o.button;
    ASSERT_OK(d.type("EPILOGES", "Text1", desc));
    ASSERT_OK(d.type("EPILOGES", "Text2", owners));
    ASSERT_OK(d.click("EPILOGES", o.button));
    // EPILOGES is hidden, not closed, and the Stand is shown over the background.
    EXPECT_EQ(shown(), (std::vector<std::string>{"FONTO", o.screen}));
    EXPECT_FALSE(d.isShown("EPILOGES"));
    // Section 1 and nothing else.
    EXPECT_EQ(slurp(jobPath("ΑΓΡΟΣ")), richJob("ΑΓΡΟΣ", desc, owners));
    // BACK returns to EPILOGES with the typed texts still in place.
    ASSERT_OK(d.click(o.screen, "BACK"));
    EXPECT_EQ(active(), "EPILOGES");
    EXPECT_EQ(ctl("EPILOGES", "Text1").text, desc);
    EXPECT_EQ(ctl("EPILOGES", "Text2").text, owners);
  }
  // Stand never sets Label2, so this caption comes from the options screen: the job path with the
  // root cut to "..." and ".DXF" appended.
  EXPECT_EQ(ctl("PARAGVGHDXF", "Label2").caption, ".../ZENKO/QKFILE/ΑΓΡΟΣ.DXF");
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(Screens, AnOnwardButtonWhoseSaveFailsStaysWithTheTypedTexts) {
  for (const auto& o : kOnwards) registerStand(o.screen);
  writeJob("ΑΓΡΟΣ", "ΠΑΛΙΑ", "ΙΔΙΟΚΤΗΤΗΣ");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  openByName("ΑΓΡΟΣ");
  auto before = snapshot();
  for (const auto& o : kOnwards) {
    SCOPED_TRACE(o.screen);
    port.messages.clear();
    ASSERT_OK(d.type("EPILOGES", "Text1", "ΑΛΛΑΓΜΕΝΗ"));
    // Any write fails while the hook is set. Screens::TearDown does not clear it, so it is cleared
    // here before any assertion can return early.
    text::gFailWriteForTesting = [](const std::string&) { return true; };
    auto st = d.click("EPILOGES", o.button);
    text::gFailWriteForTesting = nullptr;
    // The click itself succeeds; the failed save shows up only as a message box.
    ASSERT_OK(st);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].find("ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ"), std::string::npos) << port.messages[0];
    EXPECT_EQ(active(), "EPILOGES");
    // A failed save keeps the user on EPILOGES instead of opening the onward screen.
    EXPECT_FALSE(d.isShown(o.screen));
    EXPECT_EQ(ctl("EPILOGES", "Text1").text, "ΑΛΛΑΓΜΕΝΗ");
    // Nothing on disk changed, though the click tried to save.
    EXPECT_EQ(snapshot(), before);
  }
}

// ---- delete ----

TEST_F(Screens, DeleteConfirmationOpensOnOxiAndDecliningDeletesNothing) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  auto before = snapshot();
  // Enter on the focused "OXI" (as a key to the screen and in the button), "OXI", close box.
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    d.show("ANOIGMA");
    ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
    ASSERT_OK(d.select("ANOIGMA", "List1", 0));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONDIAGRAFH"));
    EXPECT_EQ(active(), "NAIOXI");
    // Focus starts on OXI, so Enter, the first way, declines.
    EXPECT_EQ(focus(), "NAIOXI.OXI");
    EXPECT_EQ(ctl("NAIOXI", "Label1").caption, "ΑΓΡΟΣ");
    EXPECT_EQ(ctl("NAIOXI", "Label2").caption, "ΘΕΛΕΤΕ ΣΙΓΟΥΡΑ ΤΗΝ ΔΙΑΓΡΑΦΗ ΤΟΥ ΑΡΧΕΙΟΥ");
    EXPECT_EQ(d.screen("NAIOXI").caption, "ΕΠΙΒΕΒΑΙΩΣΗ");
    if (way == 0) ASSERT_OK(d.key("NAIOXI", Key::Enter));
    if (way == 1) ASSERT_OK(d.enter("NAIOXI", "OXI"));
    if (way == 2) ASSERT_OK(d.click("NAIOXI", "OXI"));
    if (way == 3) ASSERT_OK(d.close("NAIOXI"));
    // Declining hides NAIOXI and leaves the manager in archive mode with the job still listed.
    EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
    EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
    EXPECT_EQ(listNames(), std::vector<std::string>{"ΑΓΡΟΣ"});
    EXPECT_EQ(snapshot(), before);
  }
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(Screens, NaiDeletesTheFileAndEveryCatalogueLineOfTheName) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeJob("ΔΑΣΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "ΔΑΣΟΣ", "ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(listNames(), (std::vector<std::string>{"ΑΓΡΟΣ", "ΔΑΣΟΣ", "ΑΓΡΟΣ"}));
  // Row 2 is the second ΑΓΡΟΣ, yet every line of that name goes: {ΑΓΡΟΣ, ΔΑΣΟΣ, ΑΓΡΟΣ, EOF}
  // becomes {ΔΑΣΟΣ, EOF}.
  ASSERT_OK(d.select("ANOIGMA", "List1", 2));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONDIAGRAFH"));
  ASSERT_OK(d.click("NAIOXI", "NAI"));
  EXPECT_FALSE(fs::exists(jobPath("ΑΓΡΟΣ")));
  EXPECT_TRUE(fs::exists(jobPath("ΔΑΣΟΣ")));
  EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΔΑΣΟΣ", "EOF"}));
  EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
  EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  EXPECT_EQ(listNames(), std::vector<std::string>{"ΔΑΣΟΣ"});
  // After a delete the name box is emptied.
  EXPECT_EQ(ctl("ANOIGMA", "Text1").text, "");
  EXPECT_TRUE(port.messages.empty());
  // Nothing is left beside the job files.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "ZENKO/QKFILE"), fs::directory_iterator{}),
            1);
}

// ---- copy ----

TEST_F(Screens, CopyOntoAnExistingJobSaysSoAndChangesNothing) {
  writeJob("ΑΓΡΟΣ", "Α", "");
  writeJob("ΔΑΣΟΣ", "Δ", "");
  writeCatalogue({"ΔΑΣΟΣ", "ΑΓΡΟΣ", "EOF"});
  auto before = snapshot();
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  ASSERT_OK(d.select("ANOIGMA", "List1", 1));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  EXPECT_EQ(active(), "FORMSAVEAS");
  // Label3 shows the job being copied; the copy name starts empty with the cursor in it.
  EXPECT_EQ(ctl("FORMSAVEAS", "Label3").caption, "ΑΓΡΟΣ");
  EXPECT_EQ(ctl("FORMSAVEAS", "Text1").text, "");
  EXPECT_EQ(focus(), "FORMSAVEAS.Text1");
  ASSERT_OK(d.type("FORMSAVEAS", "Text1", "ΔΑΣΟΣ"));
  ASSERT_OK(d.click("FORMSAVEAS", "DHMIOYRGIA"));
  EXPECT_EQ(port.messages,
            std::vector<std::string>{
                "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  Η ΕΡΓΑΣΙΑ ΔΑΣΟΣ ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ"});
  EXPECT_EQ(active(), "FORMSAVEAS");  // stays, so another name can be typed
  EXPECT_EQ(snapshot(), before);
  // A job file that exists but is not catalogued is just as much in the way.
  writeJob("ΚΡΥΦΟ", "", "");
  before = snapshot();
  ASSERT_OK(d.type("FORMSAVEAS", "Text1", "ΚΡΥΦΟ"));
  ASSERT_OK(d.click("FORMSAVEAS", "DHMIOYRGIA"));
  // A second message, as for a catalogued name.
  EXPECT_EQ(port.messages.size(), 2u);
  EXPECT_EQ(snapshot(), before);
  // AKYRO hides the copy screen and leaves the manager in archive mode.
  ASSERT_OK(d.click("FORMSAVEAS", "AKYRO"));
  EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
  EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  EXPECT_EQ(snapshot(), before);
  // Shown again (it was only hidden), it starts with an empty copy name.
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  // Label3 follows the newly selected row 0, ΔΑΣΟΣ.
  EXPECT_EQ(ctl("FORMSAVEAS", "Label3").caption, "ΔΑΣΟΣ");
  EXPECT_EQ(ctl("FORMSAVEAS", "Text1").text, "");
}

TEST_F(Screens, CopyToANewNameIsByteIdenticalAndListedFirst) {
  spit(jobPath("ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", "ΟΙΚΟΠΕΔΟ", "ΓΕΩΡΓΙΟΥ"));
  writeJob("ΔΑΣΟΣ", "", "");
  writeCatalogue({"ΔΑΣΟΣ", "ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  ASSERT_OK(d.select("ANOIGMA", "List1", 1));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  ASSERT_OK(d.type("FORMSAVEAS", "Text1", "ΑΓΡΟΣ ΑΝΤΙΓΡΑΦΟ"));
  ASSERT_OK(d.click("FORMSAVEAS", "DHMIOYRGIA"));
  EXPECT_TRUE(port.messages.empty());
  // Byte equality shows the copy is not rewritten in any way, whatever the source holds.
  EXPECT_EQ(slurp(jobPath("ΑΓΡΟΣ ΑΝΤΙΓΡΑΦΟ")), slurp(jobPath("ΑΓΡΟΣ")));
  EXPECT_EQ(slurp(jobPath("ΑΓΡΟΣ")), richJob("ΑΓΡΟΣ", "ΟΙΚΟΠΕΔΟ", "ΓΕΩΡΓΙΟΥ"));
  // The copy's name goes first in the catalogue, as a new job's does.
  EXPECT_EQ(slurp(cataloguePath()), crlfFile({"ΑΓΡΟΣ ΑΝΤΙΓΡΑΦΟ", "ΔΑΣΟΣ", "ΑΓΡΟΣ", "EOF"}));
  EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
  EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  auto rows = listRows();
  ASSERT_EQ(rows.size(), 3u);
  // The copy's row carries the site data read from its own file.
  EXPECT_EQ(rows[0], listRow("ΑΓΡΟΣ ΑΝΤΙΓΡΑΦΟ", "ΟΙΚΟΠΕΔΟ", "ΓΕΩΡΓΙΟΥ"));
  EXPECT_EQ(rows[2], listRow("ΑΓΡΟΣ", "ΟΙΚΟΠΕΔΟ", "ΓΕΩΡΓΙΟΥ"));
}

TEST_F(Screens, RefusedCopyNamesSayWhyAndWriteNothing) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  auto before = snapshot();
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  // Traversal, a reserved device name and a trailing space.
  for (const char* bad : {"../x", "NUL", "ΟΝΟΜΑ "}) {
    SCOPED_TRACE(bad);
    port.messages.clear();
    ASSERT_OK(d.type("FORMSAVEAS", "Text1", bad));
    ASSERT_OK(d.click("FORMSAVEAS", "DHMIOYRGIA"));
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(active(), "FORMSAVEAS");
    EXPECT_EQ(snapshot(), before);
  }
}

// ---- a job whose file has gone ----

TEST_F(Screens, AJobWithoutItsFileIsListedCannotBeCopiedAndCanBeDeleted) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΧΑΜΕΝΟ", "ΑΓΡΟΣ", "EOF"});
  auto before = snapshot();
  d.show("ANOIGMA");
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(listNames(), (std::vector<std::string>{"ΧΑΜΕΝΟ", "ΑΓΡΟΣ"}));  // with its mark

  // The missing job is chosen by typing its name, not by selecting its row.
  ASSERT_OK(d.type("ANOIGMA", "Text1", "ΧΑΜΕΝΟ"));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  ASSERT_OK(d.type("FORMSAVEAS", "Text1", "ΝΕΟ"));
  ASSERT_OK(d.click("FORMSAVEAS", "DHMIOYRGIA"));
  // The refusal names the job whose file is gone.
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_NE(port.messages[0].find("ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ"), std::string::npos);
  EXPECT_NE(port.messages[0].find("ΧΑΜΕΝΟ"), std::string::npos);
  EXPECT_EQ(active(), "FORMSAVEAS");
  EXPECT_EQ(snapshot(), before);
  ASSERT_OK(d.click("FORMSAVEAS", "AKYRO"));

  // Deleting it drops its catalogue line: nothing else is left to delete.
  ASSERT_OK(d.type("ANOIGMA", "Text1", "ΧΑΜΕΝΟ"));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONDIAGRAFH"));
  ASSERT_OK(d.click("NAIOXI", "NAI"));
  // Deleting the job without a file adds no message: the count is still the one from the refused
  // copy.
  EXPECT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(active(), "ANOIGMA");
  EXPECT_EQ(listNames(), std::vector<std::string>{"ΑΓΡΟΣ"});
}

// ---- the desktop's rules ----

TEST_F(Screens, AClosedScreenStartsAfreshAHiddenOneKeepsItsContents) {
  registerStand("EPILYSH");
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  openByName("ΑΓΡΟΣ");
  ASSERT_OK(d.click("EPILOGES", "Command5"));
  ASSERT_OK(d.type("EPILYSH", "Text1", "ΚΡΑΤΑΕΙ"));
  // The same Form object comes back after BACK, which shows that hiding keeps the screen alive.
  platform::Form* first = &d.screen("EPILYSH");
  ASSERT_OK(d.click("EPILYSH", "BACK"));
  ASSERT_OK(d.click("EPILOGES", "Command5"));
  EXPECT_EQ(&d.screen("EPILYSH"), first);
  EXPECT_EQ(ctl("EPILYSH", "Text1").text, "ΚΡΑΤΑΕΙ");
  // Closing discards the screen, so showing it again builds it anew with an empty Text1.
  ASSERT_OK(d.close("EPILYSH"));
  EXPECT_EQ(active(), "EPILOGES");
  EXPECT_FALSE(d.isShown("EPILYSH"));
  ASSERT_OK(d.click("EPILOGES", "Command5"));
  EXPECT_EQ(ctl("EPILYSH", "Text1").text, "");

  // The copy screen too: closed while a name was typed, it comes back empty and gone back
  // to the manager in archive mode.
  ASSERT_OK(d.click("EPILYSH", "BACK"));
  exitJob();
  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  ASSERT_OK(d.type("FORMSAVEAS", "Text1", "ΜΙΣΟ"));
  // Closing the copy screen while a name is typed creates nothing.
  ASSERT_OK(d.close("FORMSAVEAS"));
  EXPECT_EQ(shownControls("ANOIGMA"), kArchiveMode);
  EXPECT_FALSE(fs::exists(jobPath("ΜΙΣΟ")));
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSAVEAS"));
  EXPECT_EQ(ctl("FORMSAVEAS", "Text1").text, "");
  // The rebuilt copy screen takes its Label3 from the current selection.
  EXPECT_EQ(ctl("FORMSAVEAS", "Label3").caption, "ΑΓΡΟΣ");
}

TEST_F(Screens, InputIsRefusedWhereTheWindowSystemWouldNotDeliverIt) {
  writeJob("ΑΓΡΟΣ", "", "");
  writeCatalogue({"ΑΓΡΟΣ", "EOF"});
  d.show("ANOIGMA");
  auto before = snapshot();
  struct Refused {
    const char* what;
    Status st;
  };
  // Each Status is kept and checked at the end, so one refusal that wrongly succeeds does not hide
  // the cases after it.
  std::vector<Refused> cases;
  // Start mode: the name box, its buttons and the list are hidden.
  cases.push_back({"hidden button", d.click("ANOIGMA", "BUTTONOK")});
  cases.push_back({"hidden field", d.type("ANOIGMA", "Text1", "ΑΓΡΟΣ")});
  cases.push_back({"hidden list", d.select("ANOIGMA", "List1", 0)});
  cases.push_back({"unknown control", d.click("ANOIGMA", "BUTTONXYZ")});
  cases.push_back({"unknown screen", d.click("NOSUCH", "Text1")});
  // The control is disabled directly and enabled again right after, so only this one click meets
  // it disabled.
  ctl("ANOIGMA", "BUTTONARXEIOY").enabled = false;
  cases.push_back({"disabled button", d.click("ANOIGMA", "BUTTONARXEIOY")});
  ctl("ANOIGMA", "BUTTONARXEIOY").enabled = true;

  ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  // The list has one row, so index 1 is out of range.
  cases.push_back({"no such row", d.select("ANOIGMA", "List1", 1)});
  ASSERT_OK(d.click("ANOIGMA", "BUTTONDIAGRAFH"));
  // The manager behind the confirmation takes no input.
  cases.push_back({"behind NAIOXI", d.click("ANOIGMA", "BUTTONNEA")});
  cases.push_back({"key behind NAIOXI", d.key("ANOIGMA", Key::Esc)});
  // A refused close of the manager must not end the program; ended() is checked below.
  cases.push_back({"close behind NAIOXI", d.close("ANOIGMA")});
  ASSERT_OK(d.click("NAIOXI", "OXI"));
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
  // With a job open: the hidden manager and the disabled background take none either.
  cases.push_back({"hidden ANOIGMA", d.click("ANOIGMA", "BUTTONAKYRO")});
  cases.push_back({"disabled FONTO", d.close("FONTO")});
  cases.push_back({"mouse on FONTO", d.mouse("FONTO", platform::MouseAction::Down, 10, 10)});
  // Command4 is a button, so typing into it is refused.
  cases.push_back({"not a field", d.type("EPILOGES", "Command4", "x")});

  for (const auto& c : cases) {
    EXPECT_FALSE(c.st.ok()) << c.what;
    EXPECT_FALSE(c.st.message().empty()) << c.what;
  }
  EXPECT_FALSE(d.ended());
  // After all the refused input, the job is still open just as OK left it.
  EXPECT_EQ(shown(), (std::vector<std::string>{"FONTO", "EPILOGES"}));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(Screens, TheProgramEndsOnlyFromTheManager) {
  // Each pass gets its own Desktop, because an ended desktop refuses everything that follows.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    platform::RecordingPort p;
    platform::Desktop desk(p);
    app::registerAllScreens(desk);
    desk.state.rootOverride = root_;
    desk.show("ANOIGMA");
    ASSERT_OK(desk.click("ANOIGMA", "BUTTONNEA"));
    // From new-job mode, both the close box and ΤΕΛΟΣ end the program.
    ASSERT_OK(closeBox ? desk.close("ANOIGMA") : desk.click("ANOIGMA", "BUTTONAKYRO"));
    EXPECT_TRUE(desk.ended());
    // Nothing more is taken once the program has ended.
    EXPECT_FALSE(desk.click("ANOIGMA", "BUTTONNEA").ok());
    EXPECT_TRUE(p.messages.empty());
  }
  // The workspace's empty catalogue is untouched, since no job was created.
  EXPECT_EQ(slurp(cataloguePath()), "");
}

// The root is the working directory less its last 11 characters, when no root is given.
TEST_F(Screens, TheRootFollowsTheWorkingDirectory) {
  std::error_code ec;
  fs::path saved = fs::current_path();
  // ZENKO/START has exactly 11 characters, so cutting them from root_ + "ZENKO/START" leaves
  // root_.
  fs::create_directories(root_ + "ZENKO/START");
  // Without the override, the manager derives the root from the working directory.
  d.state.rootOverride.clear();

  fs::current_path(root_ + "ZENKO/START");
  d.show("ANOIGMA");
  // The working directory is put back right after show, which is when the root is derived.
  fs::current_path(saved);
  EXPECT_EQ(d.state.root, root_);
  EXPECT_FALSE(d.ended());
  // Ends this desktop before the second one is tried.
  ASSERT_OK(d.click("ANOIGMA", "BUTTONAKYRO"));

  // Too short a working directory: the manager says why and the program stops.
  platform::RecordingPort p;
  platform::Desktop desk(p);
  app::registerAllScreens(desk);
  // "/" is shorter than 11 characters, so no root can be derived.
  fs::current_path("/");
  desk.show("ANOIGMA");
  fs::current_path(saved);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_NE(p.messages[0].find("ΦΑΚΕΛΟΣ"), std::string::npos);
  // The program ends at once, and later input is refused.
  EXPECT_TRUE(desk.ended());
  EXPECT_FALSE(desk.click("ANOIGMA", "BUTTONNEA").ok());
}

}  // namespace
}  // namespace zenko::jobs
