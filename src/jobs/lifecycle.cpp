#include "jobs/lifecycle.h"

#include <algorithm>
#include <cstdio>

#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/job_file.h"
#include "jobs/sections.h"
#include "text/files.h"

namespace zenko::jobs {

std::string msgCopyExists(const std::string& target) {
  return "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  Η ΕΡΓΑΣΙΑ " + target + " ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ";
}

Result<OpenedJob> openOrCreateJob(const std::string& root, const std::string& name) {
  auto st = checkJobName(name);
  if (!st) return st.error();
  auto names = readCatalogueNames(root);
  if (!names) return names.error();
  JobRef job{root, name};
  bool catalogued = std::find(names->begin(), names->end(), name) != names->end();
  bool exists = text::fileExists(job.path());
  if (catalogued && exists) return OpenedJob{false};
  if (exists) {
    // Not catalogued but on disk: keep it, provided it is a job file at all.
    auto img = JobFileImage::load(job);
    if (!img) return img.error();
    st = addToCatalogueNew(root, name, *names);
    if (!st) return st.error();
    return OpenedJob{false};
  }
  st = NEWJOBFILE(job);
  if (!st) return st.error();
  st = addToCatalogueNew(root, name, *names);
  if (!st) {
    (void)text::removeFile(job.path());
    return st.error();
  }
  return OpenedJob{true};
}

Status copyJob(const std::string& root, const std::string& source, const std::string& target) {
  auto st = checkJobName(source);
  if (!st) return st;
  st = checkJobName(target);
  if (!st) return st;
  JobRef from{root, source}, to{root, target};
  if (text::fileExists(to.path())) return Error{msgCopyExists(target)};
  if (!text::fileExists(from.path()))
    return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " +
                 source};
  st = text::copyFileAtomic(from.path(), to.path());
  if (!st) return st;
  st = addToCatalogueCopy(root, target);
  if (!st) (void)text::removeFile(to.path());
  return st;
}

Status deleteJob(const std::string& root, const std::string& name) {
  auto st = checkJobName(name);
  if (!st) return st;
  JobRef job{root, name};
  if (!text::fileExists(job.path()))
    return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ.  ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + name};
  // Move the file aside first, so a catalogue that cannot be rewritten leaves both as they were.
  std::string aside = job.path() + "|deleted";  // no job name holds a |
  if (std::rename(job.path().c_str(), aside.c_str()) != 0)
    return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ ΤΟΥ ΑΡΧΕΙΟΥ ΤΗΣ ΕΡΓΑΣΙΑΣ " + name};
  st = removeFromCatalogue(root, name);
  if (!st) {
    std::rename(aside.c_str(), job.path().c_str());
    return st;
  }
  (void)text::removeFile(aside);
  return {};
}

}  // namespace zenko::jobs
