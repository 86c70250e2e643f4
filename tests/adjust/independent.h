#pragma once
// An independent weighted least-squares solution for the tests: Gauss-Newton on numeric
// derivatives of the test's own observation functions, written apart from the library.

#include <Eigen/Dense>
#include <functional>

namespace zenko::adjust::testing {

struct Independent {
  Eigen::VectorXd x;
  Eigen::VectorXd v;  // computed minus observed, observation units
  Eigen::VectorXd w;  // v over its standard deviation (a priori), 0 where nothing controls it
  double s0 = 0;
  int dof = 0;
  Eigen::MatrixXd Qxx;
  // Correlation of the residuals i and j: near 1 the two cannot be told apart.
  Eigen::MatrixXd Qvv;  // weighted, a priori sigma0 = 1
  double correlation(Eigen::Index i, Eigen::Index j) const {
    return Qvv(i, j) / std::sqrt(Qvv(i, i) * Qvv(j, j));
  }
};

// `misfit(x)` gives computed minus observed for every observation (angles already brought
// into the short way round); `sigma` their a priori standard deviations.
inline Independent solveIndependent(
    const std::function<Eigen::VectorXd(const Eigen::VectorXd&)>& misfit,
    const Eigen::VectorXd& sigma, Eigen::VectorXd x, double h) {
  const auto m = sigma.size(), u = x.size();
  auto weighted = [&](const Eigen::VectorXd& p) -> Eigen::VectorXd {
    return misfit(p).cwiseQuotient(sigma);
  };
  Eigen::MatrixXd J(m, u);
  auto jacobian = [&](const Eigen::VectorXd& p) {
    for (Eigen::Index c = 0; c < u; ++c) {
      Eigen::VectorXd a = p, b = p;
      a(c) += h;
      b(c) -= h;
      J.col(c) = (weighted(a) - weighted(b)) / (2 * h);
    }
  };
  for (int it = 0; it < 30; ++it) {
    jacobian(x);
    Eigen::VectorXd dx = (J.transpose() * J).ldlt().solve(-J.transpose() * weighted(x));
    x += dx;
    if (dx.cwiseAbs().maxCoeff() < 1e-11) break;
  }
  jacobian(x);
  Independent r;
  r.x = x;
  r.Qxx = (J.transpose() * J).inverse();
  r.Qvv = Eigen::MatrixXd::Identity(m, m) - J * r.Qxx * J.transpose();
  const Eigen::VectorXd rw = weighted(x);
  r.v = rw.cwiseProduct(sigma);
  r.dof = static_cast<int>(m - u);
  r.s0 = r.dof > 0 ? std::sqrt(rw.squaredNorm() / r.dof) : 0;
  r.w = Eigen::VectorXd::Zero(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    const double red = 1 - J.row(i) * r.Qxx * J.row(i).transpose();
    if (red > 1e-9) r.w(i) = rw(i) / std::sqrt(red);
  }
  return r;
}

}  // namespace zenko::adjust::testing
