#pragma once
// Texts the job screens share.

#include "jobs/job_file.h"

namespace zenko::jobs {

inline constexpr const char* kProductLine = "ΠΡΟΓΡΑΜΜΑ ΤΟΠΟΓΡΑΦΙΑΣ";
inline constexpr const char* kVersionLine = "ΕΚΔΟΣΗ 4.0";
// The maker named on the screens is the one named in every job file.
inline constexpr const char* kMakerLine = kMakerText;
inline constexpr const char* kReturnToArchive = "ARXEIO";
// The busy flag of a screen while it loads, and once it is free.
inline constexpr const char* kBusy = "ACTIVATE";
inline constexpr const char* kFree = "ELEYUERO";

}  // namespace zenko::jobs
