#pragma once
// Two jobs of one coordinate system merged into a new one: the second job's points numbered on
// after the first's, the new job a job of coordinates typed in.

#include <string>

#include "jobs/drawing_tables.h"
#include "text/result.h"

namespace zenko::jobs {

inline constexpr int kMaxJoinLines = kMaxLines;

inline constexpr const char* kMsgJoined =
    "ΟΙ ΕΡΓΑΣΙΕΣ ΣΥΝΕΝΩΘΗΚΑΝ ΕΠΙΤΥΧΩΣ.  Η ΑΡΙΘΜΗΣΗ ΤΩΝ ΣΗΜΕΙΩΝ ΤΗΣ ΔΕΥΤΕΡΗΣ ΕΡΓΑΣΙΑΣ ΕΓΙΝΕ ΣΕ "
    "ΣΥΝΕΧΕΙΑ ΤΗΣ ΠΡΩΤΗΣ.   ΟΛΑ ΤΑ ΣΗΜΕΙΑ ΣΤΟ ΕΞΗΣ ΑΝΤΙΜΕΤΩΠΙΖΟΝΤΑΙ ΩΣ ΣΗΜΕΙΑ ΠΟΥ ΔΟΘΗΚΑΝ ΑΠΟ "
    "ΤΟ ΠΛΗΚΤΡΟΛΟΓΙΟ";

std::string msgJoinExists(const std::string& target);
std::string msgJoinSourceMissing(const std::string& source);

struct JoinResult {
  int points = 0;
  int lines = 0;
};

// Joins `first` and `second` into the new job `target` and puts it first in the catalogue.
// The new job file is written only after both sources have been read and the result found to
// fit; a failure leaves every file as it was.
Result<JoinResult> joinJobs(const std::string& root, const std::string& first,
                            const std::string& second, const std::string& target);

}  // namespace zenko::jobs
