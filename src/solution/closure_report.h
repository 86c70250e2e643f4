#pragma once
// What the closure error report shows: the four errors rounded, and whether to show it at all.

#include <string>

#include "solution/traverse.h"

namespace zenko::solution {

// FB to 0.0001 grad, FX, FY, FZ to 1 mm, halves upwards.
struct RoundedErrors {
  double FB = 0, FX = 0, FY = 0, FZ = 0;
};

RoundedErrors roundErrors(const ClosureErrors& e);

// Nothing to report when every rounded error is 0.
bool reportSkipped(const RoundedErrors& r);

// A rounded value as a plain decimal number with a period, without trailing zeros.
std::string formatRounded(double rounded, int decimals);

}  // namespace zenko::solution
