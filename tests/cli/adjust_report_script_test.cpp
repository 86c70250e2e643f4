// zenko-cli script on the least-squares report of a traverse, reached from the closure report:
// the figures it shows are the adjustment's, bad sigmas change nothing, and its store button
// redraws the job with the adjusted stations and every point computed from them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "adjust/traverse_adjustment.h"
#include "cli/cli_fixture.h"
#include "cli/traverse_job.h"
#include "jobs/job_file.h"
#include "solution/adjustment_report.h"
#include "solution/synoruvsh.h"
#include "solution/traverse.h"

namespace zenko::testing {
namespace {

using solution::testing::num;

// What `dump` printed for a control: its caption, whether it is shown and enabled.
struct Dumped {
  // found is set only once a head line for the control is seen, and shown and enabled only when
  // that line holds the words " shown " or " enabled ", so a control never dumped reads as not
  // shown, not enabled, with an empty caption and no rows.
  bool found = false, shown = false, enabled = false;
  std::string caption;
  std::vector<std::string> rows;
};

// The last dump of the control in the output.
Dumped dumped(const std::string& out, const std::string& control) {
  Dumped d;
  std::istringstream in(out);
  const std::string head = control + " ", rowHead = control + "(row ";
  for (std::string line; std::getline(in, line);) {
    // The head ends in a space so that a control such as SYNORUVSH.Label1 does not also match the
    // lines of SYNORUVSH.Label10 to Label12.
    if (line.rfind(head, 0) == 0) {
      // Each new head line starts over, so the result is the last dump of the control and rows
      // from earlier dumps are dropped.
      d = Dumped{};
      d.found = true;
      d.shown = line.find(" shown ") != std::string::npos;
      d.enabled = line.find(" enabled ") != std::string::npos;
      // The 9 skips the characters of caption=" and the caption runs up to the next " text=, so a
      // caption holding that sequence would be cut short.
      const size_t a = line.find("caption=\"") + 9;
      d.caption = line.substr(a, line.find("\" text=", a) - a);
    } else if (line.rfind(rowHead, 0) == 0) {
      // The row text runs from just after `) "` to the character before the last, which the row
      // line is taken to end with.
      const size_t a = line.find(") \"") + 3;
      d.rows.push_back(line.substr(a, line.size() - a - 1));
    }
  }
  return d;
}

// Splits a row on any run of whitespace, so aligned columns with several spaces still give one
// word per column.
std::vector<std::string> words(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Every line that starts with "message: ", in output order with the 9-character prefix cut off, so
// a test can demand exactly one message or none.
std::vector<std::string> messages(const std::string& out) {
  std::vector<std::string> m;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("message: ", 0) == 0) m.push_back(line.substr(9));
  return m;
}

// Opens the job at entry 1 of the open screen's list; the fixture's catalogue holds only the job
// made in SetUp.
const char* const kOpen =
    "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\nclick ANOIGMA.BUTTONOK\n";
// The three clicks run in this order to end on the least-squares form SYNORUVSH, reached through
// the closure report SFALMATAKLEISIMATOS.
const char* const kToReport =
    "click EPILOGES.Command5\nclick EPILYSH.Command2\nclick SFALMATAKLEISIMATOS.Command2\n";

class AdjustReport : public CliRoot {
 protected:
  void SetUp() override {
    CliRoot::SetUp();
    // Each test gets its own root from CliRoot, so the job ΟΔΕΥΣΗ is always new here and the
    // JobRef points at the base directory with a trailing slash.
    ASSERT_EQ(cli({"new", "ΟΔΕΥΣΗ"}).rc, 0);
    job = jobs::JobRef{base_.string() + "/", "ΟΔΕΥΣΗ"};
  }
  adjust::TraverseAdjustment adjusted(const adjust::Sigmas& s = {}) {
    // Runs the adjustment straight on the job file, apart from the CLI, so the screen can be
    // checked against the library's own figures.
    auto a = adjust::adjustTraverse(job, s);
    EXPECT_TRUE(a.ok()) << a.message();
    // On failure the test gets a non-fatal failure and a default adjustment, so the calling test
    // goes on and reports the mismatches that follow.
    return a.ok() ? *a : adjust::TraverseAdjustment{};
  }
  // The raw job file, compared before and after a run to prove that nothing was written.
  std::string bytes() { return slurp(jobs_ / "ΟΔΕΥΣΗ"); }
  jobs::JobRef job;
};

// The rows of both lists against the adjustment, to the decimals shown.
void expectShows(const std::string& out, const adjust::TraverseAdjustment& a) {
  // List1 must hold one row per observation and List2 one per unknown station, both in the
  // adjustment's own order.
  const Dumped obs = dumped(out, "SYNORUVSH.List1"), st = dumped(out, "SYNORUVSH.List2");
  ASSERT_EQ(obs.rows.size(), a.observations.size()) << out;
  for (size_t i = 0; i < obs.rows.size(); ++i) {
    SCOPED_TRACE(obs.rows[i]);
    const auto& o = a.observations[i];
    auto w = words(obs.rows[i]);
    // ΓΩΝΙΑ k value gon sigma cc v cc w [<<<]
    const size_t at = o.kind == adjust::TraverseObsKind::Angle && o.station > 4 ? 1 : 0;
    ASSERT_GE(w.size(), 8u + at);
    // Each tolerance is half a unit in the last shown decimal plus a little: 0.00051 for three
    // decimals, 0.051 for one and 0.0051 for two.
    EXPECT_NEAR(std::stod(w[2 + at]), o.observed, 0.00051);
    EXPECT_NEAR(std::stod(w[4 + at]), o.sigma, 0.051);
    EXPECT_NEAR(std::stod(w[6 + at]), o.residual, 0.051);
    // An observation without a w shows "-" in that column.
    if (o.w)
      EXPECT_NEAR(std::stod(w[8 + at]), *o.w, 0.0051);
    else
      EXPECT_EQ(w[8 + at], "-");
    // The flag mark must appear exactly on the rows the adjustment flags, and on no other.
    EXPECT_EQ(obs.rows[i].find(solution::kFlagMark) != std::string::npos, o.flagged);
  }
  ASSERT_EQ(st.rows.size(), a.stations.size());
  for (size_t i = 0; i < st.rows.size(); ++i) {
    const auto& s = a.stations[i];
    auto w = words(st.rows[i]);
    // Eight columns: station, X, Y, the two sigmas, the two ellipse axes and the axis azimuth; the
    // sigmas and axes are shown in millimetres, so 0.0042 m reads as 4.2.
    ASSERT_EQ(w.size(), 8u) << st.rows[i];
    EXPECT_EQ(w[0], std::to_string(s.station));
    EXPECT_NEAR(std::stod(w[1]), s.X, 0.00051);
    EXPECT_NEAR(std::stod(w[2]), s.Y, 0.00051);
    EXPECT_NEAR(std::stod(w[3]), *s.SX * 1000, 0.051);
    EXPECT_NEAR(std::stod(w[4]), *s.SY * 1000, 0.051);
    EXPECT_NEAR(std::stod(w[5]), s.ellipse->A * 1000, 0.051);
    EXPECT_NEAR(std::stod(w[6]), s.ellipse->B * 1000, 0.051);
    EXPECT_NEAR(std::stod(w[7]), s.ellipse->azimuth, 0.0051);
  }
}

TEST_F(AdjustReport, ShowsTheAdjustmentOfTheSolvedTraverseAndRecomputesWithTypedSigmas) {
  drawing::testing::writeTraverse(job);
  // Dumps the form, types the sigmas with a decimal comma ("2,5"), recomputes with Command1 and
  // dumps again.
  CliRun r = script(std::string(kOpen) + kToReport +
                    "dump SYNORUVSH\n"
                    "type SYNORUVSH.Text1 2,5\ntype SYNORUVSH.Text2 1\ntype SYNORUVSH.Text3 0\n"
                    "click SYNORUVSH.Command1\ndump SYNORUVSH\n");
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  // The cut falls on the first dump's Command3 line; since dumped keeps the last dump of a
  // control, second gives the recomputed figures, and first gives those the first dump prints
  // before Command3.
  const std::string first = r.out.substr(0, r.out.find("SYNORUVSH.Command3"));
  const std::string second = r.out.substr(r.out.find("SYNORUVSH.Command3"));

  // Four stations tied at both ends with orientation: stations 2 and 3 unknown (4), four
  // angles and three legs (7), so 3 degrees of freedom; chi-square(3) holds 95 % between
  // 0.216 and 9.348.
  const auto a = adjusted();
  EXPECT_EQ(a.dof, 3);
  EXPECT_EQ(dumped(first, "SYNORUVSH.Label8").caption, "3");
  // Label11 only has to contain the interval, whatever text surrounds it.
  EXPECT_NE(dumped(first, "SYNORUVSH.Label11").caption.find("ΔΙΑΣΤΗΜΑ 0.216 - 9.348"),
            std::string::npos);
  EXPECT_NEAR(std::stod(dumped(first, "SYNORUVSH.Label6").caption), *a.sigma0, 0.00051);
  EXPECT_EQ(dumped(first, "SYNORUVSH.Label10").caption,
            *a.chi2Pass ? solution::kChi2Pass : solution::kChi2Fail);
  // With redundancy the reason label stays hidden and the store button is enabled.
  EXPECT_FALSE(dumped(first, "SYNORUVSH.Label12").shown);
  EXPECT_TRUE(dumped(first, "SYNORUVSH.Command2").enabled);
  expectShows(first, a);

  // Tighter sigmas: a larger sigma0, and the test fails on these faults with the worst
  // observation marked.
  const auto b = adjusted({2.5, 1, 0});
  ASSERT_FALSE(*b.chi2Pass);
  // A flagged index of 0 or more means some observation was marked.
  ASSERT_GE(b.flagged, 0);
  EXPECT_NEAR(std::stod(dumped(second, "SYNORUVSH.Label6").caption), *b.sigma0, 0.00051);
  EXPECT_GT(*b.sigma0, *a.sigma0);
  EXPECT_EQ(dumped(second, "SYNORUVSH.Label10").caption, solution::kChi2Fail);
  expectShows(second, b);
}

TEST_F(AdjustReport, BadSigmasGiveAMessageAndChangeNothing) {
  drawing::testing::writeTraverse(job);
  // Solved first, so that a store that went through would rewrite the job file and show in the
  // byte comparison.
  ASSERT_EQ(cli({"solve", "ΟΔΕΥΣΗ"}).rc, 0);
  const std::string before = bytes();
  struct Case {
    const char* field;
    const char* typed;
    const char* message;
  };
  // Zero and negative angle sigmas, a negative distance sigma and negative ppm, each tried with
  // both the recompute (Command1) and the store (Command2) button.
  const Case kCases[] = {{"Text1", "0", solution::kMsgBadAngleSigma},
                         {"Text1", "-3", solution::kMsgBadAngleSigma},
                         {"Text2", "-1", solution::kMsgBadDistSigma},
                         {"Text3", "-2", solution::kMsgBadPpm}};
  for (const Case& c : kCases) {
    for (const char* button : {"Command1", "Command2"}) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed + " " + button);
      CliRun r =
          script(std::string(kOpen) + "show SYNORUVSH\ndump SYNORUVSH\ntype SYNORUVSH." + c.field +
                 " " + c.typed + "\nclick SYNORUVSH." + button + "\ndump SYNORUVSH\n");
      ASSERT_EQ(r.rc, 0) << r.out << r.err;
      EXPECT_EQ(messages(r.out), std::vector<std::string>{c.message});
      const size_t cut = r.out.find("SYNORUVSH.Command3");
      const std::string first = r.out.substr(0, cut), second = r.out.substr(cut);
      // The figures and both lists must be the same in the two dumps, so the bad input left the
      // shown adjustment alone.
      for (const char* ctl :
           {"SYNORUVSH.Label6", "SYNORUVSH.Label10", "SYNORUVSH.List1", "SYNORUVSH.List2"}) {
        EXPECT_EQ(dumped(second, ctl).caption, dumped(first, ctl).caption) << ctl;
        EXPECT_EQ(dumped(second, ctl).rows, dumped(first, ctl).rows) << ctl;
      }
      // The job file is unchanged even after the store button.
      EXPECT_EQ(bytes(), before);
    }
  }
  // Both distance parts 0 leave a distance without any sigma.
  CliRun r = script(std::string(kOpen) +
                    "show SYNORUVSH\ntype SYNORUVSH.Text2 0\ntype SYNORUVSH.Text3 0\n"
                    "click SYNORUVSH.Command1\n");
  // Each part set to 0 on its own is accepted, as the first test types Text3 0; only both together
  // give this message.
  EXPECT_EQ(messages(r.out), std::vector<std::string>{solution::kMsgZeroDistSigma});
}

