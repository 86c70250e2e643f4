#pragma once
// The solve procedure: vertices, branch vertices and tacheometric points of a job, numbered
// in one sequence, replace the job's drawing.

#include <string>
#include <vector>

#include "jobs/folders.h"
#include "solution/traverse.h"

namespace zenko::solution {

inline constexpr const char* kMsgNoResults =
    "ΔΕΝ ΠΑΡΗΧΘΗΣΑΝ ΑΠΟΤΕΛΕΣΜΑΤΑ ΛΟΓΩ ΛΑΘΟΥΣ ΣΤΑ ΔΕΔΟΜΕΝΑ";

struct SolveResult {
  // Message boxes, in the order they are shown; any message means nothing was written.
  std::vector<std::string> messages;
  // The drawing tables were replaced; otherwise they are as they were.
  bool written = false;
  // For the closure report: all 0 unless a traverse routine finished.
  ClosureErrors errors;
  // Points written to the drawing.
  int N = 0;
};

// Plane coordinates put in place of the traverse routine's for one station, by the traverse
// routine's numbering (the least-squares adjustment's); its height stays the routine's.
struct StationXY {
  int station = 0;
  double X = 0, Y = 0;
};

// With `stations`, a job of traverse observations is solved with those stations moved there
// before anything is computed from them; any other job with them is refused unchanged.
SolveResult solveProcedure(const jobs::JobRef& job, const std::vector<StationXY>& stations = {});

}  // namespace zenko::solution
