#pragma once
// The job catalogue LISTFILES: one job name a line, newest first, "EOF" last.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace zenko::jobs {

// One capacity for every catalogue operation: 10000 jobs. Copy, join and delete read the lines
// with the closing "EOF", so a catalogue any of them can rewrite is one all of them can.
inline constexpr int kMaxListed = 10000;                  // names read by the listing and by create
inline constexpr int kMaxCopyLines = kMaxListed + 1;     // lines read by copy and join
inline constexpr int kMaxDeleteLines = kMaxListed + 1;   // lines read by delete

// Held by every read-modify-write of the catalogue (create, copy, delete, join) for its whole
// length: an OS lock on LISTFILES.LOCK beside it, so programs sharing a root take turns and none
// overwrites the names another just added. It dies with its process, so a crash blocks nobody.
// Where the lock file cannot be made (a read-only folder) the operation goes on and its own
// write says what fails.
class CatalogueLock {
 public:
  explicit CatalogueLock(const std::string& root);
  ~CatalogueLock();
  CatalogueLock(const CatalogueLock&) = delete;
  CatalogueLock& operator=(const CatalogueLock&) = delete;

 private:
  int fd_ = -1;
};

// Names up to "EOF" (at most 500). A catalogue holding more names is refused.
Result<std::vector<std::string>> readCatalogueNames(const std::string& root);

// One row of the job manager's list: name padded to 25, description padded to 85, owners.
std::string listRow(const std::string& name, const std::string& description,
                    const std::string& owners);
// The rows of every catalogued job; a job whose file is missing or cannot be read is listed
// with a mark in its description column, so the user sees it and can delete it.
Result<std::vector<std::string>> listJobs(const std::string& root);
// The job name of a clicked row: its first 20 characters less trailing blanks.
std::string selectRow(const std::string& row);

// Create: the new name, then the names read (up to "EOF"), then "EOF". Refused when the
// catalogue already holds as many names as the listing reads.
Status addToCatalogueNew(const std::string& root, const std::string& name,
                         const std::vector<std::string>& names);
// Copy and join: the new name, then every line read but the closing "EOF", then "EOF".
// Refused, like create, when the catalogue already holds 500 jobs.
Status addToCatalogueCopy(const std::string& root, const std::string& name);
// Delete: every line equal to the name is dropped.
Status removeFromCatalogue(const std::string& root, const std::string& name);
// Whether the catalogue holds the name.
Result<bool> isCatalogued(const std::string& root, const std::string& name);

// Job names that differ only in Greek and Latin letters of one shape (Α and A, Τ and T, ο and
// o, ...) look the same in the list, so a typed name may miss a job the user sees.
// The name with every such Greek letter read as its Latin twin.
std::string lookAlikeKey(std::string_view name);
// A catalogued job, its file present, whose name looks like `typed` but is not it.
std::optional<std::string> catalogueLookAlike(const std::string& root, const std::string& typed);
// Says that `catalogued` looks like `typed`, naming both and the letters that differ.
std::string msgLookAlike(const std::string& typed, const std::string& catalogued);
// `message`, followed by that hint when the catalogue has such a job.
std::string withLookAlike(const std::string& root, const std::string& typed, std::string message);

inline constexpr const char* kMarkMissing = "*** ΛΕΙΠΕΙ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ ***";
inline constexpr const char* kMarkDamaged = "*** ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ ΔΕΝ ΔΙΑΒΑΖΕΤΑΙ ***";

}  // namespace zenko::jobs
