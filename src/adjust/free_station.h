#pragma once
// Free station: the position and orientation of an instrument from readings (and distances)
// to known points; the closed form for three readings, least squares for more.

#include <optional>
#include <vector>

#include "adjust/least_squares.h"
#include "text/result.h"

namespace zenko::adjust {

inline constexpr const char* kMsgPointTwice = "ΤΟ ΙΔΙΟ ΓΝΩΣΤΟ ΣΗΜΕΙΟ ΔΟΘΗΚΕ ΔΥΟ ΦΟΡΕΣ";
inline constexpr const char* kMsgTooFewPoints =
    "ΧΡΕΙΑΖΟΝΤΑΙ ΤΟΥΛΑΧΙΣΤΟΝ 3 ΓΝΩΣΤΑ ΣΗΜΕΙΑ, Ή 2 ΜΕ ΤΙΣ ΑΠΟΣΤΑΣΕΙΣ ΤΟΥΣ";
inline constexpr const char* kMsgDangerCircle =
    "Η ΣΤΑΣΗ ΒΡΙΣΚΕΤΑΙ ΠΑΝΩ ΣΤΟΝ ΕΠΙΚΙΝΔΥΝΟ ΚΥΚΛΟ ΤΩΝ ΓΝΩΣΤΩΝ ΣΗΜΕΙΩΝ: ΔΕΝ ΟΡΙΖΕΤΑΙ";
inline constexpr const char* kMsgOneLine =
    "Η ΣΤΑΣΗ ΚΑΙ ΤΑ ΓΝΩΣΤΑ ΣΗΜΕΙΑ ΒΡΙΣΚΟΝΤΑΙ ΣΕ ΜΙΑ ΕΥΘΕΙΑ: ΔΕΝ ΟΡΙΖΕΤΑΙ Η ΣΤΑΣΗ";
inline constexpr const char* kMsgBadObservation = "ΛΑΘΟΣ ΜΕΤΡΗΣΕΙΣ ΠΡΟΣ ΤΑ ΓΝΩΣΤΑ ΣΗΜΕΙΑ";
inline constexpr const char* kMsgBadSigmas = "ΛΑΘΟΣ ΤΥΠΙΚΕΣ ΑΠΟΚΛΙΣΕΙΣ ΜΕΤΡΗΣΕΩΝ";

struct FreeStationObs {
  int point = 0;  // its number, to name it and to find it given twice
  double X = 0, Y = 0;
  std::optional<double> Z;
  double hz = 0;             // horizontal reading, grads
  std::optional<double> d;   // horizontal distance, metres
  std::optional<double> dh;  // the point's height above the station's ground, metres
};

struct FreeStationResidual {
  int point = 0;
  double hzCc = 0;            // adjusted minus observed reading
  std::optional<double> dMm;  // adjusted minus observed distance
  double qMm = 0;             // the reading's residual as a transverse offset at the point
};

struct FreeStation {
  double X = 0, Y = 0;
  double orientation = 0;  // azimuth of reading zero, grads [0, 400)
  std::optional<double> Z;
  int dof = 0;
  std::optional<double> sigma0;                // a posteriori, only with redundancy
  std::optional<double> SX, SY;                // a posteriori, only with redundancy
  std::vector<FreeStationResidual> residuals;  // in the order given
};

Result<FreeStation> freeStation(const std::vector<FreeStationObs>& obs, const Sigmas& sigmas);

}  // namespace zenko::adjust
