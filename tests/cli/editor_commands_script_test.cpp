// The editor's own commands run through zenko-cli script on a solved job: the job file changes
// as each command says, Label8 reads as it should, and the undo puts the tables back.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "drawing/view.h"
#include "jobs/test_workspace.h"
#include "text/number.h"
#include "traverse_job.h"

namespace zenko::drawing {
namespace {

using solution::testing::TempJob;
using testing::run;

// Skips the header; getline drops an empty last field, so a line ending in a comma gets ""
// appended, and "1,2," gives {"1", "2", ""}.
std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> row;
    std::istringstream l(line);
    for (std::string f; std::getline(l, f, ',');) row.push_back(f);
    if (line.back() == ',') row.push_back("");
    rows.push_back(row);
  }
  return rows;
}

// The caption of the last Label8 line in the dump, or "" when there is none.
std::string label8(const std::string& dump) {
  const std::string key = "SXEDIOOUONHS.Label8 ";
  std::string last;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) {
      size_t a = line.find("caption=\"") + 9, b = line.find("\" text=");
      last = line.substr(a, b - a);
    }
  return last;
}

class EditorCommandsScript : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::writeTraverse(tj.job());
    // The catalogue lists the job followed by EOF, in CRLF lines, so the open screen can select
    // it.
    zenko::testing::spit(jobs::cataloguePath(tj.root()),
                         zenko::testing::crlfFile({"ΟΔΕΥΣΗ", "EOF"}));
    // Program and root are quoted for the shell that run passes the command to.
    cli = std::string("'") + ZENKO_CLI + "' --root '" + tj.root() + "' ";
    int rc = -1;
    // Each test starts from a solved job.
    std::string out = run(cli + "solve ΟΔΕΥΣΗ", rc);
    ASSERT_EQ(rc, 0) << out;
  }
  // Opens the editor, runs the events on it and dumps it.
  std::string editor(const std::string& events) {
    const std::string script =
        "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
        "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n" +
        events + "dump SXEDIOOUONHS\n";
    // The script goes into s.txt under the root and runs from that file, not from standard input.
    zenko::testing::spit(tj.root() + "s.txt", script);
    int rc = -1;
    std::string out = run(cli + "script '" + tj.root() + "s.txt'", rc);
    EXPECT_EQ(rc, 0) << out;
    return out;
  }
  // Runs a listing subcommand such as points or lines on the job and parses its CSV.
  std::vector<std::vector<std::string>> table(const char* which) {
    int rc = -1;
    std::string out = run(cli + which + " ΟΔΕΥΣΗ", rc);
    EXPECT_EQ(rc, 0) << out;
    return csvRows(out);
  }
  static double n(const std::string& s) { return text::numberOr0(s); }
  // Saves the surface; ZENKO_EDITOR_SHOTS=DIR keeps a copy there to look at.
  std::string shot(const std::string& name) {
    // The canvas goes under the root unless ZENKO_EDITOR_SHOTS names a directory.
    std::string png = tj.root() + name + ".png";
    if (const char* keep = std::getenv("ZENKO_EDITOR_SHOTS"))
      png = std::string(keep) + "/" + name + ".png";
    return "canvas " + png + "\n";
  }

  TempJob tj{"ΟΔΕΥΣΗ"};
  std::string cli;
};

