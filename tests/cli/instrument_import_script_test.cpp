// The instrument file's screen through zenko-cli script: reading shows the records, the
// warnings and what the import would make; the import stores what import-raw stores for the
// same file; cancel, a bad file and a job open to read only store nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_fixture.h"
#include "instruments/synthetic_gsi.h"
#include "jobs/kleidvma.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::slurp;
using testing::spit;

// Two points in GSI-16 words, millimetres: P1 (500, 1000, 10) and P2 (510.25, 1020, 11).
const char* const kGsi16 =
    "*110001+0000000000000P1 81..10+0000000000500000 82..10+0000000001000000 "
    "83..10+0000000000010000\r\n"
    "*110002+0000000000000P2 81..10+0000000000510250 82..10+0000000001020000 "
    "83..10+0000000000011000\r\n";

// A GSI-16 set-up with coordinates, two shots from it, and a point by coordinates.
const char* const kSetUp =
    "*110001+000000000000A101 84..10+0000000001000000 85..10+0000000002000000 "
    "86..10+0000000000100000 88..10+0000000000001500\r\n"
    "*110002+0000000000000002 21.322+0000000010000000 22.322+0000000009500000 "
    "31..00+0000000000010000 87..10+0000000000001300\r\n"
    "*110003+0000000000000003 21.322+0000000030000000 22.322+0000000010000000 "
    "31..00+0000000000020000 87..10+0000000000001300\r\n"
    "*110004+0000000000000004 81..00+0000000001500000 82..00+0000000002500000 "
    "83..00+0000000000100500\r\n";

// Northings in the millions before eastings, with a code: the values tell the columns.
const char* const kList = "A1,4205100.50,350200.25,12.5,ΦΡΕΑΡ\r\nA2,4205110,350210,13,ΣΤΥΛΟΣ\r\n";

class InstrumentScreen : public testing::CliRoot {
 public:
  void SetUp() override {
    CliRoot::SetUp();
    ASSERT_EQ(cli({"new", "ΑΓΡΟΣ"}).rc, 0);
    txt_ = base_ / "ZENKO" / "QKTXT";
  }

  // Open the job, its general data, and the instrument file's screen.
  static std::string toScreen(const std::string& job = "ΑΓΡΟΣ") {
    return "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 " + job +
           "\nclick ANOIGMA.BUTTONOK\nclick EPILOGES.Command1\nclick GENIKADEDOMENA.Command3\n";
  }

  jobs::JobRef job(const std::string& name) const { return {base_.string() + "/", name}; }

  fs::path txt_;
};

// A job file from its first section on: all but the preamble that names the job.
std::string sections(const fs::path& job) {
  std::string bytes = slurp(job);
  size_t at = bytes.find("\"<<");
  return at == std::string::npos ? "" : bytes.substr(at);
}

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// The screen's import and import-raw give the same job file and the same point list.
struct SameAsCli {
  const char* what;
  const char* file;
  const char* content;
  const char* screenEvents;  // after the file is chosen from the list (row 1)
  std::vector<std::string> cliOptions;
  std::vector<std::string> shown;  // lines the dump must hold
  std::vector<std::string> ptsLines;
  const char* message = "message: 2 ΣΗΜΕΙΑ ΕΙΣΗΧΘΗΣΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ.";
  bool station = false;  // a single-station job, else one of coordinates
};

