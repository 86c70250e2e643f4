// zenko-cli free-station and adjust on jobs written by the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "adjust/free_station.h"
#include "solution/solution_fixture.h"

namespace zenko::adjust {
namespace {

using namespace zenko::solution::testing;

// `status` stays -1 when the command cannot be started or does not exit normally.
struct Run {
  int status = -1;
  std::string out, err;
};

Run cli(const std::string& root, const std::string& args) {
  const std::string errPath = root + "stderr.txt";
  // The binary and root are single-quoted, while `args` go to the shell unquoted and are split
  // into words there. Stderr goes to a file under root and is read after the child exits.
  std::string cmd =
      std::string("'") + ZENKO_CLI + "' --root '" + root + "' " + args + " 2>'" + errPath + "'";
  Run r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  // pclose returns the wait status, which is decoded to the exit code.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  if (FILE* e = fopen(errPath.c_str(), "r")) {
    while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
    fclose(e);
  }
  return r;
}

// Output lines split into words.
std::vector<std::vector<std::string>> records(const std::string& out) {
  // A blank line gives an empty word list, so it still counts as a record.
  std::vector<std::vector<std::string>> r;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream ws(line);
    std::vector<std::string> words;
    for (std::string w; ws >> w;) words.push_back(w);
    r.push_back(words);
  }
  return r;
}
// std::stod throws on anything that is not a number, which fails the test.
double val(const std::string& s) {
  return std::stod(s);
}

// Points 1 (100, 300, 50), 2 (200, 200, OXI), 3 (100, 100, 52), 4 deleted at (0, 200); one line.
void writeDrawing(const jobs::JobRef& job) {
  jobs::PointsTable t;
  auto add = [&](double x, double y, Field z, int status) {
    auto& p = t.append();
    p.X = Field::number(x);
    p.Y = Field::number(y);
    p.Z = z;
    p.STATUS = Field::number(status);
    p.LABELPOS = Field::number(1);
  };
  add(100, 300, Field::number(50), 1);
  add(200, 200, Field::text("OXI"), 1);
  add(100, 100, Field::number(52), 1);
  // Status 0 marks point 4 as deleted; the other three have status 1.
  add(0, 200, Field::number(1), 0);
  jobs::LinesTable l;
  auto& line = l.append();
  line.START = Field::number(1);
  line.END = Field::number(2);
  line.COLOUR = Field::number(0);
  line.STATUS = Field::number(1);
  // A failed ASSERT returns only from this helper, so the calling test goes on with whatever was
  // written.
  ASSERT_TRUE(jobs::WRITEDRAWING(job, t, l).ok());
}

