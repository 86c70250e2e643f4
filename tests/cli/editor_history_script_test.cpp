// zenko-cli script on a solved job: the wheel zooms the editor about the point under the
// pointer, and Ctrl+Z / Ctrl+Y take the drawing back and forth through the commands that
// changed it, within one job.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/view.h"
#include "jobs/test_workspace.h"
#include "traverse_job.h"

namespace zenko::drawing {
namespace {

using solution::testing::TempJob;
using testing::run;

// The rows of a points or lines listing, every field but the label place: each redraw chooses
// label places afresh, so they are not part of what the history keeps.
std::vector<std::string> rowsOf(const std::string& csv, bool points) {
  std::vector<std::string> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::istringstream l(line);
    for (std::string v; std::getline(l, v, ',');) f.push_back(v);
    if (line.back() == ',') f.push_back("");
    if (points && f.size() > 6) f.erase(f.begin() + 6);  // LABELPOS
    std::string row;
    for (const auto& v : f) row += v + ",";
    rows.push_back(row);
  }
  return rows;
}

// Every caption the dumps give the control, in order.
std::vector<std::string> captions(const std::string& dump, const std::string& control) {
  std::vector<std::string> found;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SXEDIOOUONHS." + control + " ", 0) == 0) {
      size_t a = line.find("caption=\"") + 9, b = line.find("\" text=");
      found.push_back(line.substr(a, b - a));
    }
  return found;
}

// Every window the dumps give, in order.
std::vector<Window> windows(const std::string& dump) {
  std::vector<Window> found;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    auto value = [&](const char* name, double& v) {
      const std::string key = std::string("EISAGVGH.") + name + " ";
      if (line.rfind(key, 0) == 0) v = std::stod(line.substr(key.size()));
    };
    if (line.rfind("EISAGVGH.XMIN ", 0) == 0) found.emplace_back();
    if (found.empty()) continue;
    value("XMIN", found.back().XMIN);
    value("XMAX", found.back().XMAX);
    value("YMIN", found.back().YMIN);
    value("YMAX", found.back().YMAX);
  }
  return found;
}

std::string cmd(const std::string& button, const std::vector<std::string>& fields, bool ok = true) {
  std::string s = "click SXEDIOOUONHS." + button + "\n";
  for (size_t i = 0; i < fields.size(); ++i)
    if (!fields[i].empty())
      s += "type SXEDIOOUONHS.Text" + std::to_string(i + 1) + " " + fields[i] + "\n";
  return ok ? s + "click SXEDIOOUONHS.OKBUTTON\n" : s;
}

std::string repeat(const std::string& s, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += s;
  return all;
}

const std::string kCtrlZ = "key SXEDIOOUONHS ctrl+z\n";
const std::string kCtrlY = "key SXEDIOOUONHS ctrl+y\n";
const std::string kDump = "dump SXEDIOOUONHS\n";

// Ten commands of different kinds: lines on and off, a point off, a point by coordinates, a
// polar point taken back by the one-step undo, a height, a move of the axes, the renumbering.
const std::string kTenCommands = cmd("EYUEIANAI", {"1", "3"}) + cmd("EYUEIANAI", {"3", "4"}) +
                                 cmd("EYUEIAOXI", {"1", "3"}) + cmd("SHMEIOOXI", {"2"}) +
                                 cmd("EJOUEN", {"1234,5", "987.25"}) +
                                 cmd("POLIKES", {"1", "4", "50", "40"}) + cmd("UNDO", {}, false) +
                                 cmd("KAUORISMOSZ", {"5", "3,75"}) +
                                 cmd("KINHSHAJONVN", {"100", "", "50,5"}) + cmd("RENUMPER", {});