TEST_F(EditorCommandsScript, OneCommandOfEachFamily) {
  const auto solved = table("points");
  const int N = static_cast<int>(solved.size());
  ASSERT_GE(N, 10);
  // Point k is row k - 1, with X in column 1 and Y in column 2.
  auto X = [&](int k) { return n(solved[static_cast<size_t>(k - 1)][1]); };
  auto Y = [&](int k) { return n(solved[static_cast<size_t>(k - 1)][2]); };

  // A red line 1-3 and a grey one 3-4, then their length.
  std::string out = editor(
      "click SXEDIOOUONHS.KOKINO\nclick SXEDIOOUONHS.EYUEIANAI\ntype SXEDIOOUONHS.Text1 1\n"
      "type SXEDIOOUONHS.Text2 3\nenter SXEDIOOUONHS.Text1\nenter SXEDIOOUONHS.Text2\n"
      "click SXEDIOOUONHS.GKRI\ntype SXEDIOOUONHS.Text1 3\ntype SXEDIOOUONHS.Text2 4\n"
      "click SXEDIOOUONHS.OKBUTTON\n"
      "click SXEDIOOUONHS.MHKOS\ntype SXEDIOOUONHS.Text1 1\ntype SXEDIOOUONHS.Text2 3\n"
      "click SXEDIOOUONHS.OKBUTTON\n");
  auto lines = table("lines");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"1", "1", "3", "192", "1", "0", "0"}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{"2", "3", "4", "12632256", "1", "0", "0"}));
  // The length is rounded to three decimals and printed with its sign.
  EXPECT_EQ(label8(out),
            "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   :  1  -  3  = " +
                text::formatSigned(text::roundTo(std::hypot(X(3) - X(1), Y(3) - Y(1)), 3)));

  // Each plane command, and the undo after it: the coordinates come back.
  struct Plane {
    std::string events;
    const char* message;
  } planes[] = {
      {"click SXEDIOOUONHS.AJONASX\ntype SXEDIOOUONHS.Text1 1\ntype SXEDIOOUONHS.Text2 3\n"
       "click SXEDIOOUONHS.OKBUTTON\n",
       "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΟΝ ΝΕΟ ΑΞΟΝΑ  Χ  ΜΕ "
       "ΑΡΧΗ ΤΟ ΣΗΜΕΙΟ   1  ΚΑΙ ΦΟΡΑ ΠΡΟΣ ΤΟ ΣΗΜΕΙΟ   3"},
      {"click SXEDIOOUONHS.KINHSHAJONVN\ntype SXEDIOOUONHS.Text1 100\n"
       "type SXEDIOOUONHS.Text3 50,5\nclick SXEDIOOUONHS.OKBUTTON\n",
       "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΒΑΣΕΙ ΤΩΝ ΜΕΤΑΤΟΠΙΣΕΩΝ ΤΩΝ ΑΞΟΝΩΝ "
       "ΠΟΥ ΔΟΘΗΚΑΝ  TOY AXONA  X  KATA   100  ΚΑΙ ΤΟΥ ΑΞΟΝΑ  Υ  ΚΑΤΑ   50.5"},
      {"click SXEDIOOUONHS.STROFHAJONVN\ntype SXEDIOOUONHS.Text1 -37.5\n"
       "click SXEDIOOUONHS.OKBUTTON\n" +
           shot("rotated"),
       "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΒΑΣΕΙ ΤΗΣ ΣΤΡΟΦΗΣ ΤΩΝ ΑΞΟΝΩΝ ΠΟΥ "
       "ΔΟΘΗΚΕ  ΚΑΤΑ  -37.5  grand"},
      {"click SXEDIOOUONHS.PROSARMOGH\ntype SXEDIOOUONHS.Text1 1\n"
       "type SXEDIOOUONHS.Text3 5000\ntype SXEDIOOUONHS.Text4 3000\n"
       "click SXEDIOOUONHS.OKBUTTON\ntype SXEDIOOUONHS.Text1 2\n"
       "type SXEDIOOUONHS.Text3 5100\ntype SXEDIOOUONHS.Text4 3050\n"
       "click SXEDIOOUONHS.OKBUTTON\n",
       "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΗΝ ΠΡΟΣΑΡΜΟΓΗ ΤΟΥΣ "
       "ΣΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΤΩΝ ΣΗΜΕΙΩΝ ΠΟΥ ΔΟΘΗΚΑΝ"},
  };
  // The file before any plane command, written back before each repeat so every command starts
  // from the solved coordinates.
  const std::string unmoved = zenko::testing::slurp(tj.job().path());
  for (const Plane& p : planes) {
    out = editor(p.events);
    EXPECT_EQ(label8(out), p.message);
    auto moved = table("points");
    // Point 1 or 2 must have moved by more than 1e-3 in all.
    EXPECT_GT(std::abs(n(moved[0][1]) - X(1)) + std::abs(n(moved[0][2]) - Y(1)) +
                  std::abs(n(moved[1][1]) - X(2)),
              1e-3);
    // The undo record lives while the program runs: the command again, and the undo after it.
    zenko::testing::spit(tj.job().path(), unmoved);
    // The command and the undo run in one script, since the undo record does not outlive the
    // process.
    out = editor(p.events + "click SXEDIOOUONHS.UNDO\n");
    auto back = table("points");
    ASSERT_EQ(back.size(), solved.size());
    for (int k = 1; k <= N; ++k) {
      EXPECT_NEAR(n(back[k - 1][1]), X(k), 1e-9) << p.message << " " << k;
      EXPECT_NEAR(n(back[k - 1][2]), Y(k), 1e-9) << p.message << " " << k;
      EXPECT_EQ(back[k - 1][3], solved[k - 1][3]);  // heights untouched
    }
    EXPECT_EQ(table("lines").size(), 2u);
  }

  // Point 2 off, then renumbered: the later live points come out in reverse order.
  out = editor(
      "click SXEDIOOUONHS.SHMEIOOXI\ntype SXEDIOOUONHS.Text1 2\nclick SXEDIOOUONHS.OKBUTTON\n"
      "click SXEDIOOUONHS.RENUMPER\nclick SXEDIOOUONHS.OKBUTTON\n" +
      shot("renumbered"));
  EXPECT_EQ(label8(out),
            "ΤΟ ΠΡΟΓΡΑΜΜΑ ΟΛΟΚΛΗΡΩΣΕ ΤΗΝ ΕΝΙΑΙΑ ΑΡΙΘΜΗΣΗ ΤΩΝ ΕΝΕΡΓΩΝ ΣΗΜΕΙΩΝ ΧΩΡΙΣ ΚΕΝΑ");
  auto renumbered = table("points");
  ASSERT_EQ(static_cast<int>(renumbered.size()), N);
  EXPECT_NEAR(n(renumbered[0][1]), X(1), 1e-9);
  // Turning point 2 off and renumbering puts it last with status 0 and reverses the live points
  // after 1: new k holds old N + 2 - k, so for N = 14 new 2 is old 14 and new 13 is old 3.
  for (int k = 2; k < N; ++k) EXPECT_NEAR(n(renumbered[k - 1][1]), X(N + 2 - k), 1e-9) << k;
  EXPECT_NEAR(n(renumbered[N - 1][1]), X(2), 1e-9);
  EXPECT_EQ(renumbered[N - 1][5], "0");
  lines = table("lines");
  // The lines follow the renumbering: old 3 is now N - 1 and old 4 is N - 2.
  EXPECT_EQ(lines[0][1] + "-" + lines[0][2], "1-" + std::to_string(N - 1));
  EXPECT_EQ(lines[1][1] + "-" + lines[1][2], std::to_string(N - 1) + "-" + std::to_string(N - 2));

  // A new height datum on point 1, then the lengths on the screen, which store nothing.
  const double z1 = n(renumbered[0][3]);
  out = editor(
      "click SXEDIOOUONHS.AFETHRIA\ntype SXEDIOOUONHS.Text1 1\ntype SXEDIOOUONHS.Text2 100\n"
      "click SXEDIOOUONHS.OKBUTTON\n");
  EXPECT_EQ(label8(out),
            "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΑ ΥΨΟΜΕΤΡΑ ΟΛΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΗΝ ΑΦΕΤΗΡΙΑ ΠΟΥ ΔΟΘΗΚΕ ΣΤΟ "
            "ΣΗΜΕΙΟ   1  :  100");
  auto raised = table("points");
  EXPECT_EQ(n(raised[0][3]), 100);
  // Every height moves by the same amount, 100 - z1.
  EXPECT_NEAR(n(raised[2][3]), n(renumbered[2][3]) + 100 - z1, 1e-9);
  const std::string png = tj.root() + "lengths.png";
  std::string before = zenko::testing::slurp(tj.job().path());
  // The lengths are only drawn: the job file stays byte for byte the same and some magenta pixels
  // appear.
  out = editor("click SXEDIOOUONHS.ANAGRAFHMHKVN\ncanvas " + png + "\n" + shot("lengths"));
  EXPECT_EQ(zenko::testing::slurp(tj.job().path()), before);
  QImage img(QString::fromStdString(png));
  int magenta = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) magenta += (img.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
  EXPECT_GT(magenta, 10);
}

}  // namespace
}  // namespace zenko::drawing
