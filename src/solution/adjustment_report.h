#pragma once
// What the least-squares report screen shows of an adjusted traverse: its figures as texts and
// the rows of its two lists, in fixed-width columns under their headers.

#include <string>
#include <vector>

#include "adjust/traverse_adjustment.h"

namespace zenko::solution {

// v rounded to d decimals, halves upwards, always with d decimals.
std::string fixedText(double v, int decimals);

struct AdjustmentTexts {
  std::string sigma0, dof, chi2Result, chi2Interval;
  std::vector<std::string> observations, stations;
};

inline constexpr const char* kChi2Pass = "ΕΠΙΤΥΧΙΑ";
inline constexpr const char* kChi2Fail = "ΑΠΟΤΥΧΙΑ";
// Marks the observation the test points at.
inline constexpr const char* kFlagMark = "<<<";

// Column headers over the rows.
std::string observationsHeader();
std::string stationsHeader();

// S: the number of stations, which names the closing leg S -> 1 and the closing angle at S + 1
// by the stations the surveyor knows. Needs redundancy (dof > 0).
AdjustmentTexts adjustmentTexts(const adjust::TraverseAdjustment& a, int S);

}  // namespace zenko::solution
