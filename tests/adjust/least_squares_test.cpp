// Chi-square quantiles and error ellipses against values worked out by hand or from tables.
#include "adjust/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zenko::adjust {
namespace {

TEST(ChiSquare, GammaOfOneIsTheExponentialLaw) {
  for (double x : {0.01, 0.5, 1.0, 3.0, 12.0})
    EXPECT_NEAR(regularizedGammaP(1, x), 1 - std::exp(-x), 1e-14) << x;
  EXPECT_EQ(regularizedGammaP(2.5, 0), 0);
}

TEST(ChiSquare, QuantilesAgreeWithTheTables) {
  struct Case {
    int k;
    double p, q, tol;
  };
  // Two degrees of freedom have the closed form -2 ln(1 - p); the others are table values
  // to the digits given.
  const Case cases[] = {
      {2, 0.025, -2 * std::log(0.975), 1e-12},
      {2, 0.975, -2 * std::log(0.025), 1e-12},
      {1, 0.025, 0.000982069, 1e-9},
      {1, 0.975, 5.023886, 1e-6},
      {3, 0.025, 0.2157953, 1e-7},
      {3, 0.975, 9.348404, 1e-6},
      {10, 0.025, 3.246973, 1e-6},
      {10, 0.975, 20.483177, 1e-6},
      {50, 0.975, 71.420195, 1e-5},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(chiSquareQuantile(c.p, c.k), c.q, c.tol) << c.k << " " << c.p;
  EXPECT_TRUE(std::isnan(chiSquareQuantile(0.5, 0)));
}

TEST(ErrorEllipse, AxesAndDirection) {
  // Along +X (100 grads), along +Y (0), and the 45-degree case of equal variances.
  auto e = errorEllipse(4, 1, 0);
  EXPECT_NEAR(e.A, 2, 1e-12);
  EXPECT_NEAR(e.B, 1, 1e-12);
  EXPECT_NEAR(e.azimuth, 100, 1e-7);
  EXPECT_NEAR(errorEllipse(1, 9, 0).azimuth, 0, 1e-9);
  e = errorEllipse(2, 2, 1);
  EXPECT_NEAR(e.A, std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(e.B, 1, 1e-12);
  EXPECT_NEAR(e.azimuth, 50, 1e-6);
  EXPECT_NEAR(errorEllipse(2, 2, -1).azimuth, 150, 1e-6);
}

TEST(Sigmas, DistanceIsMillimetresPlusPartsPerMillion) {
  Sigmas s;  // 10 cc, 3 mm + 2 ppm
  EXPECT_NEAR(s.distance(500), 0.004, 1e-15);
  EXPECT_NEAR(s.angle(), 10e-4 * 3.141592654 / 200, 1e-18);
  EXPECT_FALSE((Sigmas{0, 3, 2}).valid());
  EXPECT_FALSE((Sigmas{10, 0, 0}).valid());
}

}  // namespace
}  // namespace zenko::adjust
