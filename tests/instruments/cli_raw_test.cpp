// zenko-cli raw through the built program: CSV on stdout and exit 0, warnings on stderr; the
// Greek message and exit 1 on bad input; exit 2 on a usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "jobs/test_workspace.h"

namespace zenko::instruments {
namespace {

using zenko::testing::CliRun;
using zenko::testing::slurp;
using zenko::testing::spit;

// Fixture whose tests call cli(args) to run the built program and check its exit code (rc), stdout
// (out) and stderr (err).
class CliRaw : public zenko::testing::Workspace {
 protected:
  // This is the text folder where raw looks up a bare file name, as "FIELD.GSI" shows below. The
  // parts are joined with no separator, so root_ must already end in one.
  std::string txt(const std::string& name) const { return root_ + "ZENKO/QKTXT/" + name; }
};

// Every expected stdout starts with this header. It has 15 columns, so each row has 14 commas even
// when most fields are empty.
const char* kHeader = "line,kind,station,point,hz,zenith,sd,hd,dh,ih,th,x,y,z,code\n";

TEST_F(CliRaw, GsiByBareNameInTheTextFolder) {
  spit(txt("FIELD.GSI"),
       "*110001+0000000000000001 84..10+0000000001000000 85..10+0000000002000000 "
       "86..10+0000000000100000 88..10+0000000000001500 \r\n"
       "110002+00000002 21.324+09000000 22.322+10000000 32..01+00010000 \r\n");
  auto r = cli({"raw", "FIELD.GSI"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "1,STATION,,1,,,,,,1.5,,1000,2000,100,\n"
                       "2,OBS,1,2,100,100,,3.048,,,,,,,\n");
}

// The file declares no units, so the reader falls back to grads and metres and warns once for
// each. The warnings are asserted in the order they are printed, which is not line order.
TEST_F(CliRaw, WarningsGoToStderrAndOptionsApply) {
  spit(base_ + "/obs.txt", "STN,1,1.5\nSS,2,1.3\nHD,50,10,1\n");
  auto r = cli({"raw", base_ + "/obs.txt"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out, std::string(kHeader) + "1,STATION,,1,,,,,,1.5,,,,,\n2,OBS,1,2,50,,,10,1,,1.3,,,,\n");
  EXPECT_EQ(r.err,
            "ΓΡΑΜΜΗ 3: ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΗΛΩΝΕΙ ΜΟΝΑΔΑ ΓΩΝΙΩΝ: ΟΙ ΓΩΝΙΕΣ ΔΙΑΒΑΣΤΗΚΑΝ ΩΣ ΒΑΘΜΟΙ (GRAD)\n"
            "ΓΡΑΜΜΗ 1: ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΗΛΩΝΕΙ ΜΟΝΑΔΑ ΜΗΚΩΝ: ΤΑ ΜΗΚΗ ΔΙΑΒΑΣΤΗΚΑΝ ΩΣ ΜΕΤΡΑ\n");
  // Once the units are given, both warnings disappear. 50° becomes 50 / 0.9 = 55.555… grads, and
  // 1.5, 10, 1 and 1.3 ft become 0.4572, 3.048, 0.3048 and 0.39624 m.
  r = cli({"raw", base_ + "/obs.txt", "--angles", "deg", "--distances", "ft", "--format", "topcon"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "1,STATION,,1,,,,,,0.4572,,,,,\n"
                       "2,OBS,1,2,55.55555555555556,,,3.048,0.3048,,0.39624,,,,\n");
  // Columns chosen by the user; a Greek code from a Windows-1253 file comes out as UTF-8.
  spit(txt("gnss.csv"), "1;4200000,5;450000,25;10;\xC4\xC5\xCD\xD4\xD1\xCF\r\n");
  // With PNEZC the second field is the northing and the third the easting. That is why x is
  // 450000.25 and y is 4200000.5, read with decimal commas from a semicolon file.
  r = cli({"raw", "gnss.csv", "--columns", "PNEZC"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kHeader) + "1,POINT,,1,,,,,,,,450000.25,4200000.5,10,ΔΕΝΤΡΟ\n");
}

TEST_F(CliRaw, BadInputAndUsage) {
  spit(txt("bad.gsi"), "110001+00000001 22.322+10000000\n110002+00000002 31..00-00001000\n");
  auto r = cli({"raw", "bad.gsi"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ΓΡΑΜΜΗ 2: ΑΡΝΗΤΙΚΗ ΑΠΟΣΤΑΣΗ\n");
  r = cli({"raw", "missing.gsi"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ\n");
  // These are usage errors: a missing file argument, the unaccepted angle unit "rad", --format
  // with no value, and an unknown option. bad.gsi alone would give rc 1, so rc 2 shows the usage
  // error wins over reading the file.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"raw"}, {"raw", "bad.gsi", "--angles", "rad"}, {"raw", "bad.gsi", "--format"},
           {"raw", "bad.gsi", "--colour", "red"}}) {
    r = cli(args);
    EXPECT_EQ(r.rc, 2) << args.size();
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace zenko::instruments