TEST(CliFreeStation, ResectionPrintsOneRecordALine) {
  TempJob tj;
  writeDrawing(tj.job());
  // The station at (100, 200), reading zero on azimuth 30.
  auto r = cli(tj.root(), "free-station JOB --obs 1,370 --obs 2,70 --obs 3,170");
  // Point 1 is due north, 2 is due east and 3 is due south of the station. Their readings plus 30
  // give 0, 100 and 200 on a 400 circle, since 370 + 30 = 400 ≡ 0.
  ASSERT_EQ(r.status, 0) << r.err;
  auto rec = records(r.out);
  ASSERT_EQ(rec.size(), 7u) << r.out;
  EXPECT_EQ(rec[0][0], "X");
  EXPECT_NEAR(val(rec[0][1]), 100, 1e-7);
  EXPECT_EQ(rec[1][0], "Y");
  EXPECT_NEAR(val(rec[1][1]), 200, 1e-7);
  EXPECT_EQ(rec[2][0], "ORIENT");
  EXPECT_NEAR(val(rec[2][1]), 30, 1e-7);
  // Three directions exactly fix three unknowns, so no sigma0 can be estimated and every residual
  // comes out zero.
  EXPECT_EQ(rec[3], (std::vector<std::string>{"SIGMA0", "-"}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(rec[4 + i].size(), 5u);
    EXPECT_EQ(rec[4 + i][0], "RES");
    EXPECT_EQ(rec[4 + i][1], std::to_string(i + 1));
    EXPECT_NEAR(val(rec[4 + i][2]), 0, 1e-3);
    // The "-" column stands for the missing distance, as these observations carry only a reading.
    EXPECT_EQ(rec[4 + i][3], "-");
    EXPECT_NEAR(val(rec[4 + i][4]), 0, 1e-3);
  }
}

TEST(CliFreeStation, StoreAddsThePointWithItsHeight) {
  TempJob tj;
  writeDrawing(tj.job());
  // Distances to 1 and 3 with heights: station 50 - 1.2 and 52 - 3.4, mean 48.7.
  auto r = cli(tj.root(),
               "free-station JOB --sigma-angle 5 --sigma-dist 2 --ppm 1 --obs 1,370,100,1.2 "
               "--obs 2,70 --obs 3,170,100.002,3.4 --store");
  ASSERT_EQ(r.status, 0) << r.err;
  auto rec = records(r.out);
  ASSERT_EQ(rec.size(), 9u) << r.out;
  EXPECT_EQ(rec[2][0], "Z");
  EXPECT_NEAR(val(rec[2][1]), 48.7, 1e-12);
  EXPECT_EQ(rec[4][0], "SIGMA0");
  EXPECT_NE(rec[4][1], "-");
  EXPECT_EQ(rec[6][3], "-");  // point 2 has no distance
  // The stored point takes number 5, after the deleted point 4, which keeps its number.
  EXPECT_EQ(rec[8], (std::vector<std::string>{"POINT", "5"}));
  auto pts = readPoints(tj.job());
  ASSERT_EQ(pts.N, 5);
  EXPECT_NEAR(pts[5].X.num(), val(rec[0][1]), 1e-9);
  EXPECT_NEAR(pts[5].Y.num(), val(rec[1][1]), 1e-9);
  EXPECT_NEAR(pts[5].Z.num(), 48.7, 1e-9);
  EXPECT_TRUE(pts[5].live());
  auto lines = jobs::READLINES(tj.job());
  ASSERT_TRUE(lines.ok());
  // Storing the station adds a point but leaves the single line as it was.
  EXPECT_EQ(lines->M, 1);
}

TEST(CliFreeStation, RefusalsLeaveTheJobAsItWas) {
  TempJob tj;
  writeDrawing(tj.job());
  const std::string before = fileBytes(tj.job());
  struct Case {
    const char* args;
    int status;
    std::string err;
  };
  // Status 1 cases are refusals by the command, and their stderr is compared exactly. Status 2
  // cases are malformed arguments, where only the status and the empty stdout are checked. The
  // deleted point 4 is refused in the same way as the missing point 9. Point 2 is refused a
  // distance with a height because its Z is text.
  const Case cases[] = {
      {"--obs 1,370 --obs 2,70 --obs 9,170 --store", 1, "ΤΟ ΣΗΜΕΙΟ 9 ΔΕΝ ΥΠΑΡΧΕΙ ΣΤΟ ΣΧΕΔΙΟ\n"},
      {"--obs 1,370 --obs 2,70 --obs 4,170 --store", 1, "ΤΟ ΣΗΜΕΙΟ 4 ΔΕΝ ΥΠΑΡΧΕΙ ΣΤΟ ΣΧΕΔΙΟ\n"},
      {"--obs 1,370 --obs 2,70 --obs 1,170 --store", 1, std::string(kMsgPointTwice) + "\n"},
      {"--obs 1,370 --obs 2,70 --store", 1, std::string(kMsgTooFewPoints) + "\n"},
      {"--obs 1,370 --obs 2,70,100,1 --obs 3,170", 1, "ΤΟ ΣΗΜΕΙΟ 2 ΔΕΝ ΕΧΕΙ ΥΨΟΜΕΤΡΟ\n"},
      {"--obs 1,370 --obs 2,x --obs 3,170", 2, ""},
      {"--obs 1,370 --obs 2,70 --obs 3,170 --ppm", 2, ""},
      {"--obs 1,370 --bogus", 2, ""},
  };
  for (const auto& c : cases) {
    auto r = cli(tj.root(), std::string("free-station JOB ") + c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    // Stdout must be empty in every case, so a refusal prints no partial result.
    if (c.status == 1) EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
  // The station on the circle through 1, 2, 3 (centre (100, 200), radius 100), at (0, 200):
  // azimuths 50, 100 and 150 read with zero on azimuth 10.
  auto r = cli(tj.root(), "free-station JOB --obs 1,40 --obs 2,90 --obs 3,140 --store");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string(kMsgDangerCircle) + "\n");
  // The bytes are compared once, after all the refusals and the danger-circle case, so none of
  // them wrote to the job.
  EXPECT_EQ(fileBytes(tj.job()), before);
}

TEST(CliAdjust, TwoStationsBetweenKnownPoints) {
  TempJob tj;
  JobData d;
  d.set({0, 4, 7, 10, 15});
  d.field(1, 2);
  d.field(5, 0);
  d.field(6, 0);
  d.field(8, 30);
  d.field(9, 40);
  d.traverse = {{num(1.5), Field::text(""), Field::text(""), num(50.006), num(0), num(1.5)}};
  writeJob(tj.job(), d);
  auto r = cli(tj.root(), "adjust JOB");
  ASSERT_EQ(r.status, 0) << r.err;
  auto rec = records(r.out);
  ASSERT_EQ(rec.size(), 4u) << r.out;
  EXPECT_EQ(rec[0][0], "SIGMA0");
  // With one degree of freedom, sigma0 equals the magnitude of the single standardized residual,
  // |-6 / 3.100012|.
  EXPECT_NEAR(val(rec[0][1]), 6 / 3.100012, 1e-9);
  EXPECT_EQ(rec[1], (std::vector<std::string>{"DOF", "1"}));
  EXPECT_EQ(rec[2], (std::vector<std::string>{"CHI2", "PASS"}));
  ASSERT_EQ(rec[3].size(), 4u);
  EXPECT_EQ(rec[3][0], "DIST");
  EXPECT_EQ(rec[3][1], "1");
  EXPECT_NEAR(val(rec[3][2]), -6, 1e-9);
  EXPECT_NEAR(val(rec[3][3]), -6 / 3.100012, 1e-9);
  // A looser distance sigma passes more easily; a blunder fails.
  r = cli(tj.root(), "adjust JOB --sigma-dist 1 --ppm 0");
  ASSERT_EQ(r.status, 0) << r.err;
  // With a sigma of 1 and no ppm, the same residual stands several sigmas out, and the chi-squared
  // test fails.
  EXPECT_EQ(records(r.out)[2], (std::vector<std::string>{"CHI2", "FAIL"}));
}

TEST(CliAdjust, NoRedundancyIsSaid) {
  TempJob tj;
  JobData d;
  d.set({0, 4, 7, 9, 15});
  d.field(1, 3);
  d.traverse = {{num(0), Field::text(""), Field::text(""), num(10), num(0), num(0)},
                {num(0), num(250), num(350), num(10), num(0), num(0)}};
  writeJob(tj.job(), d);
  auto r = cli(tj.root(), "adjust JOB");
  ASSERT_EQ(r.status, 0) << r.err;
  auto rec = records(r.out);
  ASSERT_EQ(rec.size(), 8u) << r.out;
  // With zero degrees of freedom, sigma0, the chi-squared test and every residual print "-".
  EXPECT_EQ(rec[0], (std::vector<std::string>{"SIGMA0", "-"}));
  EXPECT_EQ(rec[1], (std::vector<std::string>{"DOF", "0"}));
  EXPECT_EQ(rec[2], (std::vector<std::string>{"CHI2", "-"}));
  EXPECT_EQ(rec[3][0], "POINT");
  EXPECT_EQ(rec[3][1], "2");
  EXPECT_NEAR(val(rec[3][2]), 10, 1e-9);
  EXPECT_EQ(rec[3][4], "-");
  EXPECT_EQ(rec[4][1], "3");
  EXPECT_NEAR(val(rec[4][3]), 10, 1e-7);
  EXPECT_EQ(rec[5], (std::vector<std::string>{"ANGLE", "2", "-", "-"}));
  EXPECT_EQ(rec[6], (std::vector<std::string>{"DIST", "1", "-", "-"}));
  EXPECT_EQ(rec[7], (std::vector<std::string>{"DIST", "2", "-", "-"}));
}

TEST(CliAdjust, Errors) {
  TempJob tj;
  // Status 2 is given for a missing job name or a flag without its value; status 1 with a message
  // is given for a job that does not exist.
  EXPECT_EQ(cli(tj.root(), "adjust").status, 2);
  EXPECT_EQ(cli(tj.root(), "adjust JOB --sigma-angle").status, 2);
  auto r = cli(tj.root(), "adjust NOJOB");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.err.empty());
  // A new job holds coordinates from the keyboard, not a traverse of observations.
  JobData d;
  // This job holds keyboard coordinates, so adjust refuses it with status 1 and the exact message
  // below.
  d.set({1, 4});
  writeJob(tj.job(), d);
  r = cli(tj.root(), "adjust JOB");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("Η ΕΡΓΑΣΙΑ ΔΕΝ ΕΧΕΙ ΟΔΕΥΣΗ ΜΕ ΜΕΤΡΗΣΕΙΣ ΓΩΝΙΩΝ ΚΑΙ ΑΠΟΣΤΑΣΕΩΝ\n"));
}

}  // namespace
}  // namespace zenko::adjust
