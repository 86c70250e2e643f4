#pragma once
// Coordinates from a text file an instrument exported, in the text folder: stations first, then
// the other points, stored as the job's work points; the job then counts as typed in.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "jobs/folders.h"
#include "text/result.h"

namespace zenko::jobs {

inline constexpr const char* kMsgTxtNotFound = "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ";
inline constexpr const char* kMsgDegreesNeedSystem =
    "ΤΟ ΑΡΧΕΙΟ ΔΙΝΕΙ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΚΑΙ ΜΗΚΟΣ ΣΕ ΜΟΙΡΕΣ: ΔΩΣΤΕ ΤΟ ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΤΟΥΣ "
    "(Π.Χ. EPSG:4326) ΓΙΑ ΝΑ ΓΙΝΟΥΝ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΕΓΣΑ87. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";

struct ImportResult {
  int count = 0;
  std::vector<int> skipped;  // lines (1-based) whose coordinates are not numbers
  std::vector<int> stopped;  // lines with too few fields, each of which ended its pass
};

// The path the typed name stands for: a plain name inside the text folder, ".TXT" appended
// when it ends in neither ".TXT" nor ".txt"; the other case of the extension is tried when
// the name as typed is not there. A name that could reach outside the folder is refused.
Result<std::string> importFilePath(const std::string& root, const std::string& typed);

// Coordinates of another system turned into the job's (X, Y, Z); an error says why not.
using CoordTransform = std::function<Result<std::array<double, 3>>(double, double, double)>;

// What a header line of the list says its columns hold.
enum class HeightKind { Unnamed, Ellipsoidal, Orthometric };
struct ListColumns {
  bool geographic = false;  // latitude and longitude named: the transformation gets them so
  HeightKind height = HeightKind::Unnamed;
};

// The transformation for the file, chosen once its header is read; none: the file's numbers
// are the job's own.
using TransformFor = std::function<Result<CoordTransform>(const ListColumns&)>;

// Reads the file and stores its points in the job's sections 2 to 4 in one rewrite; a failure
// changes nothing. With `transformFor`, the file's coordinates are of another system; a header
// naming latitude and longitude without it is refused.
Result<ImportResult> importTxt(const JobRef& job, const std::string& typed,
                               const TransformFor& transformFor = {});

// The message shown after an import: the count, then what was left out and why.
std::string importMessage(const ImportResult& r);

}  // namespace zenko::jobs
