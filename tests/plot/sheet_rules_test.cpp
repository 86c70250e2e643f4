// The sheet's arithmetic without Qt: the scale, the fit, the tiling and what each sheet shows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "dxf/dxf_fixture.h"
#include "plot/sheet.h"

namespace zenko::plot {
namespace {

using dxf::testing::P;

Result<Plan> planOf(const std::vector<P>& pts, Request req, bool heights = false) {
  auto v = jobs::DrawingValues::of(dxf::testing::pointsTable(pts), dxf::testing::linesTable({}));
  req.date = "01/02/2025";
  return makePlan(std::move(v), dxf::testing::general(heights), {"ΘΕΣΗ", "ΙΔΙΟΚΤΗΤΗΣ"}, "JOB", req);
}

// A row of points from (x0, y0) to (x0 + w, y0 + h), every 2 m along X.
std::vector<P> row(double w, double h) {
  std::vector<P> pts;
  const int n = static_cast<int>(w / 2);
  for (int i = 0; i <= n; ++i) pts.push_back({500 + 2.0 * i, 300 + h * i / n, "1", 1, 3});
  return pts;
}

TEST(SheetRules, PaperSizesAndNames) {
  struct Case {
    const char* name;
    bool landscape;
    double w, h;
  };
  for (const Case& c : {Case{"A4", false, 210, 297}, Case{"A4", true, 297, 210}, Case{"A3", false, 297, 420},
                        Case{"A2", true, 594, 420}, Case{"A1", false, 594, 841}, Case{"A0", true, 1189, 841}}) {
    auto p = paperByName(c.name);
    ASSERT_TRUE(p) << c.name;
    EXPECT_STREQ(paperName(*p), c.name);
    EXPECT_EQ(paperSize(*p, c.landscape).w, c.w) << c.name;
    EXPECT_EQ(paperSize(*p, c.landscape).h, c.h) << c.name;
  }
  EXPECT_FALSE(paperByName("A5"));
  EXPECT_FALSE(paperByName("a4"));
}

TEST(SheetRules, OneMetreIsAThousandOverSMillimetres) {
  // Two points 10 m apart in X and 4 m in Y: 50 and 20 mm at 1:200, 20 and 8 mm at 1:500.
  for (auto [scale, dx, dy] : {std::tuple{"200", 50.0, 20.0}, std::tuple{"500", 20.0, 8.0},
                               std::tuple{"", 50.0, 20.0}, std::tuple{"1000", 10.0, 4.0}}) {
    auto p = planOf({{100, 100, "1"}, {110, 104, "1"}}, Request{.scale = scale});
    ASSERT_TRUE(p.ok()) << p.message();
    auto a = onSheet(*p, 0, 100, 100), b = onSheet(*p, 0, 110, 104);
    EXPECT_NEAR(b.first - a.first, dx, 1e-9) << scale;
    EXPECT_NEAR(a.second - b.second, dy, 1e-9) << scale;  // north is up the sheet
  }
}

TEST(SheetRules, NumberLabelsFollowTheExportsPlaces) {
  // At 1:200: R + a = 0.4/3 + 0.2 m, 1.6667 mm on paper; k = 0.70707 of it. Numbers 2.7 mm high.
  const double ra = 5 * (0.4 / 3 + 0.2), k = 0.70707 * ra;
  struct Case {
    int place;
    double dx, dy;  // on paper, y down
    char attach;
  };
  for (const Case& c : {Case{1, 0, -ra, '8'}, Case{2, 0, ra, '2'}, Case{3, ra, 0, '4'}, Case{4, -ra, 0, '6'},
                        Case{5, k, -k, '7'}, Case{6, k, k, '1'}, Case{7, -k, -k, '9'}, Case{8, -k, k, '3'},
                        Case{0, 0, -ra, '8'}}) {
    auto p = planOf({{100, 100, "1", 1, c.place}}, Request{});
    ASSERT_TRUE(p.ok()) << p.message();
    auto s = drawSheet(*p, 0);
    auto at = onSheet(*p, 0, 100, 100);
    const Text* number = nullptr;
    for (const auto& t : s.plan.texts)
      if (t.s == "1") number = &t;
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->x - at.first, c.dx, 1e-4) << c.place;
    EXPECT_NEAR(number->y - at.second, c.dy, 1e-4) << c.place;
    EXPECT_EQ(number->attach, c.attach) << c.place;
    EXPECT_NEAR(number->height, 2.7, 1e-9);
  }
}

TEST(SheetRules, FitOrRefuseNamingTheSmallestStandardScale) {
  // 100 m by 20 m. Within A4 portrait the drawing has 190 by 241 mm: 1:500 gives 95 m,
  // too little for 100 m and the labels; 1:1000 fits. Landscape (277 mm) fits at 1:500.
  auto portrait = planOf(row(100, 20), Request{});
  ASSERT_FALSE(portrait.ok());
  EXPECT_EQ(portrait.message(), msgDoesNotFit(Paper::A4, 200, 1000.0));
  EXPECT_EQ(portrait.message(),
            "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΧΩΡΑΕΙ ΣΕ ΕΝΑ ΦΥΛΛΟ A4 ΣΤΗΝ ΚΛΙΜΑΚΑ 1:200 - ΧΩΡΑΕΙ ΣΤΗΝ ΚΛΙΜΑΚΑ 1:1000 Ή ΣΕ "
            "ΠΕΡΙΣΣΟΤΕΡΑ ΦΥΛΛΑ");
  auto landscape = planOf(row(100, 20), Request{.landscape = true});
  EXPECT_EQ(landscape.message(), msgDoesNotFit(Paper::A4, 200, 500.0));
  auto atScale = planOf(row(100, 20), Request{.scale = "500", .landscape = true});
  ASSERT_TRUE(atScale.ok()) << atScale.message();
  EXPECT_EQ(atScale->sheetCount(), 1);
  // A2 portrait has 400 mm (80 m at 1:200), landscape 574 mm (114.8 m).
  EXPECT_FALSE(planOf(row(100, 20), Request{.paper = Paper::A2}).ok());
  EXPECT_TRUE(planOf(row(100, 20), Request{.paper = Paper::A2, .landscape = true}).ok());
  // Beyond every standard scale on one sheet.
  auto huge = planOf(row(1400, 20), Request{});
  EXPECT_EQ(huge.message(), msgDoesNotFit(Paper::A4, 200, std::nullopt));
}

TEST(SheetRules, TilesOverlapAndNumberEveryPointOnce) {
  // 100 m at 1:200 on A4: a sheet shows 38 m, neighbours share 2 m, so three sheets in a row.
  auto p = planOf(row(100, 20), Request{.tile = true});
  ASSERT_TRUE(p.ok()) << p.message();
  ASSERT_EQ(p->sheetCount(), 3);
  EXPECT_EQ(p->cols, 3);
  EXPECT_EQ(p->rows, 1);
  for (int k = 0; k < 3; ++k) {
    const Rect& w = p->sheets[static_cast<size_t>(k)].window;
    EXPECT_NEAR(w.w(), 38, 1e-9);
    EXPECT_NEAR(w.h(), 48.2, 1e-9);
    if (k > 0) EXPECT_NEAR(p->sheets[static_cast<size_t>(k - 1)].window.x1 - w.x0, 2, 1e-9);
  }
  std::map<std::string, int> numbered;
  for (int k = 0; k < 3; ++k) {
    auto s = drawSheet(*p, k);
    for (const auto& t : s.plan.texts) {
      if (t.s.find_first_not_of("0123456789") != std::string::npos) continue;
      ++numbered[t.s];
      // In place: where the point is on this sheet, beside its mark.
      int i = std::stoi(t.s);
      auto at = onSheet(*p, k, p->values.points[static_cast<size_t>(i)].X, p->values.points[static_cast<size_t>(i)].Y);
      EXPECT_NEAR(t.x - at.first, 5 * (0.4 / 3 + 0.2), 1e-6);
      EXPECT_TRUE(s.area.contains(at.first, at.second)) << "point " << i << " off sheet " << k + 1;
    }
  }
  ASSERT_EQ(numbered.size(), 51u);
  for (const auto& [n, count] : numbered) EXPECT_EQ(count, 1) << "point " << n;
  // A point just either side of the middle of an overlap goes to one sheet each.
  const double mid = (p->sheets[0].window.x1 + p->sheets[1].window.x0) / 2;
  EXPECT_EQ(p->ownerOf(mid - 0.01, 310), 0);
  EXPECT_EQ(p->ownerOf(mid + 0.01, 310), 1);
  // Each point goes to the few sheets that can show it, never to all.
  size_t held = 0;
  for (const auto& v : p->sheetPoints) held += v.size();
  EXPECT_LE(held, 2 * 51u);
}

TEST(SheetRules, RefusalsAndLimits) {
  struct Case {
    std::vector<P> pts;
    Request req;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{{0, 0, "1"}}, Request{.scale = "0"}, dxf::kMsgScale},
      {{{0, 0, "1"}}, Request{.scale = "-1"}, dxf::kMsgScale},
      {{{0, 0, "1"}}, Request{.scale = "ΕΝΑ"}, dxf::kMsgScale},
      {{{0, 0, "1"}}, Request{.grid = true, .gridSpacing = "0"}, dxf::kMsgGridSpacing},
      {{{0, 0, "1", 0}}, Request{}, kMsgEmpty},
      {{}, Request{}, kMsgEmpty},
      // 3 km square at 1:50: sheets of 9.5 m, far more than a hundred.
      {{{0, 0, "1"}, {3000, 3000, "1"}}, Request{.scale = "50", .tile = true}, kMsgTooManySheets},
  };
  for (const auto& c : cases) {
    auto p = planOf(c.pts, c.req);
    ASSERT_FALSE(p.ok()) << c.message;
    EXPECT_EQ(p.message(), c.message);
  }
  // A decimal comma is a decimal point.
  auto comma = planOf({{0, 0, "1"}}, Request{.scale = "250,0"});
  ASSERT_TRUE(comma.ok());
  EXPECT_EQ(comma->S, 250);
}