class EditorHistoryScript : public testing::TwoSolvedJobs {
 protected:
  std::string script(const std::string& events) {
    zenko::testing::spit(tj.root() + "s.txt", events);
    int rc = -1;
    std::string out = run(cli + "script '" + tj.root() + "s.txt'", rc);
    EXPECT_EQ(rc, 0) << out;
    return out;
  }
  std::string start(int row) { return "show ANOIGMA\n" + openJob(row); }
  // Out of the editor and the job, back to the job manager.
  const std::string leave = "click SXEDIOOUONHS.ESC\nclick EPILOGES.Command4\n";
  // Both tables of a job, label places left out.
  std::vector<std::string> drawing(const char* name) {
    int rc = -1;
    std::string p = run(cli + "points " + name, rc);
    EXPECT_EQ(rc, 0) << p;
    std::string l = run(cli + "lines " + name, rc);
    EXPECT_EQ(rc, 0) << l;
    auto rows = rowsOf(p, true);
    rows.push_back("--");
    for (auto& r : rowsOf(l, false)) rows.push_back(r);
    return rows;
  }

};

TEST_F(EditorHistoryScript, AWheelNotchInAndOutAboutThePointer) {
  const int x = 12000, y = 5000;
  const std::string out =
      script(start(firstRow) + kDump + "wheel SXEDIOOUONHS 120 12000 5000\n" + kDump +
             "wheel SXEDIOOUONHS -120 12000 5000\n" + kDump +
             // Over the tool panel and over the information bar: nothing.
             "wheel SXEDIOOUONHS 120 1000 5000\nwheel SXEDIOOUONHS -240 8000 800\n" + kDump +
             "wheel SXEDIOOUONHS -240 12000 5000\n" + kDump);
  const auto w = windows(out);
  ASSERT_EQ(w.size(), 5u);
  const double width = w[0].XMAX - w[0].XMIN, height = w[0].YMAX - w[0].YMIN;
  ASSERT_GT(width, 1);
  EXPECT_NEAR(w[1].XMAX - w[1].XMIN, width / 1.25, 1e-9 * width);
  EXPECT_NEAR(w[1].YMAX - w[1].YMIN, height / 1.25, 1e-9 * width);
  EXPECT_NEAR(w[4].XMAX - w[4].XMIN, width * 1.5625, 1e-9 * width);
  EXPECT_NEAR(w[4].YMAX - w[4].YMIN, height * 1.5625, 1e-9 * width);
  // In, then out: the window it started from.
  for (double got :
       {w[2].XMIN - w[0].XMIN, w[2].XMAX - w[0].XMAX, w[2].YMIN - w[0].YMIN, w[2].YMAX - w[0].YMAX})
    EXPECT_NEAR(got, 0, 1e-9 * width);
  EXPECT_EQ(w[3].XMIN, w[2].XMIN);
  EXPECT_EQ(w[3].YMAX, w[2].YMAX);
  // The ground point under the pointer is the same in every one of them.
  const View v0 = VIEWSCALE(w[0], kDesignWidth, kDesignHeight);
  for (size_t i = 1; i < w.size(); ++i) {
    const View v = VIEWSCALE(w[i], kDesignWidth, kDesignHeight);
    EXPECT_NEAR(v.groundX(x), v0.groundX(x), 1e-9 * width) << i;
    EXPECT_NEAR(v.groundY(y), v0.groundY(y), 1e-9 * width) << i;
  }
}

TEST_F(EditorHistoryScript, TenCommandsBackWithCtrlZAndForthWithCtrlY) {
  const auto before = drawing("ΟΔΕΥΣΗ");
  // The same ten commands on the copy give the drawing after them.
  script(start(otherRow) + kTenCommands);
  const auto after = drawing("ΑΛΛΟ");
  ASSERT_NE(after, before);
  ASSERT_GE(after.size(), before.size() + 3);  // a point, two lines

  std::string out = script(start(firstRow) + kTenCommands + kDump + repeat(kCtrlZ, 10) + kDump);
  auto ctrlZ = captions(out, "LabelCtrlZ");
  ASSERT_EQ(ctrlZ.size(), 2u);
  EXPECT_EQ(ctrlZ[0], "Ctrl+Z: Ν.ΑΡΙΘΜΙΣΗ");
  EXPECT_EQ(ctrlZ[1], "");
  EXPECT_EQ(captions(out, "Label8").back(), "ΑΝΑΙΡΕΘΗΚΕ: ΕΥΘΕΙΑ (+) 1-3");
  EXPECT_EQ(drawing("ΟΔΕΥΣΗ"), before);

  out = script(start(firstRow) + kTenCommands + repeat(kCtrlZ, 10) + repeat(kCtrlY, 9) +
               "key SXEDIOOUONHS ctrl+shift+z\n" + kDump + kCtrlY + kDump);
  EXPECT_EQ(drawing("ΟΔΕΥΣΗ"), after);
  ctrlZ = captions(out, "LabelCtrlZ");
  ASSERT_EQ(ctrlZ.size(), 2u);
  EXPECT_EQ(ctrlZ[0], "Ctrl+Z: Ν.ΑΡΙΘΜΙΣΗ");
  const auto label8 = captions(out, "Label8");
  EXPECT_EQ(label8[0], "ΕΠΑΝΑΛΗΦΘΗΚΕ: Ν.ΑΡΙΘΜΙΣΗ");
  EXPECT_EQ(label8[1], "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΕΠΑΝΑΛΗΨΗ");
}

