#pragma once
// Texts the job screens share.

namespace zenko::jobs {

inline constexpr const char* kProductLine = "ΠΡΟΓΡΑΜΜΑ ΤΟΠΟΓΡΑΦΙΑΣ";
inline constexpr const char* kVersionLine = "ΕΚΔΟΣΗ 4.0";
inline constexpr const char* kMakerLine = "ΓΡΑΦΕΙΟ ΤΟΠΟΓΡΑΦΙΚΩΝ ΕΦΑΡΜΟΓΩΝ ZENKO";
inline constexpr const char* kReturnToArchive = "ARXEIO";

}  // namespace zenko::jobs
