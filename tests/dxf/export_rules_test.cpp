// The export's rules on their own: sizes, label places, height texts, line labels, layers, rows.
#include <gtest/gtest.h>

#include <cmath>

#include "dxf/export.h"

namespace zenko::dxf {
namespace {

constexpr double kTol = 1e-9;

// Every row keeps R = H/3, a = H/2, G = 1.5 H, q = S/40 and g = S/400, and text heights of 0.9 G,
// 0.495 G, 1.1 H and 1.7 H; at S 500 that is H 0.85, G 1.275, q 12.5 and a number height of
// 1.1475.
TEST(Sizes, FollowTheScale) {
  struct Case {
    double S, H, R, a, G, q, g, number, height, length, title;
  } cases[] = {
      {200, 0.4, 0.4 / 3, 0.2, 0.6, 5, 0.5, 0.54, 0.297, 0.44, 0.68},
      {500, 0.85, 0.85 / 3, 0.425, 1.275, 12.5, 1.25, 1.1475, 0.631125, 0.935, 1.445},
      {1000, 1.6, 1.6 / 3, 0.8, 2.4, 25, 2.5, 2.16, 1.188, 1.76, 2.72},
  };
  for (const auto& c : cases) {
    Sizes z = Sizes::forScale(c.S);
    // The scale streamed after each check names the failing row.
    EXPECT_NEAR(z.H, c.H, kTol) << c.S;
    EXPECT_NEAR(z.R, c.R, kTol) << c.S;
    EXPECT_NEAR(z.a, c.a, kTol) << c.S;
    EXPECT_NEAR(z.G, c.G, kTol) << c.S;
    EXPECT_NEAR(z.q, c.q, kTol) << c.S;
    EXPECT_NEAR(z.g, c.g, kTol) << c.S;
    EXPECT_NEAR(z.numberHeight(), c.number, kTol) << c.S;
    EXPECT_NEAR(z.heightHeight(), c.height, kTol) << c.S;
    EXPECT_NEAR(z.lengthHeight(), c.length, kTol) << c.S;
    EXPECT_NEAR(z.titleHeight(), c.title, kTol) << c.S;
  }
}

// The point stands at (100, 50). Places 1 to 4 move the number straight up, down, right or left by
// R + a. Places 5 to 8 move it by k on both axes. The height label is then set beside or under the
// number.
TEST(Labels, NumberAndHeightPlacesForEveryCode) {
  // Scale 200: R + a = 1/3, k = 0.70707 / 3 = 0.23569, G = 0.6; a one-digit number is
  // w = 0.6 * 0.93 = 0.558 wide.
  const Sizes z = Sizes::forScale(200);
  // This is the number label's width, which heightLabel needs to clear it. At place 1 the height
  // sits w/2 right of the point, 100 + 0.279, on the number's line.
  const double w = 0.558;
  struct Case {
    int p;
    double nx, ny;
    char na;
    double hx, hy;
    char ha;
  } cases[] = {
      {1, 100, 50.333333333333, '8', 100.279, 50.333333333333, '7'},
      {2, 100, 49.666666666667, '2', 100.279, 49.066666666667, '7'},
      {3, 100.333333333333, 50, '4', 100.891333333333, 49.7, '7'},
      {4, 99.666666666667, 50, '6', 99.108666666667, 49.7, '9'},
      {5, 100.23569, 50.23569, '7', 100.79369, 50.23569, '7'},
      {6, 100.23569, 49.76431, '1', 100.79369, 49.63569, '7'},
      {7, 99.76431, 50.23569, '9', 99.20631, 50.23569, '9'},
      {8, 99.76431, 49.76431, '3', 99.20631, 49.16431, '9'},
      // Codes the editor never stores are taken as 1, the code the solve gives.
      {0, 100, 50.333333333333, '8', 100.279, 50.333333333333, '7'},
      {9, 100, 50.333333333333, '8', 100.279, 50.333333333333, '7'},
  };
  // A worked case is place 3. The number sits at 100 + 1/3, and the height label sits w further,
  // at 100.891333, and G/2 lower, at 49.7.
  for (const auto& c : cases) {
    Label n = numberLabel(c.p, 100, 50, z);
    EXPECT_NEAR(n.x, c.nx, 1e-9) << c.p;
    EXPECT_NEAR(n.y, c.ny, 1e-9) << c.p;
    EXPECT_EQ(n.attach, c.na) << c.p;
    Label h = heightLabel(c.p, 100, 50, w, z);
    EXPECT_NEAR(h.x, c.hx, 1e-9) << c.p;
    EXPECT_NEAR(h.y, c.hy, 1e-9) << c.p;
    EXPECT_EQ(h.attach, c.ha) << c.p;
  }
}

// The sign, or a space for zero, comes before two decimals, all in brackets. -0.004 rounds to
// zero, so it gets the space rather than a minus sign.
TEST(Labels, HeightTexts) {
  struct Case {
    double z;
    const char* text;
  } cases[] = {
      {12.3456, "(+12.35)"},  {5.5, "(+5.50)"},      {0, "( 0.00)"},
      {-1.2, "(-1.20)"},      {-123.456, "(-123.46)"}, {999.994, "(+999.99)"},
      {0.004, "(+0.00)"},     {-0.004, "( 0.00)"},   {1500.5, "(+1500.50)"},
      {-7, "(-7.00)"},
      // Rounding that carries into a new digit, and heights from 10 000 up, keep every digit.
      {9.999, "(+10.00)"},    {99.996, "(+100.00)"}, {12345.678, "(+12345.68)"},
  };
  for (const auto& c : cases) EXPECT_EQ(heightText(c.z), c.text) << c.z;
}

// The angle is in degrees, counterclockwise from east. Each live end is trimmed by R, and a
// deleted end stays at the point. The text stands (L − w)/2 along the line and a = 0.2 to its
// left. For north-east, L = 4.2426 gives 1.1713 along, which lands at (0.6868, 0.9697).
TEST(Labels, LineLabelAnglesTrimsAndTextPlaces) {
  const Sizes z = Sizes::forScale(200);
  const double R = 0.4 / 3, w = 1.9;
  struct Case {
    const char* what;
    double xe, ye;
    bool startLive, endLive;
    double angle, x1, y1, x2, y2, tx, ty;
  } cases[] = {
      {"west to east", 10, 0, true, true, 0, R, 0, 10 - R, 0, 4.05, 0.2},
      {"east to west", -10, 0, true, true, 180, -R, 0, -10 + R, 0, -4.05, -0.2},
      {"south to north", 0, 10, true, true, 90, 0, R, 0, 10 - R, -0.2, 4.05},
      {"north to south", 0, -10, true, true, 270, 0, -R, 0, -10 + R, 0.2, -4.05},
      {"north-east", 3, 3, true, true, 44.99999999412422, 0.09428090415820634, 0.09428090415820634,
       2.905719095841793, 2.905719095841793, 0.6868272016354703, 0.9696699141100894},
      {"south-west", -4, -3, true, true, 216.8698976410298, -0.10666666666666667, -0.08,
       -3.893333333333333, -2.92, -1.12, -1.09},
      {"north-west", -4, 3, true, true, 143.1301023589702, -0.10666666666666667, 0.08,
       -3.893333333333333, 2.92, -1.36, 0.77},
      {"south-east", 4, -3, true, true, 323.1301023589702, 0.10666666666666667, -0.08,
       3.893333333333333, -2.92, 1.36, -0.77},
      {"deleted start", 10, 0, false, true, 0, 0, 0, 10 - R, 0, 4.05, 0.2},
      {"deleted end", 10, 0, true, false, 0, R, 0, 10, 0, 4.05, 0.2},
      {"both deleted", 10, 0, false, false, 0, 0, 0, 10, 0, 4.05, 0.2},
  };
  for (const auto& c : cases) {
    // The length is worked out here and passed in, so lineLabel uses the caller's L rather than
    // measuring the line itself.
    double L = std::sqrt(c.xe * c.xe + c.ye * c.ye);
    LineLabel r = lineLabel(0, 0, c.xe, c.ye, c.startLive, c.endLive, L, w, z);
    EXPECT_NEAR(r.angle, c.angle, 1e-9) << c.what;
    EXPECT_NEAR(r.x1, c.x1, 1e-9) << c.what;
    EXPECT_NEAR(r.y1, c.y1, 1e-9) << c.what;
    EXPECT_NEAR(r.x2, c.x2, 1e-9) << c.what;
    EXPECT_NEAR(r.y2, c.y2, 1e-9) << c.what;
    EXPECT_NEAR(r.tx, c.tx, 1e-9) << c.what;
    EXPECT_NEAR(r.ty, c.ty, 1e-9) << c.what;
  }
}

// These are the editor's colour numbers. Any value that is not one of the six, negatives included,
// maps to the black lines' layer.
TEST(Layers, OneLayerPerEditorColour) {
  struct Case {
    double colour;
    std::string_view layer;
  } cases[] = {
      {0, "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ"},       {192, "ΓΡΑΜΜΕΣ ΚΟΚΚΙΝΕΣ"},   {12583104, "ΓΡΑΜΜΕΣ MARGENTA"},
      {32768, "ΓΡΑΜΜΕΣ ΠΡΑΣΙΝΕΣ"}, {12582912, "ΓΡΑΜΜΕΣ ΜΠΛΕ"},    {12632256, "ΓΡΑΜΜΕΣ ΓΚΡΙ"},
      // Outside the six: drawn on the black lines' layer, as the editor draws an empty colour.
      {65535, "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ"},   {4194368, "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ"}, {-1, "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ"},
  };
  for (const auto& c : cases) EXPECT_EQ(colourLayer(c.colour), c.layer) << c.colour;
  // "MARGENTA" is written in Latin letters.
  EXPECT_EQ(colourLayer(12583104).substr(colourLayer(12583104).size() - 8), "MARGENTA");
}

// Going by the rows, the result is floor((ymax − ymin − 0.2 H + q) / 1.7 H), capped at the live
// count. When that floor is 0, all live rows run down one column. A reversed range with no live
// points still gives 1.
TEST(CoordinateList, RowsPerColumn) {
  struct Case {
    double S, ymin, ymax;
    int live, rows;
  } cases[] = {
      {200, 0, 100, 1000, 154},  // (100 - 0.08 + 5) / 0.68 = 154.29
      {200, 0, 10, 100, 21},     // (10 - 0.08 + 5) / 0.68 = 21.94
      {200, 0, 10, 5, 5},        // all rows fit in the first column
      {5, 0, 0.1, 7, 1},         // (0.1 - 0.0215 + 0.125) / 0.18275 = 1.11
      {5, 0, 0, 7, 7},           // not one row fits: one column running down
      {200, 9000000, -9000000, 0, 1},
  };
  // Each case builds its own Sizes, so H and q follow that case's scale.
  for (const auto& c : cases)
    EXPECT_EQ(listRows(c.ymin, c.ymax, c.live, Sizes::forScale(c.S)), c.rows)
        << c.S << " " << c.ymax - c.ymin << " " << c.live;
}

}  // namespace
}  // namespace zenko::dxf