TEST_F(InstrumentScreen, ImportStoresWhatImportRawStoresForTheSameFile) {
  const SameAsCli kCases[] = {
      {"GSI-16",
       "met.gsi",
       kGsi16,
       "",
       {},
       {"DEDOMENAORGANOY.Label10 shown enabled caption=\"ΜΟΡΦΗ : GSI\"",
        "DEDOMENAORGANOY.List2(row 1) \"     1 ΣΗΜΕΙΟ  P1                        "
        "                              500.000     1000.000    10.000\"",
        "DEDOMENAORGANOY.List2(row 2) \"     2 ΣΗΜΕΙΟ  P2                        "
        "                              510.250     1020.000    11.000\"",
        "DEDOMENAORGANOY.Label5 shown enabled caption=\"ΓΡΑΜΜΕΣ 1 - 2 ΑΠΟ 2  (ΣΕΛΙΔΑ 1 ΑΠΟ 1)\"",
        "caption=\"ΕΓΓΡΑΦΕΣ ΣΤΟ ΑΡΧΕΙΟ : 2.  Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΕΡΓΑΣΙΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΜΕ 2 "
        "ΣΗΜΕΙΑ, ΜΕ ΥΨΟΜΕΤΡΑ\""},
       {"1,P1,", "2,P2,"}},
      {"delimited list, columns from its values",
       "list.csv",
       kList,
       "",
       {"--columns", "PNEZC"},
       {"DEDOMENAORGANOY.Text2 shown enabled caption=\"\" text=\"PNEZC\"",
        "DEDOMENAORGANOY.Option4(3) shown enabled caption=\"P N E Z ΚΩΔ.\" text=\"\" value=1",
        "DEDOMENAORGANOY.List2(row 1) \"     1 ΣΗΜΕΙΟ  A1                        "
        "                           350200.250  4205100.500    12.500 ΦΡΕΑΡ\""},
       {"1,A1,ΦΡΕΑΡ", "2,A2,ΣΤΥΛΟΣ"}},
      {"delimited list, columns chosen on the screen",
       "list.csv",
       "A1;350200.25;4205100.5\r\nA2;350210;4205110\r\n",
       "click DEDOMENAORGANOY.Option1(5)\nclick DEDOMENAORGANOY.Option4(0)\n",
       {"--format", "csv", "--columns", "PENZ"},
       {"DEDOMENAORGANOY.Text2 shown enabled caption=\"\" text=\"PENZ\"",
        "caption=\"ΕΓΓΡΑΦΕΣ ΣΤΟ ΑΡΧΕΙΟ : 2.  Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΕΡΓΑΣΙΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΜΕ 2 "
        "ΣΗΜΕΙΑ, ΧΩΡΙΣ ΥΨΟΜΕΤΡΑ\""},
       {"1,A1,", "2,A2,"}},
      {"a set-up with its shots and a point: the observations chosen",
       "stat.gsi",
       kSetUp,
       "click DEDOMENAORGANOY.Command2\ndump DEDOMENAORGANOY\nclick DEDOMENAORGANOY.Option5(1)\n",
       {"--use", "obs"},
       {"DEDOMENAORGANOY.Option5(1) shown enabled caption=\"ΜΕΤΡΗΣΕΙΣ ΣΤΑΣΕΩΝ\" text=\"\" "
        "value=1",
        // Before the choice: the set-up and the point as coordinates.
        "ΕΡΓΑΣΙΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΜΕ 2 ΣΗΜΕΙΑ, ΜΕ ΥΨΟΜΕΤΡΑ",
        "caption=\"ΕΓΓΡΑΦΕΣ ΣΤΟ ΑΡΧΕΙΟ : 4.  Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΕΡΓΑΣΙΑ ΜΙΑΣ ΣΤΑΣΗΣ ΟΡΓΑΝΟΥ: Η "
        "ΣΤΑΣΗ A101 ΚΑΙ 2 ΣΗΜΕΙΑ ΑΠΟ ΑΥΤΗ, ΜΕ ΥΨΟΜΕΤΡΑ\"",
        "DEDOMENAORGANOY.List2(row 2) \"     2 ΜΕΤΡΗΣΗ 2           100.0000   95.0000    10.000"
        "     9.969\"",
        // Columns are a list's only.
        "DEDOMENAORGANOY.Frame1(3) shown disabled"},
       {"1,A101,", "2,2,", "3,3,"},
       "message: 3 ΣΗΜΕΙΑ ΕΙΣΗΧΘΗΣΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ.  ΑΡΙΘΜΟΙ ΚΑΙ ΟΝΟΜΑΤΑ : 1 = A101, 2 = 2, 3 = 3.",
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(txt_);
    fs::create_directories(txt_);
    spit(txt_ / c.file, c.content);
    for (const char* name : {"ΑΓΡΟΣ", "ΑΓΡΟΣ.PTS", "CLI", "CLI.PTS"}) fs::remove(jobs_ / name);
    ASSERT_EQ(cli({"new", "ΑΓΡΟΣ"}).rc, 0);
    CliRun r = script(toScreen() + "select DEDOMENAORGANOY.List1 1\n" + c.screenEvents +
                      "click DEDOMENAORGANOY.Command2\ndump DEDOMENAORGANOY\n"
                      "click DEDOMENAORGANOY.Command6\nstate\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    for (const auto& line : c.shown) EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "shown: FONTO GENIKADEDOMENA\nactive: GENIKADEDOMENA")) << r.out;

    std::vector<std::string> args = {"import-raw", "CLI", c.file};
    args.insert(args.end(), c.cliOptions.begin(), c.cliOptions.end());
    CliRun raw = cli(args);
    ASSERT_EQ(raw.rc, 0) << raw.err;
    // The files differ in the name they carry, and nowhere else.
    EXPECT_EQ(sections(jobs_ / "ΑΓΡΟΣ"), sections(jobs_ / "CLI"));
    EXPECT_EQ(slurp(jobs_ / "ΑΓΡΟΣ.PTS"), slurp(jobs_ / "CLI.PTS"));
    EXPECT_EQ(slurp(jobs_ / "ΑΓΡΟΣ.PTS"), testing::crlfFile(c.ptsLines));
    auto g = jobs::READGENERAL(job("ΑΓΡΟΣ"));
    ASSERT_TRUE(g.ok()) << g.message();
    if (c.station) {
      EXPECT_TRUE(g->options[0] && g->options[6]);
      auto block = jobs::READSTATIONPOINTS(job("ΑΓΡΟΣ"), 1);
      ASSERT_TRUE(block.ok()) << block.message();
      ASSERT_TRUE(block->has_value());
      EXPECT_EQ((*block)->points.size(), 2u);
    } else {
      EXPECT_TRUE(g->options[1]);
      EXPECT_EQ(g->texts[0], "2");
    }
  }
  // The GSI points as numbers: the millimetres of the file in metres.
  fs::remove_all(txt_);
  fs::create_directories(txt_);
  spit(txt_ / "met.gsi", kGsi16);
  for (const char* name : {"ΑΓΡΟΣ", "ΑΓΡΟΣ.PTS"}) fs::remove(jobs_ / name);
  ASSERT_EQ(cli({"new", "ΑΓΡΟΣ"}).rc, 0);
  ASSERT_EQ(script(toScreen() + "type DEDOMENAORGANOY.Text1 met.gsi\n"
                                "click DEDOMENAORGANOY.Command2\nclick DEDOMENAORGANOY.Command6\n")
                .rc,
            0);
  auto pts = jobs::READPOINTCOORDS(job("ΑΓΡΟΣ"));
  ASSERT_TRUE(pts.ok()) << pts.message();
  ASSERT_EQ(pts->size(), 2u);
  EXPECT_EQ((*pts)[1][0].str(), " 510.25");
  EXPECT_EQ((*pts)[1][1].str(), " 1020");
  EXPECT_EQ((*pts)[1][2].str(), " 11");
}

TEST_F(InstrumentScreen, AJobWithDataIsReplacedOnlyAfterYes) {
  spit(txt_ / "met.gsi", kGsi16);
  ASSERT_EQ(cli({"import-raw", "ΑΓΡΟΣ", "list.csv"}).rc, 1);  // no such file: nothing made
  spit(txt_ / "list.csv", kList);
  ASSERT_EQ(cli({"import-raw", "ΑΓΡΟΣ", "list.csv"}).rc, 0);
  const auto before = snapshot();
  const std::string read = toScreen() +
                           "type DEDOMENAORGANOY.Text1 met.gsi\nclick DEDOMENAORGANOY.Command2\n"
                           "click DEDOMENAORGANOY.Command6\ndump DEDOMENAORGANOY\n";
  CliRun no = script(read + "click DEDOMENAORGANOY.OXI\nstate\n");
  ASSERT_EQ(no.rc, 0) << no.err;
  for (const char* line :
       {"DEDOMENAORGANOY.Label8 shown enabled caption=\"Η ΕΡΓΑΣΙΑ ΕΧΕΙ ΗΔΗ ΔΕΔΟΜΕΝΑ.",
        "DEDOMENAORGANOY.NAI shown enabled", "DEDOMENAORGANOY.Command6 hidden",
        "DEDOMENAORGANOY.Option1(1) shown disabled", "shown: FONTO DEDOMENAORGANOY\n"})
    EXPECT_TRUE(contains(no.out, line)) << line << "\n" << no.out;
  EXPECT_FALSE(contains(no.out, "message:")) << no.out;
  EXPECT_EQ(snapshot(), before);  // the general data stored by the button were as they were

  CliRun yes = script(read + "click DEDOMENAORGANOY.NAI\nstate\n");
  ASSERT_EQ(yes.rc, 0) << yes.err;
  EXPECT_TRUE(contains(yes.out,
                       "message: 2 ΣΗΜΕΙΑ ΕΙΣΗΧΘΗΣΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ.  ΑΡΙΘΜΟΙ ΚΑΙ "
                       "ΟΝΟΜΑΤΑ : 1 = P1, 2 = P2.  ΟΛΗ Η ΑΝΤΙΣΤΟΙΧΙΑ ΓΡΑΦΤΗΚΕ ΣΤΟ "
                       "ΑΡΧΕΙΟ ΑΓΡΟΣ.PTS"))
      << yes.out;
  auto pts = jobs::READPOINTCOORDS(job("ΑΓΡΟΣ"));
  ASSERT_TRUE(pts.ok()) << pts.message();
  ASSERT_EQ(pts->size(), 2u);
  EXPECT_EQ((*pts)[0][0].str(), " 500");
}

TEST_F(InstrumentScreen, CancelABadFileAndAReadOnlyJobWriteNothing) {
  spit(txt_ / "met.gsi", kGsi16);
  // A GSI word whose value is not a number.
  spit(txt_ / "bad.gsi",
       "*110001+0000000000000P1 81..10+00000000005X0000 82..10+0000000001000000\r\n");
  struct Case {
    const char* what;
    std::string events;
    std::vector<std::string> shown;
  };
  const Case kCases[] = {
      {"cancel after reading",
       "select DEDOMENAORGANOY.List1 2\nclick DEDOMENAORGANOY.Command2\n"
       "click DEDOMENAORGANOY.Command1\nstate\n",
       {"shown: FONTO GENIKADEDOMENA\nactive: GENIKADEDOMENA\n"}},
      {"close box", "close DEDOMENAORGANOY\nstate\n", {"shown: FONTO GENIKADEDOMENA\n"}},
      {"a bad file",
       "select DEDOMENAORGANOY.List1 1\nclick DEDOMENAORGANOY.Command2\n"
       "dump DEDOMENAORGANOY\nstate\n",
       {"message: ΓΡΑΜΜΗ 1: ", "DEDOMENAORGANOY.Command6 shown disabled",
        "shown: FONTO DEDOMENAORGANOY\nactive: DEDOMENAORGANOY\n"}},
      {"no such file",
       "type DEDOMENAORGANOY.Text1 ΚΑΝΕΝΑ.gsi\nclick DEDOMENAORGANOY.Command2\n"
       "dump DEDOMENAORGANOY\n",
       {"message: ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ\n", "DEDOMENAORGANOY.Command6 shown disabled"}},
      {"no file named",
       "click DEDOMENAORGANOY.Command2\nstate\n",
       {"message: ΔΩΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ ΑΡΧΕΙΟΥ Η ΕΠΙΛΕΞΤΕ ΤΟ ΑΠΟ ΤΟΝ ΚΑΤΑΛΟΓΟ\n",
        "focus: DEDOMENAORGANOY.Text1\n"}},
      {"the file dialog cancelled",
       "click DEDOMENAORGANOY.Command3\ndump DEDOMENAORGANOY\n",
       {"file dialog: ΕΠΙΛΟΓΗ ΑΡΧΕΙΟΥ ΟΡΓΑΝΟΥ -> cancelled",
        "DEDOMENAORGANOY.Text1 shown enabled caption=\"\" text=\"\""}},
  };
  // The button stores the general data as OK does; the screen itself stores nothing more.
  ASSERT_EQ(script(toScreen() + "click DEDOMENAORGANOY.Command1\n").rc, 0);
  const auto before = snapshot();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CliRun r = script(toScreen() + c.events);
    ASSERT_EQ(r.rc, 0) << r.err << r.out;
    for (const auto& line : c.shown) EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
    EXPECT_EQ(snapshot(), before);
  }

  // Held by a program on another machine: opened to read only, the screen reads but cannot
  // store.
  spit(jobs_ / "ΑΓΡΟΣ.LOCK",
       "ZENKO LOCK\r\nUSER=maria\r\nMACHINE=GRAFEIO-2\r\nPID=4242\r\nTIME=13/12/2026 09:15:00\r\n");
  const auto locked = snapshot();
  CliRun ro = script(
      "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 ΑΓΡΟΣ\nclick ANOIGMA.BUTTONOK\n"
      "click KLEIDVMA.ANAGNVSH\nshow DEDOMENAORGANOY\nselect DEDOMENAORGANOY.List1 2\n"
      "click DEDOMENAORGANOY.Command2\ndump DEDOMENAORGANOY\nclick DEDOMENAORGANOY.Command6\n");
  EXPECT_EQ(ro.rc, 1);  // the disabled button takes no click
  EXPECT_TRUE(contains(ro.out, "DEDOMENAORGANOY.Command6 shown disabled")) << ro.out;
  EXPECT_TRUE(contains(ro.out, jobs::kNoticeReadOnly)) << ro.out;
  EXPECT_TRUE(contains(ro.out, "DEDOMENAORGANOY.List2(row 2)")) << ro.out;
  EXPECT_EQ(snapshot(), locked);
  EXPECT_EQ(slurp(jobs_ / "ΑΓΡΟΣ.LOCK").substr(0, 10), "ZENKO LOCK");
}

TEST_F(InstrumentScreen, ALargeFileIsShownAPageAtATime) {
  // One point more than a job takes, listed a hundred at a time.
  std::string big;
  for (int i = 1; i <= 100001; ++i)
    big += "P" + std::to_string(i) + "," + std::to_string(1000 + i % 500) + ",2000\r\n";
  spit(txt_ / "big.csv", big);
  CliRun r = script(toScreen() +
                    "type DEDOMENAORGANOY.Text1 big.csv\nclick DEDOMENAORGANOY.Command2\n"
                    "click DEDOMENAORGANOY.Command5\nclick DEDOMENAORGANOY.Command5\n"
                    "dump DEDOMENAORGANOY\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "caption=\"ΓΡΑΜΜΕΣ 201 - 300 ΑΠΟ 100001  (ΣΕΛΙΔΑ 3 ΑΠΟ 1001)\""))
      << r.out;
  EXPECT_TRUE(contains(r.out, "(row 100) \"   300 ΣΗΜΕΙΟ  P300 "));
  EXPECT_FALSE(contains(r.out, "(row 101)"));
  EXPECT_TRUE(contains(r.out, "ΔΕΝ ΓΙΝΕΤΑΙ ΕΙΣΑΓΩΓΗ: ")) << r.out;
  EXPECT_TRUE(contains(r.out, "DEDOMENAORGANOY.Command6 shown disabled"));
  EXPECT_TRUE(contains(r.out, "DEDOMENAORGANOY.Command4 shown enabled"));
}

