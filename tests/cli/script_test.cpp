// zenko-cli script: the scenario files under scenarios/ (events, then what `dump` and `state`
// print), and the driver's errors. Each run gets a root made by `zenko-cli init`.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "jobs/sections.h"
#include "cli/cli_fixture.h"
#include "cli/traverse_job.h"
#include "jobs/test_workspace.h"
#include "text/codec.h"

namespace zenko {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::crlfFile;
using testing::richJob;
using testing::slurp;
using testing::spit;

// The section-1 description and owners written into ΑΓΡΟΣ by setUpJobs. Scenarios that must leave
// the job alone rebuild the expected bytes with richJob from these same two constants, so a change
// here changes both sides at once.
const char* const kAgrosDesc = "ΟΙΚΟΠΕΔΟ ΣΤΗ ΛΑΚΚΑ";
const char* const kAgrosOwners = "ΠΑΠΑΔΟΠΟΥΛΟΣ Γ.";
// The lock file of a program on another machine, which this one cannot check.
const char* const kOtherMachineLock =
    "ZENKO LOCK\r\nUSER=maria\r\nMACHINE=GRAFEIO-2\r\nPID=4242\r\nTIME=13/12/2026 09:15:00\r\n";

// Fixture over a root made by CliRoot, using its paths base_, jobs_ and catalogue_. setUpJobs must
// run again before each scenario, because scenarios delete, copy and rewrite the files it makes.
class Script : public testing::CliRoot {
 public:
  // Two jobs, a catalogue line without its file, and one name catalogued twice.
  void setUpJobs() {
    // copy_new, delete_confirmed and job_in_use_read_only expect this file back byte for byte.
    spit(jobs_ / "ΑΓΡΟΣ", richJob("ΑΓΡΟΣ", kAgrosDesc, kAgrosOwners));
    spit(jobs_ / "ΔΑΣΟΣ", richJob("ΔΑΣΟΣ", "ΔΑΣΙΚΗ ΕΚΤΑΣΗ", "ΔΗΜΟΣ"));
    // The catalogue ends with an "EOF" line. ΧΑΜΕΝΟ has no job file and ΔΑΣΟΣ appears twice. The
    // checks below show new names going to the top, and a delete dropping both ΔΑΣΟΣ lines while
    // ΧΑΜΕΝΟ stays.
    spit(catalogue_, crlfFile({"ΔΑΣΟΣ", "ΑΓΡΟΣ", "ΧΑΜΕΝΟ", "ΔΑΣΟΣ", "EOF"}));
  }
};

struct Scenario {
  const char* name;
  // What the scenario must have done to the files; `before` is the snapshot taken before it.
  std::function<void(Script&, const std::vector<std::pair<std::string, std::string>>& before)>
      check;
  // Runs after the jobs and an empty QKTXT folder are in place and before the snapshot, so files
  // it writes count as part of `before`. A null value makes the loop skip it.
  std::function<void(Script&)> setup = nullptr;  // files the scenario needs beyond the jobs
};

// An empty subclass, so this test reports under its own suite name while using Script's set-up.
class Scenarios : public Script {};

TEST_F(Scenarios, PrintWhatTheirExpectedFilesSayAndChangeTheFilesAsTheyShould) {
  // Scenario files are read from the source tree, so editing a .txt or .expected file needs no
  // rebuild of the test.
  const fs::path dir = fs::path(ZENKO_SOURCE_DIR) / "tests" / "cli" / "scenarios";
  const Scenario kScenarios[] = {
      {"open_edit_exit",
       [](Script& s, const auto&) {
         // Exactly section 1 is rewritten; every other byte stays.
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ"),
                   richJob("ΑΓΡΟΣ", "ΟΙΚΟΠΕΔΟ ΣΤΗ ΒΡΥΣΗ, ΤΜΗΜΑ Β", "ΙΩΑΝΝΟΥ Κ."));
         // Editing a job leaves the catalogue, including its stray and doubled lines, exactly as
         // written.
         EXPECT_EQ(slurp(s.catalogue_), crlfFile({"ΔΑΣΟΣ", "ΑΓΡΟΣ", "ΧΑΜΕΝΟ", "ΔΑΣΟΣ", "EOF"}));
       }},
      {"copy_existing", [](Script& s, const auto& before) { EXPECT_EQ(s.snapshot(), before); }},
      {"copy_new",
       [](Script& s, const auto&) {
         // The copy holds the same bytes as its source, including the name "ΑΓΡΟΣ" inside section
         // 1. Only the file name and the new first catalogue line carry "ΑΓΡΟΣ 2".
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ 2"), richJob("ΑΓΡΟΣ", kAgrosDesc, kAgrosOwners));
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", kAgrosDesc, kAgrosOwners));
         EXPECT_EQ(slurp(s.catalogue_),
                   crlfFile({"ΑΓΡΟΣ 2", "ΔΑΣΟΣ", "ΑΓΡΟΣ", "ΧΑΜΕΝΟ", "ΔΑΣΟΣ", "EOF"}));
       }},
      {"delete_confirmed",
       [](Script& s, const auto&) {
         // The job file is gone, and both catalogue lines for ΔΑΣΟΣ go with it. The line for
         // ΧΑΜΕΝΟ, which has no file, is kept.
         EXPECT_FALSE(fs::exists(s.jobs_ / "ΔΑΣΟΣ"));
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", kAgrosDesc, kAgrosOwners));
         EXPECT_EQ(slurp(s.catalogue_), crlfFile({"ΑΓΡΟΣ", "ΧΑΜΕΝΟ", "EOF"}));
       }},
      {"delete_declined", [](Script& s, const auto& before) { EXPECT_EQ(s.snapshot(), before); }},
      {"general_data_traverse",
       [](Script& s, const auto&) {
         // A JobRef takes the root with a trailing slash plus the job name. The values typed in
         // the scenario are read back at their indices in the general section.
         auto g = jobs::READGENERAL(jobs::JobRef{s.base_.string() + "/", "ΑΓΡΟΣ"});
         ASSERT_TRUE(g.ok()) << g.message();
         EXPECT_EQ(g->texts[1], "4");
         EXPECT_EQ(g->texts[5], "1000.25");
         EXPECT_EQ(g->texts[13], "312.4455");
         EXPECT_TRUE(g->options[11] && g->options[16] && g->options[5]);
         // The visibility flags the scenario set are read from their own section, separately from
         // the general values.
         auto v = jobs::READVISIBLE(jobs::JobRef{s.base_.string() + "/", "ΑΓΡΟΣ"});
         ASSERT_TRUE(v.ok()) << v.message();
         EXPECT_TRUE(v->texts[14] && v->labels[14] && v->pictures[2] && !v->texts[0]);
         // Cancel on the observations stored nothing there.
         EXPECT_TRUE(jobs::READTRAVERSEOBS(jobs::JobRef{s.base_.string() + "/", "ΑΓΡΟΣ"})->empty());
       }},
      {"new_job",
       [](Script& s, const auto&) {
         // The job made through the windows has an empty description and the owners typed in the
         // scenario, and its name is put at the top of the catalogue.
         auto site = jobs::READSITE(jobs::JobRef{s.base_.string() + "/", "ΟΡΙΟΘΕΤΗΣΗ 7"});
         ASSERT_TRUE(site.ok()) << site.message();
         EXPECT_EQ(site->description, "");
         EXPECT_EQ(site->owners, "ΔΗΜΟΣ");
         EXPECT_EQ(slurp(s.catalogue_),
                   crlfFile({"ΟΡΙΟΘΕΤΗΣΗ 7", "ΔΑΣΟΣ", "ΑΓΡΟΣ", "ΧΑΜΕΝΟ", "ΔΑΣΟΣ", "EOF"}));
       }},
      {"join_jobs",
       [](Script& s, const auto&) {
         // The joined job gets its own file and catalogue line. The sources stay listed as they
         // were.
         jobs::JobRef joined{s.base_.string() + "/", "ΑΓΡΟΣ ΚΑΙ ΔΑΣΟΣ"};
         auto g = jobs::READGENERAL(joined);
         ASSERT_TRUE(g.ok()) << g.message();
         EXPECT_TRUE(g->options[1]);
         EXPECT_EQ(g->texts[0], "2");
         auto pts = jobs::READPOINTCOORDS(joined);
         ASSERT_TRUE(pts.ok()) << pts.message();
         ASSERT_EQ(pts->size(), 2u);
         // Stored coordinates are compared as their text. Positive values carry a leading blank,
         // as " 500" and " 100.5" below also show.
         EXPECT_EQ((*pts)[1][0].str(), " 10.25");
         EXPECT_EQ(slurp(s.catalogue_), crlfFile({"ΑΓΡΟΣ ΚΑΙ ΔΑΣΟΣ", "ΔΑΣΟΣ", "ΑΓΡΟΣ", "ΧΑΜΕΝΟ",
                                                  "ΔΑΣΟΣ", "EOF"}));
       }},
      {"import_txt",
       [](Script& s, const auto&) {
         // The import file lists P1, then the quoted station S1, then P2. The job gets three
         // points with the station moved first, so row 0 holds S1's X of 500 and row 1 holds P1's
         // X of 100.5.
         auto pts = jobs::READPOINTCOORDS(jobs::JobRef{s.base_.string() + "/", "ΑΓΡΟΣ"});
         ASSERT_TRUE(pts.ok()) << pts.message();
         ASSERT_EQ(pts->size(), 3u);
         EXPECT_EQ((*pts)[0][0].str(), " 500");  // the station first
         EXPECT_EQ((*pts)[1][0].str(), " 100.5");
         // P2's Y of -0.75 is stored as "-.75": no leading blank and no zero before the point.
         EXPECT_EQ((*pts)[2][1].str(), "-.75");
       },
       [](Script& s) {
         // CR LF line ends and a quoted name, both of which the import must accept.
         spit(s.base_ / "ZENKO" / "QKTXT" / "met.txt",
              "P1,100.5,200\r\n\"S1\",500,600\r\nP2,1,-0.75\r\n");
       }},
      {"import_dxf_dialog",
       [](Script& s, const auto&) {
         // The DXF group codes 10 and 20 carry each POINT's X and Y. The first point's X is 10.5
         // and the second point's Y is 40.
         auto pts = jobs::READPOINTCOORDS(jobs::JobRef{s.base_.string() + "/", "ΑΓΡΟΣ"});
         ASSERT_TRUE(pts.ok()) << pts.message();
         ASSERT_EQ(pts->size(), 2u);
         EXPECT_EQ((*pts)[0][0].str(), " 10.5");
         EXPECT_EQ((*pts)[1][1].str(), " 40");
       },
       [](Script& s) {
         // Two points on a layer, as the smallest drawing program writes them.
         spit(s.base_ / "ZENKO" / "QKTXT" / "ΣΧΕΔΙΟ.DXF",
              "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nPTS\n10\n10.5\n20\n20\n30\n1\n"
              "0\nPOINT\n8\nPTS\n10\n30\n20\n40\n30\n2\n0\nENDSEC\n0\nEOF\n");
       }},
      {"import_instrument_file",
       [](Script& s, const auto&) {
         // The GSI words 81, 82 and 83 carry values in millimetres. For example, P2's
         // 0000000000510250 becomes 510.25 and its 0000000000011000 becomes 11.
         jobs::JobRef agros{s.base_.string() + "/", "ΑΓΡΟΣ"};
         auto pts = jobs::READPOINTCOORDS(agros);
         ASSERT_TRUE(pts.ok()) << pts.message();
         ASSERT_EQ(pts->size(), 2u);
         EXPECT_EQ((*pts)[1][0].str(), " 510.25");
         EXPECT_EQ((*pts)[1][2].str(), " 11");
         // Beside the coordinates, the import writes a point-list file of number and name per line
         // with CR LF ends.
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ.PTS"), "1,P1,\r\n2,P2,\r\n");
       },
       [](Script& s) {
         // Two points in GSI-16 words, millimetres.
         spit(s.base_ / "ZENKO" / "QKTXT" / "met.gsi",
              "*110001+0000000000000P1 81..10+0000000000500000 82..10+0000000001000000 "
              "83..10+0000000000010000\r\n*110002+0000000000000P2 81..10+0000000000510250 "
              "82..10+0000000001020000 83..10+0000000000011000\r\n");
       }},
      {"close_boxes",
       [](Script& s, const auto&) {
         // Left with close boxes, nothing was stored but what the OK buttons stored.
         auto pts = jobs::READPOINTCOORDS(jobs::JobRef{s.base_.string() + "/", "ΚΛΕΙΣΙΜΟ"});
         // Only the two points confirmed with OK are in ΚΛΕΙΣΙΜΟ. No DXF or PDF of ΟΔΕΥΣΗ exists,
         // so no export was written on the way out.
         ASSERT_TRUE(pts.ok()) << pts.message();
         ASSERT_EQ(pts->size(), 2u);
         EXPECT_EQ((*pts)[1][1].str(), "260");
         EXPECT_FALSE(fs::exists(s.jobs_ / "ΟΔΕΥΣΗ.DXF"));
         EXPECT_FALSE(fs::exists(s.jobs_ / "ΟΔΕΥΣΗ.PDF"));
       },
       [](Script& s) {
         // The setup makes a catalogued job ΟΔΕΥΣΗ through the CLI and then fills it with the
         // traverse fixture, so the scenario has a full traverse to open.
         ASSERT_EQ(s.cli({"new", "ΟΔΕΥΣΗ"}).rc, 0);
         drawing::testing::writeTraverse(jobs::JobRef{s.base_.string() + "/", "ΟΔΕΥΣΗ"});
       }},
      {"job_in_use_read_only",
       [](Script& s, const auto&) {
         // Read only: the job and the other machine's lock file are as they were.
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", kAgrosDesc, kAgrosOwners));
         // The lock of the other machine is left byte for byte as setup wrote it.
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ.LOCK"), kOtherMachineLock);
         // This file is produced by the scenario, even though the job is opened read only.
         EXPECT_TRUE(fs::exists(s.jobs_ / "ΑΓΡΟΣ.DXF"));  // reading the job is all it needs
       },
       [](Script& s) { spit(s.jobs_ / "ΑΓΡΟΣ.LOCK", kOtherMachineLock); }},
      {"job_taken_over",
       [](Script& s, const auto&) {
         // Only the description changes after the takeover; the owners are as before.
         EXPECT_EQ(slurp(s.jobs_ / "ΑΓΡΟΣ"), richJob("ΑΓΡΟΣ", "ΑΝΑΛΗΦΘΗΚΕ", kAgrosOwners));
         // Taken over, then let go when the job was left.
         EXPECT_FALSE(fs::exists(s.jobs_ / "ΑΓΡΟΣ.LOCK"));
       },
       [](Script& s) { spit(s.jobs_ / "ΑΓΡΟΣ.LOCK", kOtherMachineLock); }},
  };
  // Before each scenario, QKFILE is removed and jobs_ recreated, the jobs are rewritten and QKTXT
  // is emptied. This way no scenario sees files left by an earlier one.
  for (const auto& sc : kScenarios) {
    SCOPED_TRACE(sc.name);
    fs::remove_all(base_ / "ZENKO" / "QKFILE");
    fs::create_directories(jobs_);
    setUpJobs();
    fs::remove_all(base_ / "ZENKO" / "QKTXT");
    fs::create_directories(base_ / "ZENKO" / "QKTXT");
    if (sc.setup) sc.setup(*this);
    // Taken after setup, so `before` already includes the files the setup added.
    auto before = snapshot();
    const fs::path file = dir / (std::string(sc.name) + ".txt");
    // A missing scenario file stops the whole test, not just this scenario.
    ASSERT_TRUE(fs::exists(file)) << file;
    // The same events through the desktop program's real windows, when a display is given.
    const char* desktop = std::getenv("ZENKO_DESKTOP");
    // When ZENKO_DESKTOP names a program, that program runs the same events against this root. Its
    // output must match the same .expected file that `zenko-cli script` is held to.
    CliRun r = desktop ? run(desktop, {"--root", base_.string(), "--script", file.string()})
                       : cli({"script", file.string()});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, "");
    const std::string want = slurp(dir / (std::string(sc.name) + ".expected"));
    // An empty expected file would silently accept an empty output.
    EXPECT_FALSE(want.empty());
    if (r.out != want) {
      // Left for a side-by-side look at what changed.
      fs::path actual = fs::temp_directory_path() / (std::string(sc.name) + ".actual");
      spit(actual, r.out);
      ADD_FAILURE() << "output differs from " << sc.name << ".expected; it is in " << actual;
    }
    // The file checks run even when the output differed, so both kinds of failure are reported.
    sc.check(*this, before);
  }
}

