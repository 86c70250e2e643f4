#pragma once
// Creating, opening, copying and deleting jobs, keeping the catalogue in step.

#include <string>

#include "text/result.h"

namespace zenko::jobs {

inline constexpr const char* kNoticeNew = "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΝΕΟ ΕΡΓΟ";
inline constexpr const char* kNoticeArchive = "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΕΡΓΟ AΡXEIOY";

struct OpenedJob {
  bool isNew = false;  // a job file was created
};

// Open the named job, or create it when it is new. A job file that exists but is not in the
// catalogue is never replaced: it is opened and put in the catalogue.
Result<OpenedJob> openOrCreateJob(const std::string& root, const std::string& name);

// Copy a job file byte for byte under a new name and put the name first in the catalogue.
Status copyJob(const std::string& root, const std::string& source, const std::string& target);
std::string msgCopyExists(const std::string& target);

// Delete a job file and every catalogue line of its name.
Status deleteJob(const std::string& root, const std::string& name);

}  // namespace zenko::jobs
