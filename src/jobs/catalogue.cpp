#include "jobs/catalogue.h"

#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/codec.h"
#include "text/files.h"

namespace zenko::jobs {
namespace {

const char* kMissing = "ΔΕΝ ΒΡΕΘΗΚΕ Ο ΚΑΤΑΛΟΓΟΣ ΤΩΝ ΕΡΓΑΣΙΩΝ (ZENKO/QKJUST/LISTFILES)";

std::string msgCatalogueFull() {
  return "Ο ΚΑΤΑΛΟΓΟΣ ΤΩΝ ΕΡΓΑΣΙΩΝ ΕΧΕΙ ΗΔΗ " + std::to_string(kMaxListed) +
         " ΕΡΓΑΣΙΕΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
}

std::string msgOverCapacity() {
  return "Ο ΚΑΤΑΛΟΓΟΣ ΤΩΝ ΕΡΓΑΣΙΩΝ ΕΧΕΙ ΠΕΡΙΣΣΟΤΕΡΕΣ ΑΠΟ " + std::to_string(kMaxListed) +
         " ΕΡΓΑΣΙΕΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
}

Result<std::vector<std::string>> readAllLines(const std::string& root) {
  auto bytes = text::readFileBytes(cataloguePath(root));
  if (!bytes) return Error{kMissing};
  auto utf8 = text::decodeCp1253(*bytes);
  if (!utf8)
    return Error{"Ο ΚΑΤΑΛΟΓΟΣ ΤΩΝ ΕΡΓΑΣΙΩΝ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΕΚΤΟΣ ΤΟΥ ΕΛΛΗΝΙΚΟΥ ΚΩΔΙΚΑ"};
  std::vector<std::string> lines;
  for (auto l : text::splitLines(*utf8)) lines.emplace_back(l);
  return lines;
}

Status writeLines(const std::string& root, const std::vector<std::string>& lines) {
  std::string utf8 = text::joinCrLf(lines);
  auto enc = text::encodeCp1253(utf8);
  if (!enc) return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΕΠΙΤΡΕΠΟΝΤΑΙ"};
  return text::writeFileAtomic(cataloguePath(root), *enc);
}

}  // namespace

Result<std::vector<std::string>> readCatalogueNames(const std::string& root) {
  auto lines = readAllLines(root);
  if (!lines) return lines.error();
  std::vector<std::string> names;
  for (auto& l : *lines) {
    if (l == "EOF") break;
    if (static_cast<int>(names.size()) == kMaxListed) return Error{msgOverCapacity()};
    names.push_back(std::move(l));
  }
  return names;
}

std::string listRow(const std::string& name, const std::string& description,
                    const std::string& owners) {
  auto pad = [](const std::string& s, size_t width) {
    size_t n = text::codePointCount(s);
    return s + std::string(n < width ? width - n : 0, ' ');
  };
  return pad(name, 25) + pad(description, 85) + owners;
}

Result<std::vector<std::string>> listJobs(const std::string& root) {
  auto names = readCatalogueNames(root);
  if (!names) return names.error();
  std::vector<std::string> rows;
  rows.reserve(names->size());
  for (const auto& name : *names) {
    // A name that is not a job name was not written by the program; it cannot be a file.
    if (!checkJobName(name)) continue;
    JobRef job{root, name};
    auto site = READSITE(job);
    if (!site) {
      rows.push_back(listRow(name, text::fileExists(job.path()) ? kMarkDamaged : kMarkMissing, ""));
      continue;
    }
    rows.push_back(listRow(name, site->description, site->owners));
  }
  return rows;
}

std::string selectRow(const std::string& row) {
  std::string name = text::utf8Prefix(row, 20);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

Status addToCatalogueNew(const std::string& root, const std::string& name,
                         const std::vector<std::string>& names) {
  // One name more than the listing reads would hide every job from the job manager.
  if (static_cast<int>(names.size()) >= kMaxListed) return Error{msgCatalogueFull()};
  std::vector<std::string> lines;
  lines.reserve(names.size() + 2);
  lines.push_back(name);
  lines.insert(lines.end(), names.begin(), names.end());
  lines.push_back("EOF");
  return writeLines(root, lines);
}

Status addToCatalogueCopy(const std::string& root, const std::string& name) {
  auto lines = readAllLines(root);
  if (!lines) return lines.error();
  if (static_cast<int>(lines->size()) > kMaxCopyLines) return Error{msgOverCapacity()};
  // The last line read is the closing "EOF"; a catalogue without one keeps all its names.
  if (!lines->empty() && lines->back() == "EOF") lines->pop_back();
  if (static_cast<int>(lines->size()) >= kMaxListed) return Error{msgCatalogueFull()};
  lines->insert(lines->begin(), name);
  lines->push_back("EOF");
  return writeLines(root, *lines);
}

Status removeFromCatalogue(const std::string& root, const std::string& name) {
  auto lines = readAllLines(root);
  if (!lines) return lines.error();
  if (static_cast<int>(lines->size()) > kMaxDeleteLines) return Error{msgOverCapacity()};
  std::vector<std::string> kept;
  for (auto& l : *lines)
    if (l != name) kept.push_back(std::move(l));
  return writeLines(root, kept);
}

Result<bool> isCatalogued(const std::string& root, const std::string& name) {
  auto lines = readAllLines(root);
  if (!lines) return lines.error();
  for (const auto& l : *lines)
    if (l == name) return true;
  return false;
}

}  // namespace zenko::jobs
