// The shared formulas against values worked out by hand.
#include "cogo/formulas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zenko::cogo {
namespace {

TEST(Formulas, ConstantsAreTheRoundedLiterals) {
  EXPECT_EQ(kPi, 3.141592654);
  EXPECT_EQ(kTwoPi, 6.283185308);
  EXPECT_EQ(kHalfPi, 1.570796327);
  EXPECT_EQ(kPolarPi, 3.14159);
}

TEST(Formulas, AngleAndDistanceTurnsClockwiseFromTheDirectionBackToA) {
  // From B = (10, 0) the direction to A = (0, 0) is -X; a quarter turn clockwise points to +Y.
  struct Case {
    XY A, B;
    double theta, s;
    XY want;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, 0, 4, {6, 0}},          // towards A
      {{0, 0}, {10, 0}, M_PI / 2, 4, {10, 4}},  // clockwise a quarter
      {{0, 0}, {10, 0}, M_PI, 4, {14, 0}},      // straight on
      {{0, 0}, {10, 0}, 3 * M_PI / 2, 4, {10, -4}},
      {{1, 1}, {1, 11}, M_PI / 2, 2, {-1, 11}},  // B north of A: back is -Y, clockwise is -X
      {{0, 0}, {10, 0}, 1, 0, {10, 0}},          // no length: B itself
  };
  for (const Case& c : cases) {
    auto p = angleDistance(c.A, c.B, c.theta, c.s);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, c.want.x, 1e-12);
    EXPECT_NEAR(p->y, c.want.y, 1e-12);
  }
  EXPECT_FALSE(angleDistance({3, 4}, {3, 4}, 1, 1));  // no base, no direction
}

TEST(Formulas, CosineRuleAngleAtB) {
  EXPECT_NEAR(cosineRuleAngle(10, 10, 10), M_PI / 3, 1e-15);              // equilateral
  EXPECT_EQ(cosineRuleAngle(3, 5, 4), kHalfPi);                           // right angle at B
  EXPECT_NEAR(cosineRuleAngle(4, 3, 5), std::acos(0.8), 1e-15);           // 3-4-5, c = 0.8
  EXPECT_NEAR(cosineRuleAngle(1, 1.9, 1), kPi - std::acos(0.805), 1e-9);  // obtuse, c < 0
  // Past a flat triangle c leaves [-1, 1]: it is held there, no root of a negative number.
  EXPECT_EQ(cosineRuleAngle(4, 1, 6), 0);     // c = 1.0625
  EXPECT_EQ(cosineRuleAngle(4, 11, 6), kPi);  // c = -1.4375
  EXPECT_EQ(cosineRuleAngle(4, 10, 6), kPi);  // flat: c = -1
  EXPECT_EQ(cosineRuleAngle(10, 10, 0), 0);   // no side at B: the point is B, any angle serves
}

TEST(Formulas, DirectionAnglesByQuadrant) {
  struct Case {
    double dx, dy, w, direction, bearing;
  };
  const Case cases[] = {
      {1, 0, 400, 0, 100},    {1, 1, 350, 50, 50},    {0, 1, 300, 100, 0},
      {-1, 1, 250, 150, 350}, {-1, 0, 200, 200, 300}, {-1, -1, 150, 250, 250},
      {0, -1, 100, 300, 200}, {1, -1, 50, 350, 150},
  };
  // Grads from arctan use the literal pi: 50 grads come out 50 * pi / 3.141592654.
  for (const Case& c : cases) {
    EXPECT_NEAR(*clockwiseFromX(c.dx, c.dy), c.w, 1e-8) << c.dx << "," << c.dy;
    EXPECT_NEAR(*directionAngle(c.dx, c.dy), c.direction, 1e-8) << c.dx << "," << c.dy;
    EXPECT_NEAR(*bearing(c.dx, c.dy), c.bearing, 1e-8) << c.dx << "," << c.dy;
  }
  // 30 degrees above +X: t = atan(1 / sqrt 3) * 200 / 3.141592654, to the last bit.
  const double t = std::atan(1 / std::sqrt(3.0)) * 200 / 3.141592654;
  EXPECT_EQ(*clockwiseFromX(std::sqrt(3.0), 1), 400 - t);
  EXPECT_FALSE(clockwiseFromX(0, 0));
  EXPECT_FALSE(bearing(0, 0));
  EXPECT_NEAR(gradsToRadians(100), 1.570796327, 1e-15);
}

TEST(Formulas, SlopeInterceptAndFoot) {
  auto l = slopeIntercept({0, 1}, {2, 5});
  EXPECT_EQ(l.m, 2);
  EXPECT_EQ(l.b, 1);
  struct Case {
    XY P, p3, p4, want;
  };
  const Case cases[] = {
      {{3, 4}, {0, 0}, {10, 0}, {3, 0}},       // horizontal
      {{1, 7}, {5, 0}, {5, 10}, {5, 7}},       // vertical
      {{3, 4}, {0, 0}, {10, 10}, {3.5, 3.5}},  // slanted
      {{2, 2}, {0, 0}, {10, 10}, {2, 2}},      // on the line
  };
  for (const Case& c : cases) {
    XY f = perpendicularFoot(c.P, c.p3, c.p4);
    EXPECT_NEAR(f.x, c.want.x, 1e-12);
    EXPECT_NEAR(f.y, c.want.y, 1e-12);
  }
}

}  // namespace
}  // namespace zenko::cogo
