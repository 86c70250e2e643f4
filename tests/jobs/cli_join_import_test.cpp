// zenko-cli join and import-txt, through the built program: the message on stdout and exit 0,
// or the message on stderr and exit 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "jobs/import_txt.h"
#include "jobs/join.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::CliRun;
using zenko::testing::slurp;
using zenko::testing::spit;

// Tests run the program through cli, whose CliRun keeps rc, out and err apart, so each test can
// check which stream carried a message.
class CliJoinImport : public zenko::testing::Workspace {
 protected:
};

TEST_F(CliJoinImport, JoinThenSolveKeepsThePointsInOrder) {
  writeCatalogue({"EOF"});
  // Each job gets its own X value, so the joined points show which job they came from and in what
  // order.
  for (const auto& [name, x] : {std::pair<std::string, std::string>{"A", "10.5"}, {"B", "-7"}}) {
    ASSERT_EQ(cli({"new", name}).rc, 0);
    GeneralData g;
    g.options[1] = g.options[4] = true;
    g.texts[0] = "2";
    ASSERT_TRUE(WRITEGENERAL(job(name), g).ok());
    ASSERT_TRUE(WRITEPOINTCOORDS(job(name), {{Field::text(x), Field::text("1"), Field::text("OXI")},
                                             {Field::text("2"), Field::text(x), Field::text("OXI")}})
                    .ok());
    ASSERT_EQ(cli({"solve", name}).rc, 0);
  }
  CliRun r = cli({"join", "A", "B", "C"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kMsgJoined) + "\n");
  EXPECT_EQ(r.err, "");
  // The points are captured before solving C, so the comparison shows that solving keeps the
  // joined order.
  std::string joined = cli({"points", "C"}).out;
  EXPECT_EQ(cli({"solve", "C"}).rc, 0);
  CliRun pts = cli({"points", "C"});
  EXPECT_EQ(pts.out, joined);
  // A's two points come first, then B's, numbered on from 1 to 4.
  EXPECT_EQ(pts.out,
            "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8\n"
            "1,10.5,1,OXI,,1,1,,\n2,2,10.5,OXI,,1,1,,\n3,-7,1,OXI,,1,1,,\n4,2,-7,OXI,,1,1,,\n");

  // Joining into an existing C is refused with exit 1; the message goes to stderr and stdout stays
  // empty.
  r = cli({"join", "A", "B", "C"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, msgJoinExists("C") + "\n");
  EXPECT_EQ(cli({"join", "A", "B"}).rc, 2);
}

TEST_F(CliJoinImport, ImportTxtTakesANameInTheTextFolder) {
  writeCatalogue({"EOF"});
  ASSERT_EQ(cli({"new", "ΕΡΓΟ"}).rc, 0);
  GeneralData g;
  g.options[2] = g.options[5] = true;
  ASSERT_TRUE(WRITEGENERAL(job(), g).ok());
  spit(root_ + "ZENKO/QKTXT/MET.TXT",
       crlfFile({"\"P1\",100.25,200,\"12.5\"", "\"S1\",1,2,3", "EOF"}));

  // A name that leads out of the text folder is refused, and so is a name with no file there; both
  // exit 1.
  CliRun r = cli({"import-txt", "ΕΡΓΟ", "../QKTXT/MET"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ"), std::string::npos) << r.err;
  r = cli({"import-txt", "ΕΡΓΟ", "ΑΛΛΟ"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, std::string(kMsgTxtNotFound) + "\n");

  // The name is given without .TXT; two records are imported.
  r = cli({"import-txt", "ΕΡΓΟ", "MET"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, importMessage(ImportResult{2, {}, {}}) + "\n");
  auto pts = READPOINTCOORDS(job());
  ASSERT_TRUE(pts.ok()) << pts.message();
  ASSERT_EQ(pts->size(), 2u);
  // The station record is stored first even though the file lists it second, and stored values
  // keep a leading blank.
  EXPECT_EQ((*pts)[0][0].str(), " 1");  // the station first
  EXPECT_EQ((*pts)[1][0].str(), " 100.25");
  EXPECT_EQ((*pts)[1][2].str(), " 12.5");

  // Solved, the points reach the drawing in that order.
  ASSERT_EQ(cli({"solve", "ΕΡΓΟ"}).rc, 0);
  EXPECT_EQ(cli({"points", "ΕΡΓΟ"}).out,
            "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8\n"
            "1,1,2,3,,1,1,,\n2,100.25,200,12.5,,1,1,,\n");
  // import-txt needs both the job and the file name; with only one it is a usage error.
  EXPECT_EQ(cli({"import-txt", "ΕΡΓΟ"}).rc, 2);
}

}  // namespace
}  // namespace zenko::jobs
