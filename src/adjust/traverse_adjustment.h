#pragma once
// Least-squares adjustment of a traverse: the angles and distances the traverse routine reads,
// the same fixed points and orientations as the kind's solution, Eigen for the equations.

#include <optional>
#include <vector>

#include "adjust/least_squares.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::adjust {

inline constexpr const char* kMsgNotTraverse =
    "Η ΕΡΓΑΣΙΑ ΔΕΝ ΕΧΕΙ ΟΔΕΥΣΗ ΜΕ ΜΕΤΡΗΣΕΙΣ ΓΩΝΙΩΝ ΚΑΙ ΑΠΟΣΤΑΣΕΩΝ";
inline constexpr const char* kMsgNoRedundancy =
    "Η ΟΔΕΥΣΗ ΔΕΝ ΕΧΕΙ ΠΛΕΟΝΑΖΟΥΣΕΣ ΜΕΤΡΗΣΕΙΣ: ΔΕΝ ΕΛΕΓΧΕΤΑΙ";

enum class TraverseObsKind { Angle, Distance };

struct TraverseObservation {
  TraverseObsKind kind = TraverseObsKind::Angle;
  // Angle: the station it is measured at, in the traverse routine's numbering (the closing
  // angle of a closed traverse at S + 1). Distance: the station the leg starts from.
  int station = 0;
  double observed = 0;      // grads or metres
  double sigma = 0;         // a priori, cc or mm
  double residual = 0;      // adjusted minus observed, cc or mm
  std::optional<double> w;  // standardized; none for an observation nothing else controls
  bool flagged = false;
};

struct AdjustedStation {
  int station = 0;
  double X = 0, Y = 0;
  // A posteriori, only with redundancy; a coordinate held by the datum has 0.
  std::optional<double> SX, SY;
  std::optional<Ellipse> ellipse;
};

struct TraverseAdjustment {
  int dof = 0;
  std::optional<double> sigma0;  // a posteriori
  // DOF s0^2 against the two-sided 95 % interval of chi-square(DOF), a priori sigma0 = 1.
  double chi2 = 0, chi2Low = 0, chi2High = 0;
  std::optional<bool> chi2Pass;
  std::vector<AdjustedStation> stations;          // the stations the adjustment moves, in order
  std::vector<TraverseObservation> observations;  // angles in station order, then distances
  int flagged = -1;                               // index into observations when the test fails
};

// From the general data and the traverse observations as the solve procedure reads them.
Result<TraverseAdjustment> adjustTraverse(const jobs::GeneralData& g,
                                          const std::vector<jobs::TraverseRecord>& records,
                                          const Sigmas& sigmas);
Result<TraverseAdjustment> adjustTraverse(const jobs::JobRef& job, const Sigmas& sigmas);

}  // namespace zenko::adjust