TEST_F(AdjustReport, StoringDrawsTheAdjustedStationsAndThePointsFromThem) {
  drawing::testing::writeTraverse(job);
  // The expected stations are computed before the store, from the job as writeTraverse left it.
  const auto a = adjusted();
  // The closure report is dumped before the store; after Command2 stores and Command3 leaves the
  // form, state and a second dump show where the script ended.
  CliRun r = script(std::string(kOpen) + kToReport +
                    "dump SFALMATAKLEISIMATOS\nclick SYNORUVSH.Command2\nclick SYNORUVSH.Command3\n"
                    "state\ndump SFALMATAKLEISIMATOS\n");
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  EXPECT_EQ(messages(r.out), std::vector<std::string>{solution::kMsgAdjustedStored});
  // Back on the closure report, which still shows the compass rule's errors.
  EXPECT_NE(r.out.find("active: SFALMATAKLEISIMATOS"), std::string::npos) << r.out;
  // The only message comes from the store, so everything before it is the dump from before the
  // store and everything after it is the later dump.
  const size_t cut = r.out.find("message: ");
  for (const char* l : {"Label1", "Label2", "Label3", "Label4", "Label14"}) {
    const std::string c = std::string("SFALMATAKLEISIMATOS.") + l;
    EXPECT_EQ(dumped(r.out.substr(cut), c).caption, dumped(r.out.substr(0, cut), c).caption);
  }

  // Against the compass rule's drawing, solved again as it was.
  auto compass = jobs::READPOINTS(job);
  ASSERT_TRUE(compass.ok());
  const jobs::PointsTable stored = *compass;
  ASSERT_EQ(cli({"solve", "ΟΔΕΥΣΗ"}).rc, 0);
  compass = jobs::READPOINTS(job);
  ASSERT_TRUE(compass.ok());
  // Fourteen points: stations 1 to 4, vertex 5, six shots of station 3 (6 to 11) and three of
  // vertex 5 (12 to 14), as the loops below read them.
  ASSERT_EQ(stored.N, 14);
  ASSERT_EQ(compass->N, 14);
  auto X = [&](int k) { return stored[k].X.num(); };
  auto Y = [&](int k) { return stored[k].Y.num(); };
  // The known ends stay; 2 and 3 are the adjustment's, a visible move from the compass rule.
  for (int k : {1, 4}) {
    EXPECT_EQ(X(k), (*compass)[k].X.num());
    EXPECT_EQ(Y(k), (*compass)[k].Y.num());
  }
  // Only stations 2 and 3 are unknown, so the adjustment gives exactly two.
  ASSERT_EQ(a.stations.size(), 2u);
  for (const auto& s : a.stations) {
    EXPECT_NEAR(X(s.station), s.X, 1e-9);
    EXPECT_NEAR(Y(s.station), s.Y, 1e-9);
    // Each adjusted station must lie more than 1 mm from where the compass rule put it.
    EXPECT_GT(std::hypot(X(s.station) - (*compass)[s.station].X.num(),
                         Y(s.station) - (*compass)[s.station].Y.num()),
              0.001);
  }
  // Heights are the traverse routine's.
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(stored[k].Z.raw(), (*compass)[k].Z.raw()) << k;

  // Branch vertex 5 from station 2 oriented on 1, then the points of station 3 (oriented on 2)
  // and of vertex 5 (oriented on 2), worked from the stored stations.
  using solution::GVNIAT, solution::reduceAzimuth, solution::toRadians;
  // Orients on o from the GVNIAT azimuth of the stored stations, subtracts the reading ao on o,
  // adds the reading ap and 200 grads, reduces and converts to radians; X takes the sine and Y the
  // cosine, as azimuths here are reckoned from the Y axis. For vertex 5, ao 35 and ap 135 turn it
  // by 300 grads in all, 40 m out.
  auto polar = [&](int s, int o, double ao, double ap, double d, double& x, double& y) {
    const double T = toRadians(reduceAzimuth(GVNIAT(X(o), X(s), Y(o), Y(s)) - ao + ap + 200));
    x = X(s) + d * std::sin(T);
    y = Y(s) + d * std::cos(T);
  };
  double x, y;
  polar(2, 1, 35, 135, 40, x, y);
  EXPECT_NEAR(X(5), x, 1e-9);
  EXPECT_NEAR(Y(5), y, 1e-9);
  // Shots of station 3 read 60, 110 and so on to 310 grads at 12 to 32 m, 4 m apart.
  for (int k = 0; k < 6; ++k) {
    polar(3, 2, 10, 60 + 50 * k, 12 + 4 * k, x, y);
    EXPECT_NEAR(X(6 + k), x, 1e-9) << k;
    EXPECT_NEAR(Y(6 + k), y, 1e-9) << k;
  }
  // Shots of vertex 5 read 150, 210 and 270 grads at 15, 20 and 25 m.
  for (int k = 0; k < 3; ++k) {
    polar(5, 2, 0, 150 + 60 * k, 15 + 5 * k, x, y);
    EXPECT_NEAR(X(12 + k), x, 1e-9) << k;
    EXPECT_NEAR(Y(12 + k), y, 1e-9) << k;
  }
}

