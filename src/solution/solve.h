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

SolveResult solveProcedure(const jobs::JobRef& job);

}  // namespace zenko::solution