// ---- errors ----

struct Failing {
  const char* what;
  const char* script;
  int line;
  const char* why;     // part of the error message
  const char* output;  // what was printed before the error
};

// Failures exit with 1, unlike the usage error in the next test, which exits with 2.
TEST_F(Script, AnEventThatCannotBeDeliveredStopsTheScriptWithItsLineNumber) {
  const Failing kCases[] = {
      {"unknown control", "show ANOIGMA\nclick ANOIGMA.BUTTONXYZ\nstate\n", 2,
       "unknown control ANOIGMA.BUTTONXYZ", ""},
      {"hidden control",
       "show ANOIGMA\n# the name box is hidden on the title page\n\n"
       "type ANOIGMA.Text1 ΑΓΡΟΣ\n",
       4, "hidden", ""},
      {"hidden screen",
       "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 ΑΓΡΟΣ\n"
       "click ANOIGMA.BUTTONOK\nclick ANOIGMA.BUTTONNEA\n",
       5, "takes no input", ""},
      {"disabled screen behind",
       "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 ΑΓΡΟΣ\n"
       "click ANOIGMA.BUTTONOK\nstate\nkey FONTO esc\n",
       6, "takes no input", "shown: FONTO EPILOGES\nactive: EPILOGES\nfocus: EPILOGES.Text1\n"},
      {"screen behind a dialog",
       "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\ntype ANOIGMA.Text1 ΑΓΡΟΣ\n"
       "click ANOIGMA.BUTTONDIAGRAFH\nclose ANOIGMA\n",
       5, "takes no input", ""},
      {"unknown screen", "show NOSUCH\n", 1, "unknown screen NOSUCH", ""},
      {"no such row", "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n", 3,
       "no row 1", ""},
      {"unknown event", "show ANOIGMA\njump ANOIGMA\n", 2, "cannot read", ""},
      {"unknown key", "show ANOIGMA\nkey ANOIGMA f1\n", 2, "unknown key", ""},
      {"after the end", "show ANOIGMA\nclick ANOIGMA.BUTTONAKYRO\nstate\nshow ANOIGMA\n", 4,
       "ended", "shown: ANOIGMA\nactive: ANOIGMA\nfocus: ANOIGMA.BUTTONAKYRO\nended\n"},
  };
  // Each case starts with an empty job folder and a catalogue holding only "EOF", so no job
  // exists.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(jobs_);
    fs::create_directories(jobs_);
    spit(catalogue_, crlfFile({"EOF"}));
    CliRun r = script(c.script);
    EXPECT_EQ(r.rc, 1);
    std::string prefix = "line " + std::to_string(c.line) + ": ";
    // rfind with position 0 matches only at the start, so the error must begin with "line N: ".
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    // Output from events before the failing line, such as `state`, is still printed.
    EXPECT_EQ(r.out, c.output);
  }
}