TEST_F(AdjustReport, AStoreTheSolveRefusesLeavesTheJobFileAsItWas) {
  drawing::testing::writeTraverse(job);
  ASSERT_EQ(cli({"solve", "ΟΔΕΥΣΗ"}).rc, 0);
  // A shot of station 5 whose distance is no number: the adjustment never reads it, the solve
  // refuses it.
  jobs::StationBlock b5;
  b5.header = {num(2), num(0), num(1.5), num(1)};
  b5.points.push_back({num(150), jobs::Field::text("ΔΕΚΑ"), num(0), num(1.5)});
  // Stored as station block 5 after the solve, so the file holds this shot when the store runs.
  ASSERT_TRUE(jobs::WRITESTATIONPOINTS(job, 5, 5, b5).ok());
  const std::string before = bytes();
  // The store is pressed straight away without a recompute, so the store itself must run the solve
  // that refuses the shot.
  CliRun r = script(std::string(kOpen) + "show SYNORUVSH\nclick SYNORUVSH.Command2\n");
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  auto m = messages(r.out);
  ASSERT_EQ(m.size(), 1u) << r.out;
  // The one message names the non-numeric value.
  EXPECT_NE(m[0].find("ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ"), std::string::npos) << m[0];
  EXPECT_EQ(bytes(), before);
}

