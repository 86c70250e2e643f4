// Polar point, typed coordinates, forward intersection and trilateration.
#include <cmath>

#include "cogo_fixture.h"

namespace zenko::cogo {
namespace {

using testing::Cogo;

const double kRoot3 = std::sqrt(3.0);

TEST_F(Cogo, PolarPoint) {
  // Pole (0, 0), orientation north: the point lies at s (sin a, cos a), a = angle * 3.14159 / 200.
  const double q = 100 * 3.14159 / 200, h = 200 * 3.14159 / 200, e = 50 * 3.14159 / 200;
  check("POLIKES",
        {
            {"quarter right",
             {{0, 0}, {0, 10}},
             {"1", "2", "100", "5"},
             {{5 * std::sin(q), 5 * std::cos(q)}}},
            {"angle 0 on the ray", {{0, 0}, {0, 10}}, {"1", "2", "0", "5"}, {{0, 5}}},
            {"angle 200 opposite",
             {{0, 0}, {0, 10}},
             {"1", "2", "200", "5"},
             {{5 * std::sin(h), 5 * std::cos(h)}}},
            {"distance 0 at the pole", {{0, 0}, {0, 10}}, {"1", "2", "50", "0"}, {{0, 0}}},
            {"pole east of orientation",
             {{10, 0}, {0, 0}},
             {"1", "2", "50", "2"},
             // From the pole the orientation is due west; 50 grads clockwise is north-west.
             {{10 - 2 * std::cos(e), 2 * std::sin(e)}}},
            {"same point", {{0, 0}, {0, 10}}, {"1", "1", "100", "5"}, {}},
            {"two at one place", {{0, 0}, {0, 0}}, {"1", "2", "100", "5"}, {}},
            {"no such point", {{0, 0}, {0, 10}}, {"1", "3", "100", "5"}, {}},
        });
}

TEST_F(Cogo, PolarDrawsItsArcAndTwoSegments) {
  open({{0, 0}, {0, 10}});
  runCommand("POLIKES", {"1", "2", "100", "4"});
  // A quarter of the chords of a circle of radius 4 (50), then new-pole and orientation-pole.
  EXPECT_EQ(yellowLines(), 13 + 2);
  EXPECT_EQ(ed().Text3.width, 800);
}

TEST_F(Cogo, PointFromCoordinates) {
  check("EJOUEN", {
                      {"decimal comma", {{0, 0}}, {"1234,5", "-20,25"}, {{1234.5, -20.25}}},
                      {"large coordinates",
                       {{0, 0}},
                       {"475123.456", "4201987.654"},
                       {{475123.456, 4201987.654}}},
                  });
  // Empty fields take the values of the previous OK (its point was undone by the check).
  runCommand("EJOUEN", {"", ""});
  auto p = points();
  ASSERT_EQ(p.N, 2);
  EXPECT_EQ(p[2].X.num(), 475123.456);
  EXPECT_EQ(p[2].Y.num(), 4201987.654);
  EXPECT_EQ(ed().Label5.width, 2000);
  EXPECT_EQ(ed().Text1.width, 1500);
}

TEST_F(Cogo, ForwardIntersection) {
  const double r = 3.141592654 / 200;
  check("EMPROSUOTOMIA",
        {
            {"50 and 350", {{0, 0}, {10, 0}}, {"1", "2", "50", "350"}, {{5, -5}}, 1e-8},
            // Right-handed angles on the left: 350 at K1 and 50 at K2 give the mirror point.
            {"350 and 50", {{0, 0}, {10, 0}}, {"1", "2", "350", "50"}, {{5, 5}}, 1e-8},
            // 30 at K1, 340 at K2 (interior 60): gamma 110 grads, s = 10 sin(30 r) / sin(110 r).
            {"uneven",
             {{0, 0}, {10, 0}},
             {"1", "2", "30", "340"},
             {{10 - 10 * std::sin(30 * r) / std::sin(110 * r) * std::cos(60 * r),
               -10 * std::sin(30 * r) / std::sin(110 * r) * std::sin(60 * r)}},
             1e-8},
            {"parallel rays", {{0, 0}, {10, 0}}, {"1", "2", "100", "100"}, {}},
            {"rays apart", {{0, 0}, {10, 0}}, {"1", "2", "150", "100"}, {}},
            {"same point", {{0, 0}, {10, 0}}, {"2", "2", "50", "350"}, {}},
            {"two at one place", {{3, 3}, {3, 3}}, {"1", "2", "50", "350"}, {}},
        });
}

TEST_F(Cogo, Trilateration) {
  check("TRIPLEYRISMOS",
        {
            {"equilateral, to the right",
             {{0, 0}, {10, 0}},
             {"1", "2", "10", "10"},
             {{5, -5 * kRoot3}},
             1e-8},
            {"3-4-5", {{100, 100}, {105, 100}}, {"1", "2", "4", "3"}, {{103.2, 97.6}}, 1e-8},
            {"flat: on the segment", {{0, 0}, {10, 0}}, {"1", "2", "4", "6"}, {{4, 0}}, 1e-8},
            {"flat: beyond K2", {{0, 0}, {10, 0}}, {"1", "2", "14", "4"}, {{14, 0}}, 1e-8},
            {"too short", {{0, 0}, {10, 0}}, {"1", "2", "3", "3"}, {}},
            {"negative", {{0, 0}, {10, 0}}, {"1", "2", "-10", "10"}, {}},
            {"same point", {{0, 0}, {10, 0}}, {"1", "1", "10", "10"}, {}},
            {"two at one place", {{0, 0}, {0, 0}}, {"1", "2", "10", "10"}, {}},
        });
}

TEST_F(Cogo, TrilaterationDrawsBothCirclesAndKeepsTheSecond) {
  open({{0, 0}, {10, 0}});
  zoomOut(1, 30);
  runCommand("TRIPLEYRISMOS", {"1", "2", "4", "9"});
  EXPECT_EQ(yellowLines(), 50 + 75);  // Int(sqrt(4) * 25), Int(sqrt(9) * 25)
  EXPECT_EQ(state().PRVTO, 2);
  EXPECT_EQ(state().DEYTERO, 9);
  EXPECT_EQ(points().N, 3);
  EXPECT_EQ(state().BUTTONCLICK, "TRIPLEYRISMOS");
  EXPECT_EQ(focus(), "Text1");
}

}  // namespace
}  // namespace zenko::cogo
