// zenko-cli script cuts areas off a six-sided parcel with both partitions: the part cut off,
// measured again from the stored points, has the area typed.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli_fixture.h"
#include "jobs/drawing_tables.h"

namespace zenko::testing {
namespace {

struct P {
  double x, y;
};

std::vector<P> storedPoints(const std::string& csv) {
  std::vector<P> pts;
  std::istringstream in(csv);
  std::string line, n, x, y;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::getline(row, n, ',');
    std::getline(row, x, ',');
    std::getline(row, y, ',');
    pts.push_back({std::stod(x), std::stod(y)});
  }
  return pts;
}

double shoelace(const std::vector<P>& r) {
  double S = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const P a = r[i], b = r[(i + 1) % r.size()];
    S += (a.x - r[0].x) * (b.y - r[0].y) - (b.x - r[0].x) * (a.y - r[0].y);
  }
  return std::fabs(S) / 2;
}

// The part of the ring on the left of the directed line a -> b.
std::vector<P> leftOf(const std::vector<P>& ring, P a, P b) {
  auto side = [&](P p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  std::vector<P> out;
  for (size_t i = 0; i < ring.size(); ++i) {
    const P p = ring[i], q = ring[(i + 1) % ring.size()];
    const double sp = side(p), sq = side(q);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      const double t = sp / (sp - sq);
      out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
  }
  return out;
}

class PartitionScript : public CliRoot {};

TEST_F(PartitionScript, BothPartitionsOfAParcelCutOffTheAreaTyped) {
  ASSERT_EQ(cli({"new", "ΑΓΡΟΤΕΜΑΧΙΟ"}).rc, 0);
  const jobs::JobRef job{base_.string() + "/", "ΑΓΡΟΤΕΜΑΧΙΟ"};
  // Clockwise, as a surveyor walks it.
  const std::vector<P> parcel = {{471003.12, 4201000.45}, {471006.62, 4201042.65},
                                 {471034.92, 4201056.05}, {471071.52, 4201047.75},
                                 {471075.22, 4201012.35}, {471043.82, 4200994.75}};
  jobs::PointsTable pts;
  for (P q : parcel) {
    auto& r = pts.append();
    r.X = jobs::Field::number(q.x);
    r.Y = jobs::Field::number(q.y);
    r.Z = jobs::Field::text("OXI");
    r.STATUS = jobs::Field::number(1);
    r.LABELPOS = jobs::Field::number(1);
  }
  ASSERT_TRUE(jobs::WRITEDRAWING(job, pts, jobs::LinesTable{}).ok());
  auto corners = [](const std::string& button) {
    std::string s = "click SXEDIOOUONHS." + button + "\n";
    for (const char* c : {"1", "2", "3", "4", "5", "6", "1"})
      s += std::string("type SXEDIOOUONHS.Text1 ") + c + "\nclick SXEDIOOUONHS.OKBUTTON\n";
    return s;
  };
  const std::string open =
      "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n";
  const std::string png = base_.string() + "/partitions.png";
  CliRun r = script(open + corners("KATATMDIERX") +
                    "type SXEDIOOUONHS.Text3 1234.56\nclick SXEDIOOUONHS.OKBUTTON\n" +
                    corners("KATATMPARAL") +
                    "type SXEDIOOUONHS.Text1 1\ntype SXEDIOOUONHS.Text2 6\n"
                    "type SXEDIOOUONHS.Text3 987.65\nclick SXEDIOOUONHS.OKBUTTON\n"
                    "canvas " + png + "\ndump SXEDIOOUONHS\n");
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  const std::vector<P> got = storedPoints(cli({"points", "ΑΓΡΟΤΕΜΑΧΙΟ"}).out);
  ASSERT_EQ(got.size(), 9u);

  // Through corner 1: the new point 7 lies on an edge k -> k + 1, and 1 ... k, 7 is the area.
  const P q = got[6];
  bool met = false;
  for (size_t k = 2; k <= 6 && !met; ++k) {
    const P a = parcel[k - 1], b = parcel[k % 6];
    const double cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    if (std::fabs(cross) > 1e-3) continue;
    std::vector<P> cut(parcel.begin(), parcel.begin() + static_cast<long>(k));
    cut.push_back(q);
    EXPECT_NEAR(shoelace(cut), 1234.56, 0.005);
    met = true;
  }
  EXPECT_TRUE(met) << "the new point lies on no edge";

  // Parallel to 1 -> 6: the new line 8 -> 9 runs along that direction and leaves on its left
  // the area typed.
  const P a = parcel[0], b = parcel[5], q1 = got[7], q2 = got[8];
  const double along = (b.x - a.x) * (q2.y - q1.y) - (b.y - a.y) * (q2.x - q1.x);
  EXPECT_NEAR(along / std::hypot(b.x - a.x, b.y - a.y) / std::hypot(q2.x - q1.x, q2.y - q1.y),
              0, 1e-6);
  const P d{q1.x + (b.x - a.x), q1.y + (b.y - a.y)};
  EXPECT_NEAR(shoelace(leftOf(parcel, q1, d)), 987.65, 0.005);

  // The undo takes a partition's two points away again.
  r = script(open + corners("KATATMPARAL") +
             "type SXEDIOOUONHS.Text1 1\ntype SXEDIOOUONHS.Text2 6\n"
             "type SXEDIOOUONHS.Text3 500\nclick SXEDIOOUONHS.OKBUTTON\n"
             "dump SXEDIOOUONHS\nclick SXEDIOOUONHS.UNDO\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("UNDO.ARSPR 9\n"), std::string::npos) << r.out;
  EXPECT_EQ(storedPoints(cli({"points", "ΑΓΡΟΤΕΜΑΧΙΟ"}).out).size(), 9u);
}

}  // namespace
}  // namespace zenko::testing