TEST_F(Script, UsageAndScriptFileErrors) {
  // No script file at all is a usage error with code 2.
  CliRun r = cli({"script"});
  EXPECT_EQ(r.rc, 2);
  EXPECT_NE(r.err.find("usage: zenko-cli script"), std::string::npos) << r.err;
  // A script file that does not exist gives code 1 and an error naming the file.
  r = cli({"script", (base_ / "missing.txt").string()});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
  // Comments, blank lines and CR LF line ends are all fine.
  r = script("# nothing but a start\r\n\r\nshow ANOIGMA\r\n   # indented comment\r\nstate\r\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  // With no event after `show`, the focus is on BUTTONNEA.
  EXPECT_EQ(r.out, "shown: ANOIGMA\nactive: ANOIGMA\nfocus: ANOIGMA.BUTTONNEA\n");
}

TEST_F(Script, TypedTextIsTheRestOfTheLineAsTheFieldTakesIt) {
  spit(catalogue_, crlfFile({"EOF"}));
  // With the quotes dropped, the text is "ΕΝΑ  ΔΥΟ ΤΡΙΑ ΤΕΣΣΕΡΑ ΠΕΝΤΕ ΕΞΙ". Its first 20
  // characters, double blank included, end at "ΤΕΣΣΕΡ", and that becomes the job's name.
  CliRun r = script(
      "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\n"
      "type ANOIGMA.Text1 ΕΝΑ  ΔΥΟ \"ΤΡΙΑ\" ΤΕΣΣΕΡΑ ΠΕΝΤΕ ΕΞΙ\n"
      "click ANOIGMA.BUTTONOK\nclose EPILOGES\nclick ANOIGMA.BUTTONARXEIOY\n"
      "select ANOIGMA.List1 1\ntype ANOIGMA.Text1\nclick ANOIGMA.BUTTONOK\nstate\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  // Inner blanks kept, the quotes refused, cut at 20 characters; an empty type empties.
  EXPECT_TRUE(fs::exists(jobs_ / "ΕΝΑ  ΔΥΟ ΤΡΙΑ ΤΕΣΣΕΡ"));
  // The last `state` prints what the screens show after the emptied name box is confirmed.
  EXPECT_EQ(r.out, "shown: FONTO ANOIGMA\nactive: ANOIGMA\nfocus: ANOIGMA.BUTTONOK\n");
}

}  // namespace
}  // namespace zenko
