// zenko-cli script: the undo of a construction made in one job is not offered, nor applied, in
// another job opened afterwards; the editor of the other job opens on its whole drawing.
#include <gtest/gtest.h>

#include <sstream>

#include "jobs/test_workspace.h"
#include "traverse_job.h"

namespace zenko::drawing {
namespace {

using solution::testing::TempJob;
using testing::run;

int rows(const std::string& csv) {
  int n = -1;  // the header
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) n += !line.empty();
  return n;
}

// The line of the dump that names the control.
std::string dumpLine(const std::string& dump, const std::string& control) {
  std::istringstream in(dump);
  std::string found;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SXEDIOOUONHS." + control + " ", 0) == 0) found = line;
  return found;
}

class UndoStaysWithItsJob : public testing::TwoSolvedJobs {
 protected:
  std::string script(const std::string& events, int& rc) {
    zenko::testing::spit(tj.root() + "s.txt", events);
    return run(cli + "script '" + tj.root() + "s.txt'", rc);
  }
  int count(const char* which, const char* name) {
    int rc = -1;
    std::string out = run(cli + which + " " + name, rc);
    EXPECT_EQ(rc, 0) << out;
    return rows(out);
  }

};

TEST_F(UndoStaysWithItsJob, TheOtherJobHasTheButtonOffAndKeepsItsDrawing) {
  const int points = count("points", "ΟΔΕΥΣΗ"), lines = count("lines", "ΟΔΕΥΣΗ");
  // Two points more in the other job: an undo cut to the first job's count would lose them.
  int rc = -1;
  std::string out = script("show ANOIGMA\n" + openJob(otherRow) +
                               "click SXEDIOOUONHS.EJOUEN\ntype SXEDIOOUONHS.Text1 7\n"
                               "type SXEDIOOUONHS.Text2 7\nclick SXEDIOOUONHS.OKBUTTON\n"
                               "type SXEDIOOUONHS.Text1 8\nclick SXEDIOOUONHS.OKBUTTON\n",
                           rc);
  ASSERT_EQ(rc, 0) << out;
  ASSERT_EQ(count("points", "ΑΛΛΟ"), points + 2);
  const std::string head = "show ANOIGMA\n" + openJob(firstRow) +
                           "click SXEDIOOUONHS.ZOOM\ntype SXEDIOOUONHS.Text1 1\n"
                           "type SXEDIOOUONHS.Text2 1\nclick SXEDIOOUONHS.OKBUTTON\n"
                           "click SXEDIOOUONHS.EJOUEN\ntype SXEDIOOUONHS.Text1 5\n"
                           "type SXEDIOOUONHS.Text2 5\nclick SXEDIOOUONHS.OKBUTTON\n"
                           "click SXEDIOOUONHS.ESC\nclick EPILOGES.Command4\n" +
                           openJob(otherRow) + "dump SXEDIOOUONHS\n";
  out = script(head, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(count("points", "ΟΔΕΥΣΗ"), points + 1);
  EXPECT_NE(dumpLine(out, "UNDO").find("disabled"), std::string::npos) << dumpLine(out, "UNDO");
  // The whole drawing of the other job, not the window of one metre set in the first.
  std::istringstream in(out);
  double xmin = 0, xmax = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("EISAGVGH.XMIN ", 0) == 0) xmin = std::stod(line.substr(14));
    if (line.rfind("EISAGVGH.XMAX ", 0) == 0) xmax = std::stod(line.substr(14));
  }
  EXPECT_GT(xmax - xmin, 2.5);

  // A click on the button there is refused, and the other job keeps every point and line.
  out = script(head + "click SXEDIOOUONHS.UNDO\n", rc);
  EXPECT_NE(rc, 0) << out;
  EXPECT_NE(out.find("UNDO"), std::string::npos) << out;
  EXPECT_EQ(count("points", "ΑΛΛΟ"), points + 2);
  EXPECT_EQ(count("lines", "ΑΛΛΟ"), lines);
}

TEST_F(UndoStaysWithItsJob, TheSameJobOpenedAgainStillUndoes) {
  const int points = count("points", "ΟΔΕΥΣΗ");
  int rc = -1;
  std::string out = script("show ANOIGMA\n" + openJob(firstRow) +
                               "click SXEDIOOUONHS.EJOUEN\ntype SXEDIOOUONHS.Text1 5\n"
                               "type SXEDIOOUONHS.Text2 5\nclick SXEDIOOUONHS.OKBUTTON\n"
                               "click SXEDIOOUONHS.ESC\nclick EPILOGES.Command2\n"
                               "click SXEDIOOUONHS.UNDO\n",
                           rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(count("points", "ΟΔΕΥΣΗ"), points);
}

}  // namespace
}  // namespace zenko::drawing