// Set-ups without coordinates, each sighting the one before: a traverse of the kind typed on
// the screen, stored as import-raw stores it with --traverse; a kind the general data does not
// offer, or a tolerance that is no positive number, is said and imports nothing.
TEST_F(InstrumentScreen, ATraverseOfTheKindTypedIsImportedAsImportRawDoesIt) {
  using namespace instruments::synthetic;
  const Pt A{"A", 1000, 2000, 100}, B{"B", 1120.5, 2010.25, 101.3}, C{"C", 1060.75, 2110.4, 99.2},
      S{"S", 1050, 1980, 100.5};
  const std::vector<Station> setups = {{A, 1.55, 37.1234, false, {{C}, {B}, {S, 1.3, true, false}}},
                                       {B, 1.62, 250.5, false, {{A}, {C, 1.7}}},
                                       {C, 1.48, 3.25, false, {{B}, {A}}}};
  spit(txt_ / "trav.gsi", gsiFile(setups, {}));
  const std::string read = toScreen() + "type DEDOMENAORGANOY.Text1 trav.gsi\n";
  // Reaching the screen stores the general data, as its OK would: done once before the refusals.
  ASSERT_EQ(script(toScreen()).rc, 0);

  struct Bad {
    const char* kind;
    const char* tolerance;
    const char* says;
  } bads[] = {{"8", "0.01", "ΔΕΝ ΓΙΝΕΤΑΙ ΕΙΣΑΓΩΓΗ"},
              {"Θ", "0.01", "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ ΕΙΝΑΙ ΕΝΑΣ ΑΠΟ ΤΟΥΣ ΑΡΙΘΜΟΥΣ 9 ΕΩΣ 14 Ή 17"},
              {"13", "-1", "Η ΑΝΟΧΗ ΤΩΝ ΔΥΟ ΘΕΣΕΩΝ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΘΕΤΙΚΟΣ ΑΡΙΘΜΟΣ (grad)"}};
  for (const Bad& b : bads) {
    SCOPED_TRACE(b.kind);
    auto before = snapshot();
    CliRun r = script(read + "type DEDOMENAORGANOY.Text3 " + b.kind +
                      "\ntype DEDOMENAORGANOY.Text4 " + b.tolerance +
                      "\nclick DEDOMENAORGANOY.Command2\ndump DEDOMENAORGANOY\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(contains(r.out, b.says)) << r.out;
    EXPECT_TRUE(contains(r.out, "DEDOMENAORGANOY.Command6 shown disabled")) << r.out;
    EXPECT_EQ(snapshot(), before);
  }

  CliRun r = script(read + "type DEDOMENAORGANOY.Text3 13\nclick DEDOMENAORGANOY.Command2\n"
                           "dump DEDOMENAORGANOY\nclick DEDOMENAORGANOY.Command6\nstate\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΟΔΕΥΣΗ ΜΕ ΤΑΧΥΜΕΤΡΙΚΕΣ ΜΕΤΡΗΣΕΙΣ: 3 ΣΤΑΣΕΙΣ, 0 "
                              "ΣΕ ΔΙΑΚΛΑΔΩΣΗ, 4 ΣΗΜΕΙΑ"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "active: GENIKADEDOMENA")) << r.out;
  CliRun raw = cli({"import-raw", "CLI", "trav.gsi", "--use", "obs", "--traverse", "13"});
  ASSERT_EQ(raw.rc, 0) << raw.err;
  EXPECT_EQ(sections(jobs_ / "ΑΓΡΟΣ"), sections(jobs_ / "CLI"));
  EXPECT_EQ(slurp(jobs_ / "ΑΓΡΟΣ.PTS"), slurp(jobs_ / "CLI.PTS"));
  auto g = jobs::READGENERAL(job("ΑΓΡΟΣ"));
  ASSERT_TRUE(g.ok()) << g.message();
  EXPECT_TRUE(g->options[0] && g->options[7] && g->options[13]);
}

}  // namespace
}  // namespace zenko