TEST_F(AdjustReport, NoRedundancyOrNoTraverseShowsWhyAndNoFigures) {
  struct Case {
    const char* name;
    std::function<void(const jobs::JobRef&)> write;
    const char* message;
  };
  // One job whose traverse is tied only at its start and one with coordinates typed for a single
  // point; both must show their reason and no figures.
  const Case kCases[] = {
      {"tied at the start only",
       [](const jobs::JobRef& j) {
         solution::testing::JobData d;
         d.set({0, 5, 7, 17, 16});
         // The known-point texts go into the general record at the positions the table gives.
         for (auto [f, t] : solution::testing::kTiedKnownData)
           d.general.texts[static_cast<size_t>(f)] = t;
         for (const auto& row : solution::testing::kThreeFaultyLegs) {
           jobs::TraverseRecord t;
           // Each faulty leg becomes a traverse record of six text fields.
           for (size_t k = 0; k < 6; ++k) t[k] = jobs::Field::text(row[k]);
           d.traverse.push_back(t);
         }
         solution::testing::writeJob(j, d);
       },
       adjust::kMsgNoRedundancy},
      {"keyboard coordinates",
       [](const jobs::JobRef& j) {
         solution::testing::JobData d;
         d.set({4});
         d.general.texts[0] = "1";
         d.pointCoords = {{num(1), num(2), num(0)}};
         solution::testing::writeJob(j, d);
       },
       adjust::kMsgNotTraverse},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case writes over the same job, so before is taken again for each one.
    c.write(job);
    const std::string before = bytes();
    CliRun r = script(std::string(kOpen) +
                      "show SYNORUVSH\ndump SYNORUVSH\nclick SYNORUVSH.Command1\n"
                      "click SYNORUVSH.Command3\nstate\n");
    ASSERT_EQ(r.rc, 0) << r.out << r.err;
    // The reason comes in Label12 on the form, not as a message.
    EXPECT_TRUE(messages(r.out).empty()) << r.out;
    const Dumped why = dumped(r.out, "SYNORUVSH.Label12");
    EXPECT_TRUE(why.shown);
    EXPECT_EQ(why.caption, c.message);
    for (const char* l : {"SYNORUVSH.Label6", "SYNORUVSH.Label8", "SYNORUVSH.Label10",
                          "SYNORUVSH.List1", "SYNORUVSH.List2"}) {
      EXPECT_FALSE(dumped(r.out, l).shown) << l;
      EXPECT_TRUE(dumped(r.out, l).rows.empty()) << l;
    }
    // With nothing to store, the store button is disabled.
    EXPECT_FALSE(dumped(r.out, "SYNORUVSH.Command2").enabled);
    // Out through the closure report, which has nothing to say: the options screen.
    EXPECT_NE(r.out.find("active: EPILOGES"), std::string::npos) << r.out;
    EXPECT_EQ(bytes(), before);
  }
}

}  // namespace
}  // namespace zenko::testing
