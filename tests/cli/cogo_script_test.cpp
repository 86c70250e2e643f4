// zenko-cli script runs the constructions on a plan: the points it stores match geometry
// worked out here independently, and the screen shows the aids.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <sstream>

#include "cli_fixture.h"
#include "jobs/drawing_tables.h"
#include "jobs/catalogue.h"

namespace zenko::testing {
namespace {

struct P {
  double x, y;
};

// Skips the header and keeps x and y from the second and third columns, in row order, so entry k
// is point k + 1; the point number is read but not kept.
std::vector<P> parsePoints(const std::string& csv) {
  std::vector<P> pts;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string n, x, y;
    std::getline(row, n, ',');
    std::getline(row, x, ',');
    std::getline(row, y, ',');
    pts.push_back({std::stod(x), std::stod(y)});
  }
  return pts;
}

// A negative angle turns clockwise, as the right-hand constructions below use.
P rotate(P v, double a) {  // counterclockwise
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

class CogoScript : public CliRoot {};

TEST_F(CogoScript, ConstructionsOnAPlanStoreTheirPointsAndDrawTheirAids) {
  ASSERT_EQ(cli({"new", "ΠΛΑΝΟ"}).rc, 0);
  const jobs::JobRef job{base_.string() + "/", "ΠΛΑΝΟ"};
  jobs::PointsTable pts;
  const std::vector<P> plan = {{1000, 1000}, {1100, 1020}, {1020, 950}, {1080, 1090}};
  // Four plan points with the text OXI as height and status 1.
  for (P q : plan) {
    auto& r = pts.append();
    r.X = jobs::Field::number(q.x);
    r.Y = jobs::Field::number(q.y);
    r.Z = jobs::Field::text("OXI");
    r.STATUS = jobs::Field::number(1);
    r.LABELPOS = jobs::Field::number(1);
  }
  jobs::LinesTable lines;
  // Two boundary lines, 1-2 and 3-4, for the intersection commands to work on.
  for (auto [a, b] : {std::pair{1, 2}, std::pair{3, 4}}) {
    auto& l = lines.append();
    l.START = jobs::Field::number(a);
    l.END = jobs::Field::number(b);
    l.COLOUR = jobs::Field::number(0);
    l.STATUS = jobs::Field::number(1);
    l.reserved5 = l.reserved6 = jobs::Field::number(0);
  }
  ASSERT_TRUE(jobs::WRITEDRAWING(job, pts, lines).ok());
  const std::string png = base_.string() + "/cogo.png";
  // Empty fields are skipped and leave that text box as it was, so {"2", "", "3", "4"} types
  // Text1, Text3 and Text4 only.
  auto cmd = [](const std::string& button, std::vector<std::string> fields) {
    std::string s = "click SXEDIOOUONHS." + button + "\n";
    for (size_t i = 0; i < fields.size(); ++i)
      if (!fields[i].empty())
        s += "type SXEDIOOUONHS.Text" + std::to_string(i + 1) + " " + fields[i] + "\n";
    return s + "click SXEDIOOUONHS.OKBUTTON\n";
  };
  const std::string events =
      "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n" +
      cmd("TOMH", {"1", "2", "3", "4"}) + cmd("TOMHKK", {"1", "60", "2", "70"}) +
      cmd("EFAPTOMENH", {"2", "30", "1"}) + cmd("TOJO", {"3", "1", "2", "4"}) +
      cmd("POLIKES", {"1", "2", "50", "40"}) + "canvas " + png + "\ndump SXEDIOOUONHS\n";
  CliRun r = script(events);
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  // After the five commands the dump must show UNDO.ARSPR as 12.
  EXPECT_NE(r.out.find("UNDO.ARSPR 12\n"), std::string::npos) << r.out;

  CliRun listed = cli({"points", "ΠΛΑΝΟ"});
  ASSERT_EQ(listed.rc, 0) << listed.err;
  const std::vector<P> got = parsePoints(listed.out);
  // The 4 plan points plus 1, 2, 2, 3 and 1 new ones.
  ASSERT_EQ(got.size(), 13u);
  std::vector<P> want(plan);
  // 5: the two boundary lines meet (Cramer's rule on 1 + t (2 - 1) = 3 + u (4 - 3)).
  {
    const P a = plan[0], b = plan[1], c = plan[2], d = plan[3];
    // det is the cross product of the two directions; t runs along 1 -> 2 from point 1.
    const double det = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / det;
    want.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  }
  // 6, 7: circles 60 about 1 and 70 about 2, the one right of 1 -> 2 first.
  {
    const P c1 = plan[0], c2 = plan[1];
    const double D = std::hypot(c2.x - c1.x, c2.y - c1.y);
    // a is the distance from 1 along 1 -> 2 to the common chord and h half that chord: with D =
    // 101.98, a = 9100 / 203.96 = 44.62 and h = sqrt(3600 - 1990.9) = 40.11.
    const double a = (60.0 * 60 - 70.0 * 70 + D * D) / (2 * D), h = std::sqrt(3600 - a * a);
    const P u{(c2.x - c1.x) / D, (c2.y - c1.y) / D};
    // (u.y, -u.x) is u turned clockwise, so this first point lies right of 1 -> 2.
    want.push_back({c1.x + a * u.x + h * u.y, c1.y + a * u.y - h * u.x});
    want.push_back({c1.x + a * u.x - h * u.y, c1.y + a * u.y + h * u.x});
  }
  // 8, 9: tangents from 1 to the circle 30 about 2: left, then right, looking from 2 at 1.
  {
    const P c = plan[1], q = plan[0];
    // At the centre, the angle between the line to 1 and a radius to a tangent point has cosine r
    // / d: acos(30 / 101.98) is about 1.272 rad.
    const double d = std::hypot(q.x - c.x, q.y - c.y), phi = std::acos(30 / d);
    const P v{(q.x - c.x) / d * 30, (q.y - c.y) / d * 30};
    for (double s : {1.0, -1.0}) {
      const P w = rotate(v, s * phi);
      want.push_back({c.x + w.x, c.y + w.y});
    }
  }
  // 10 to 12: quarters of the clockwise arc about 1 from 2 round to the direction of 4.
  {
    const P c = plan[0], s = plan[1], e = plan[3];
    const double R = std::hypot(s.x - c.x, s.y - c.y);
    // atan2(dx, dy) gives an azimuth clockwise from north; adding 2 pi when the end is smaller
    // keeps the arc clockwise from 2 to 4, at the radius of 2.
    const double bs = std::atan2(s.x - c.x, s.y - c.y);
    double be = std::atan2(e.x - c.x, e.y - c.y);
    if (be < bs) be += 2 * M_PI;
    for (int i = 1; i <= 3; ++i) {
      const double b = bs + (be - bs) * i / 4;
      want.push_back({c.x + R * std::sin(b), c.y + R * std::cos(b)});
    }
  }
  // 13: from 1, the direction to 2 turned clockwise by 50 grads (with 3.14159), 40 m.
  {
    const P p = plan[0], o = plan[1];
    const double D = std::hypot(o.x - p.x, o.y - p.y);
    // Turned by -50 grads with the program's own 3.14159, not M_PI, so the expected point matches
    // its rounding.
    const P w = rotate({(o.x - p.x) / D * 40, (o.y - p.y) / D * 40}, -50 * 3.14159 / 200);
    want.push_back({p.x + w.x, p.y + w.y});
  }
  // The rounded constants of the program (2 pi as 6.283185308) move a point by at most
  // R * 1e-9 off the exact geometry.
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k].x, want[k].x, 1e-7) << "point " << k + 1;
    EXPECT_NEAR(got[k].y, want[k].y, 1e-7) << "point " << k + 1;
  }

  // The rest of the commands on the same plan.
  const std::string more =
      "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n" +
      cmd("TOMHKE", {"1", "50", "3", "4"}) + cmd("KAUETH", {"2", "", "3", "4"}) +
      cmd("SYMMETRIKO", {"2", "", "3", "4"}) + cmd("EJOUEN", {"1234,567", "987.654"}) +
      cmd("EMPROSUOTOMIA", {"1", "2", "60", "340"}) + cmd("TRIPLEYRISMOS", {"1", "2", "70", "60"}) +
      cmd("PYKNVSH", {"3", "4", "25"}) + cmd("KYKLOS", {"1", "10"}) + "dump SXEDIOOUONHS\n";
  r = script(more);
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  // UNDO.ARSPR reads 20 after the second batch, and EISAGVGH's button line names KYKLOS.
  EXPECT_NE(r.out.find("UNDO.ARSPR 20\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EISAGVGH.BUTTONCLICK KYKLOS\n"), std::string::npos);
  listed = cli({"points", "ΠΛΑΝΟ"});
  const std::vector<P> all = parsePoints(listed.out);
  // 13 earlier points plus 2 + 1 + 1 + 1 + 2 + 1 new ones.
  ASSERT_EQ(all.size(), 21u);
  {
    const P c = plan[0], a = plan[2], b = plan[3];
    const P dir{b.x - a.x, b.y - a.y};
    // |a + t dir - c|^2 = 50^2; the smaller t lies towards P3 (= a).
    const double A = dir.x * dir.x + dir.y * dir.y;
    const double B = 2 * (dir.x * (a.x - c.x) + dir.y * (a.y - c.y));
    // C subtracts the radius 50 squared; with A > 0, sg = -1 gives the smaller root first.
    const double C = (a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y) - 2500;
    for (double sg : {-1.0, 1.0}) {
      const double t = (-B + sg * std::sqrt(B * B - 4 * A * C)) / (2 * A);
      want.push_back({a.x + t * dir.x, a.y + t * dir.y});
    }
    const P q = plan[1];
    const double t = ((q.x - a.x) * dir.x + (q.y - a.y) * dir.y) / A;
    const P foot{a.x + t * dir.x, a.y + t * dir.y};
    want.push_back(foot);
    want.push_back({2 * foot.x - q.x, 2 * foot.y - q.y});
  }
  // EJOUEN was typed as "1234,567", so the comma is read as a decimal point.
  want.push_back({1234.567, 987.654});
  {
    // Rays from 1 and 2, each turned 60 grads towards the right of 1 -> 2.
    const P k1 = plan[0], k2 = plan[1];
    const double g = 60 * M_PI / 200;
    const P u{k2.x - k1.x, k2.y - k1.y};
    // r1 is 1 -> 2 turned clockwise and r2 is 2 -> 1 turned counterclockwise, so both rays point
    // to the right of 1 -> 2 and meet there.
    const P r1 = rotate(u, -g), r2 = rotate({-u.x, -u.y}, g);
    const double det = r1.x * (-r2.y) - r1.y * (-r2.x);
    const double t = ((k2.x - k1.x) * (-r2.y) - (k2.y - k1.y) * (-r2.x)) / det;
    want.push_back({k1.x + t * r1.x, k1.y + t * r1.y});
    const double D = std::hypot(u.x, u.y);
    // The same chord construction as above with the radii swapped, 70 about 1 and 60 about 2,
    // keeping only the right-hand point.
    const double a = (70.0 * 70 - 60.0 * 60 + D * D) / (2 * D), h = std::sqrt(4900 - a * a);
    want.push_back({k1.x + (a * u.x + h * u.y) / D, k1.y + (a * u.y - h * u.x) / D});
  }
  {
    const P a = plan[2], b = plan[3];
    const double D = std::hypot(b.x - a.x, b.y - a.y);
    // The point 25 m from 3 towards 4.
    want.push_back({a.x + (b.x - a.x) * 25 / D, a.y + (b.y - a.y) * 25 / D});
  }
  // Starts at index 13, the first point of this batch.
  for (size_t k = 13; k < want.size(); ++k) {
    EXPECT_NEAR(all[k].x, want[k].x, 1e-7) << "point " << k + 1;
    EXPECT_NEAR(all[k].y, want[k].y, 1e-7) << "point " << k + 1;
  }

  // The undo takes the two points of a circle-circle intersection away again.
  r = script(
      "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n" +
      cmd("TOMHKK", {"1", "60", "2", "70"}) + "click SXEDIOOUONHS.UNDO\n");
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  // The intersection adds two points and the undo removes them, so the count stays at 21.
  EXPECT_EQ(parsePoints(cli({"points", "ΠΛΑΝΟ"}).out).size(), 21u);

  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  int yellow = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) yellow += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFF00;
  EXPECT_GT(yellow, 500);  // circles, arc chords and segments
}

}  // namespace
}  // namespace zenko::testing
