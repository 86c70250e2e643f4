#pragma once
// Parametric least squares by Gauss-Newton on Eigen, shared by the free station and the
// traverse adjustment, and the chi-square quantiles of the variance test.

#include <Eigen/Dense>
#include <functional>
#include <optional>

#include "text/result.h"

namespace zenko::adjust {

// A-priori standard deviations: the angle in cc, the distance a mm + b ppm added linearly.
struct Sigmas {
  double angleCc = 10;
  double distMm = 3;
  double ppm = 2;
  // Radians, with the program's pi.
  double angle() const;
  // Metres, for a distance d in metres.
  double distance(double d) const;
  // Each value positive and finite.
  bool valid() const;
};

// Observation values with their standard deviations; angles in radians, distances in metres.
struct Observations {
  Eigen::VectorXd value;
  Eigen::VectorXd sigma;
  std::vector<bool> angle;  // residual taken the short way round the circle
};

// Computed observations f(x) and their Jacobian at x.
using ModelFn =
    std::function<void(const Eigen::VectorXd& x, Eigen::VectorXd& f, Eigen::MatrixXd& J)>;

struct Adjusted {
  Eigen::VectorXd x;
  Eigen::VectorXd v;    // adjusted minus observed, units of the observations
  Eigen::VectorXd qvv;  // diagonal of the residuals' cofactor matrix, a-priori sigma0 = 1
  Eigen::MatrixXd Qxx;  // cofactor matrix of the unknowns
  double vtpv = 0;
  int dof = 0;
};

// No solution: the normal equations are singular (the geometry does not fix the unknowns) or
// the iteration did not settle.
enum class LsFailure { Singular, NoConvergence };

struct LsOutcome {
  std::optional<Adjusted> adjusted;
  LsFailure failure = LsFailure::Singular;
};

// Gauss-Newton from x0. `minCondition` is the smallest accepted ratio of the least to the
// largest singular value of the weighted design matrix with its columns scaled to unit length:
// below it the geometry fixes the unknowns too weakly for a meaningful answer.
LsOutcome gaussNewton(const ModelFn& model, const Observations& obs, Eigen::VectorXd x0,
                      double minCondition);

// Angle difference brought into (-pi, pi].
double wrapAngle(double a);

// Regularized lower incomplete gamma P(a, x), by Eigen.
double regularizedGammaP(double a, double x);
// The p-quantile of chi-square with k degrees of freedom.
double chiSquareQuantile(double p, int k);

// Error ellipse of a 2x2 covariance of X, Y: semi-axes and the azimuth of the major axis in
// grads, [0, 200).
struct Ellipse {
  double A = 0, B = 0, azimuth = 0;
};
Ellipse errorEllipse(double sxx, double syy, double sxy);

// Radians to grads and back, with the program's pi.
double toGrads(double rad);
double toRad(double grads);

}  // namespace zenko::adjust