TEST_F(EditorHistoryScript, ANewCommandAfterCtrlZDropsTheRedo) {
  const auto before = drawing("ΟΔΕΥΣΗ");
  const std::string out =
      script(start(firstRow) + cmd("EJOUEN", {"5", "5"}) + cmd("EJOUEN", {"6", "6"}) + kCtrlZ +
             cmd("EYUEIANAI", {"1", "3"}) + kDump + kCtrlY + kDump);
  EXPECT_EQ(captions(out, "LabelCtrlZ")[0], "Ctrl+Z: ΕΥΘΕΙΑ (+) 1-3");
  EXPECT_EQ(captions(out, "Label8").back(), "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΕΠΑΝΑΛΗΨΗ");
  const auto now = drawing("ΟΔΕΥΣΗ");
  // One point (5, 5) and the line, not the point (6, 6).
  EXPECT_EQ(now.size(), before.size() + 2);
  bool five = false, six = false;
  for (const auto& r : now) {
    five = five || r.find(",5,5,") != std::string::npos;
    six = six || r.find(",6,6,") != std::string::npos;
  }
  EXPECT_TRUE(five);
  EXPECT_FALSE(six);
}

TEST_F(EditorHistoryScript, CtrlZInAnotherJobDoesNothingToIt) {
  const auto other = drawing("ΑΛΛΟ");
  const auto first = drawing("ΟΔΕΥΣΗ");
  const std::string out =
      script(start(firstRow) + cmd("EJOUEN", {"5", "5"}) + leave + openJob(otherRow) + kDump +
             kCtrlZ + kDump + leave + openJob(firstRow) + kCtrlZ + kDump);
  EXPECT_EQ(drawing("ΑΛΛΟ"), other);
  const auto label8 = captions(out, "Label8");
  ASSERT_EQ(label8.size(), 3u);
  EXPECT_EQ(label8[1], "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(captions(out, "LabelCtrlZ")[0], "");
  // The history went with the other job: the first job keeps its point.
  EXPECT_EQ(label8[2], "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(drawing("ΟΔΕΥΣΗ").size(), first.size() + 1);
}

TEST_F(EditorHistoryScript, ASolveClearsTheHistory) {
  const auto solved = drawing("ΟΔΕΥΣΗ");
  const std::string out =
      script(start(firstRow) + cmd("EYUEIANAI", {"1", "3"}) +
             "click SXEDIOOUONHS.ESC\nclick EPILOGES.Command5\nclick EPILYSH.Command2\n"
             "close SFALMATAKLEISIMATOS\nclick EPILOGES.Command2\n" +
             kDump + kCtrlZ + kDump);
  const auto ctrlZ = captions(out, "LabelCtrlZ");
  ASSERT_EQ(ctrlZ.size(), 2u);
  EXPECT_EQ(ctrlZ[0], "");
  EXPECT_EQ(captions(out, "Label8").back(), "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ");
  EXPECT_EQ(drawing("ΟΔΕΥΣΗ"), solved);
}

}  // namespace
}  // namespace zenko::drawing
