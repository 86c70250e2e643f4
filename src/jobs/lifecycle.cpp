#include "jobs/lifecycle.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/job_file.h"
#include "jobs/job_lock.h"
#include "jobs/sections.h"
#include "text/files.h"

namespace zenko::jobs {

namespace {

// What an import keeps beside the job file: the names of its points, the lines it brought.
constexpr const char* kSideFiles[] = {".PTS", ".LNS"};

// A side file's path, unless that name is itself a job of the catalogue, which is never
// touched as another job's side file.
std::optional<std::string> sideFile(const JobRef& job, const char* ending) {
  auto catalogued = isCatalogued(job.root, job.name + ending);
  if (!catalogued || *catalogued) return std::nullopt;
  return job.path() + ending;
}

}  // namespace

std::string msgCopyExists(const std::string& target) {
  return "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  Η ΕΡΓΑΣΙΑ " + target + " ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ";
}

Result<OpenedJob> openOrCreateJob(const std::string& root, const std::string& name) {
  auto st = checkJobName(name);
  if (!st) return st.error();
  CatalogueLock lock(root);
  auto names = readCatalogueNames(root);
  if (!names) return names.error();
  JobRef job{root, name};
  bool catalogued = std::find(names->begin(), names->end(), name) != names->end();
  bool exists = text::fileExists(job.path());
  if (catalogued && exists) {
    // A damaged file is said so here, and never replaced by a new one.
    auto img = JobFileImage::load(job);
    if (!img) return img.error();
    return OpenedJob{false};
  }
  if (exists) {
    // Not catalogued but on disk: keep it, provided it is a job file at all.
    auto img = JobFileImage::load(job);
    if (!img) return img.error();
    st = addToCatalogueNew(root, name, *names);
    if (!st) return st.error();
    return OpenedJob{false};
  }
  // A new name that looks like a job of the catalogue is most likely that job mistyped; two
  // such jobs could never be told apart in the list.
  if (!catalogued)
    if (auto twin = catalogueLookAlike(root, name))
      return Error{"ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΝΕΑ ΕΡΓΑΣΙΑ " + name + ".  " + msgLookAlike(name, *twin)};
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
  CatalogueLock lock(root);
  if (text::fileExists(to.path())) return Error{msgCopyExists(target)};
  if (!text::fileExists(from.path()))
    return Error{withLookAlike(
        root, source,
        "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + source)};
  st = text::copyFileAtomic(from.path(), to.path());
  if (!st) return st;
  // The copy takes the side files with it; a failure takes back all it made.
  std::vector<std::string> made{to.path()};
  auto undo = [&] {
    for (const auto& path : made) (void)text::removeFile(path);
  };
  for (const char* ending : kSideFiles) {
    auto src = sideFile(from, ending), dst = sideFile(to, ending);
    if (!src || !dst || !text::fileExists(*src)) continue;
    auto bytes = text::readFileBytes(*src);
    if (bytes) st = text::writeFileAtomic(*dst, *bytes);
    if (!bytes || !st) {
      undo();
      return bytes ? st : Status(bytes.error());
    }
    made.push_back(*dst);
  }
  st = addToCatalogueCopy(root, target);
  if (!st) undo();
  return st;
}

Status deleteJob(const std::string& root, const std::string& name) {
  auto st = checkJobName(name);
  if (!st) return st;
  JobRef job{root, name};
  CatalogueLock lock(root);
  auto catalogued = isCatalogued(root, name);
  if (!catalogued) return catalogued.error();
  if (!text::fileExists(job.path())) {
    // A catalogued job whose file went is listed with a mark: deleting it drops the line.
    if (*catalogued) return removeFromCatalogue(root, name);
    return Error{withLookAlike(
        root, name, "ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ.  ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + name)};
  }
  // A job another program has open is not taken from under it.
  LockAttempt held = lockJob(job);
  if (held.outcome != LockAttempt::Outcome::Taken)
    return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ.  " + held.message};
  // The catalogue first, then the file; if the file stays, the catalogue is put back as it
  // was. A failure at any one step leaves the job whole or gone, never hidden.
  auto old = text::readFileBytes(cataloguePath(root));
  if (!old) return old.error();
  st = removeFromCatalogue(root, name);
  if (!st) return st;
  st = text::removeFile(job.path());
  if (!st) {
    (void)text::writeFileAtomic(cataloguePath(root), *old);
    return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ ΤΟΥ ΑΡΧΕΙΟΥ ΤΗΣ ΕΡΓΑΣΙΑΣ " + name};
  }
  // Its side files go with it: a later job of the same name must not inherit them.
  for (const char* ending : kSideFiles)
    if (auto side = sideFile(job, ending); side && text::fileExists(*side))
      (void)text::removeFile(*side);
  return {};
}

}  // namespace zenko::jobs
