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

// What a surveyor checks first, beside the four errors: the total linear error
// fs = sqrt(FX^2 + FY^2) and the length L to 1 mm, as FX is shown, and the whole part of L / fs
// (from the unrounded values). "-" where there is nothing sound to show: fs without a linear
// closure, L without a solved traverse, the ratio when fs shows as 0.
struct LinearClosure {
  std::string FS, L, RATIO;
};

LinearClosure linearClosure(const ClosureErrors& e);

}  // namespace zenko::solution