TEST(SheetRules, GridLabelsAndScaleBar) {
  // X from 103 to 158, grid 10: lines from 100 to 160, each labelled with its value under it.
  auto p = planOf({{103, 41, "1"}, {158, 47, "1"}, {130, 79, "1"}},
                  Request{.scale = "500", .grid = true, .gridSpacing = "10"});
  ASSERT_TRUE(p.ok()) << p.message();
  auto s = drawSheet(*p, 0);
  std::map<std::string, const Text*> labels;
  for (const auto& t : s.plan.texts)
    if (t.s.size() >= 2) labels[t.s] = &t;
  for (int X = 100; X <= 160; X += 10) {
    auto it = labels.find(std::to_string(X));
    ASSERT_NE(it, labels.end()) << X;
    EXPECT_NEAR(it->second->x, onSheet(*p, 0, X, 40).first, 1e-9);
    EXPECT_EQ(it->second->attach, '2');
  }
  for (int Y = 40; Y <= 80; Y += 10) {
    auto it = labels.find(std::to_string(Y));
    ASSERT_NE(it, labels.end()) << Y;
    EXPECT_NEAR(it->second->y, onSheet(*p, 0, 100, Y).second, 1e-9);
    EXPECT_EQ(it->second->attach, '6');
  }
  EXPECT_EQ(plainNumber(1200), "1200");
  EXPECT_EQ(plainNumber(12.5), "12.5");
  EXPECT_EQ(plainNumber(-0.0), "0");
  EXPECT_EQ(plainNumber(2500000), "2500000");
  EXPECT_EQ(scaleBarLength(5.6), 5);
  EXPECT_EQ(scaleBarLength(140), 100);
  EXPECT_EQ(scaleBarLength(28), 20);
  EXPECT_EQ(scaleBarLength(0.7), 0.5);
}

}  // namespace
}  // namespace zenko::plot
