/*
 * Reads and rewrites the job catalogue. Each read decodes the file from code page 1253 into UTF-8
 * lines, and each write encodes the lines back and hands them to writeFileAtomic, so callers only
 * handle UTF-8 strings. Listing reads names up to "EOF", keeps valid job names and builds one
 * padded row per job from its site data, passing large lists to platform::inTwo. Create, copy and
 * delete rewrite the whole file, and CatalogueLock makes such rewrites take turns across processes
 * through flock. The look-alike helpers map Greek letters to Latin ones of the same shape to find
 * a catalogued name that a typed one resembles.
 */
#include "jobs/catalogue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "jobs/folders.h"
#include "jobs/sections.h"
#include "platform/in_two.h"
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

// Greek letters and the Latin letters of the same shape.
struct Twin {
  char32_t greek;
  char latin;
};
constexpr Twin kTwins[] = {{U'Α', 'A'}, {U'Β', 'B'}, {U'Ε', 'E'}, {U'Ζ', 'Z'}, {U'Η', 'H'},
                           {U'Ι', 'I'}, {U'Κ', 'K'}, {U'Μ', 'M'}, {U'Ν', 'N'}, {U'Ο', 'O'},
                           {U'Ρ', 'P'}, {U'Τ', 'T'}, {U'Υ', 'Y'}, {U'Χ', 'X'}, {U'α', 'a'},
                           {U'ν', 'v'}, {U'ο', 'o'}, {U'ρ', 'p'}, {U'υ', 'u'}, {U'χ', 'x'}};

// A linear search over the twenty pairs; a Latin letter, or a Greek one without a twin, gives
// nullopt.
std::optional<char> latinTwin(char32_t c) {
  for (const Twin& t : kTwins)
    if (t.greek == c) return t.latin;
  return std::nullopt;
}

// A byte that does not start a valid code point becomes U+FFFD and advances one byte, so the loop
// always moves on.
std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = text::nextCodePoint(s, i);
    out.push_back(c ? *c : U'\uFFFD');
    if (!c) ++i;
  }
  return out;
}

// A missing or unreadable file gives the missing-catalogue error, and undecodable bytes give their
// own error. Every line is kept, including "EOF" and anything after it.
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

// Lines are joined with CRLF. If any line cannot be encoded in code page 1253, the function
// returns before writing, so the file on disk stays as it was.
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
    // The check runs before each name is added, so exactly kMaxListed names pass and one more
    // before "EOF" refuses the whole read; lines after "EOF" are never counted.
    if (static_cast<int>(names.size()) == kMaxListed) return Error{msgOverCapacity()};
    names.push_back(std::move(l));
  }
  return names;
}

std::string listRow(const std::string& name, const std::string& description,
                    const std::string& owners) {
  // Padding counts code points, not bytes, because a Greek letter takes two UTF-8 bytes: a name of
  // two Greek letters (4 bytes) gets 23 blanks. Longer text is not cut.
  auto pad = [](const std::string& s, size_t width) {
    size_t n = text::codePointCount(s);
    return s + std::string(n < width ? width - n : 0, ' ');
  };
  return pad(name, 25) + pad(description, 85) + owners;
}

CatalogueLock::CatalogueLock(const std::string& root) {
  // O_CREAT makes the lock file on first use. flock with LOCK_EX blocks until any other holder
  // lets go, and a wait interrupted by a signal (EINTR) simply waits again.
  std::string path = cataloguePath(root) + ".LOCK";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);  // a folder whose files take no lock: go on as a single program would
    fd_ = -1;
    return;
  }
}

CatalogueLock::~CatalogueLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

namespace {

// The job manager's row of one name: its description and owners, or what is wrong with it.
std::string rowOf(const std::string& root, const std::string& name) {
  JobRef job{root, name};
  auto site = READSITE(job);
  // If the site data cannot be read, the mark depends on whether the job's file exists: damaged if
  // it does, missing if not, and the owners column is left empty.
  if (!site) return listRow(name, text::fileExists(job.path()) ? kMarkDamaged : kMarkMissing, "");
  return listRow(name, site->description, site->owners);
}

}  // namespace

Result<std::vector<std::string>> listJobs(const std::string& root) {
  auto names = readCatalogueNames(root);
  if (!names) return names.error();
  // A name that is not a job name was not written by the program; it cannot be a file.
  std::vector<const std::string*> listed;
  listed.reserve(names->size());
  // Pointers into names avoid copying; names outlives both the fill and the rows built from them.
  for (const auto& name : *names)
    if (checkJobName(name)) listed.push_back(&name);
  std::vector<std::string> rows(listed.size());
  auto fill = [&](size_t from, size_t to) {
    // fill writes only rows[from, to), each row at its own index, so rows keep catalogue order
    // however the range is split.
    for (size_t i = from; i < to; ++i) rows[i] = rowOf(root, *listed[i]);
  };
  // Each row is a file of its own to open and read: a large catalogue is read by two at once.
  constexpr size_t kOneReader = 1000;
  platform::inTwo(listed.size(), kOneReader, 1, fill);
  return rows;
}

std::string selectRow(const std::string& row) {
  // The row's first 20 code points, blanks dropped from the end: a row starting "ABC" followed by
  // padding gives "ABC".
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
  // This check counts the raw lines, "EOF" included. 10000 names plus "EOF" is 10001 lines and
  // passes; after "EOF" is dropped, the 10000 names are refused at the next check. With 9999
  // names, the result is 10000 names plus "EOF".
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
  // Every other line is kept, "EOF" and lines after it too. A name listed twice loses both lines,
  // and a name not listed leaves the file rewritten unchanged.
  if (static_cast<int>(lines->size()) > kMaxDeleteLines) return Error{msgOverCapacity()};
  std::vector<std::string> kept;
  for (auto& l : *lines)
    if (l != name) kept.push_back(std::move(l));
  return writeLines(root, kept);
}

Result<bool> isCatalogued(const std::string& root, const std::string& name) {
  auto lines = readAllLines(root);
  if (!lines) return lines.error();
  // Every line is compared, including lines after "EOF".
  for (const auto& l : *lines)
    if (l == name) return true;
  return false;
}

// Invalid bytes are copied one at a time, so any input gives a key. Greek "ΑΒ1" and Latin "AB1"
// both give "AB1".
std::string lookAlikeKey(std::string_view name) {
  std::string key;
  for (size_t i = 0; i < name.size();) {
    size_t start = i;
    auto c = text::nextCodePoint(name, i);
    if (!c) {
      key += name[i++];
      continue;
    }
    if (auto latin = latinTwin(*c))
      key += *latin;
    else
      key.append(name, start, i - start);
  }
  return key;
}

std::optional<std::string> catalogueLookAlike(const std::string& root, const std::string& typed) {
  // An unreadable catalogue gives no hint rather than an error.
  auto names = readCatalogueNames(root);
  if (!names) return std::nullopt;
  const std::string key = lookAlikeKey(typed);
  for (const auto& name : *names)
    if (name != typed && lookAlikeKey(name) == key && checkJobName(name) &&
        text::fileExists(JobRef{root, name}.path()))
      return name;
  return std::nullopt;
}

std::string msgLookAlike(const std::string& typed, const std::string& catalogued) {
  auto a = codePoints(typed), b = codePoints(catalogued);
  // Positions (from 1) where the typed name has the Greek letter, and where the Latin one.
  std::vector<size_t> greek, latin;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (a[k] != b[k]) (latinTwin(a[k]) ? greek : latin).push_back(k + 1);
  auto letters = [](const std::vector<size_t>& at, const char* one, const char* many) {
    std::string list;
    for (size_t k : at) list += (list.empty() ? "" : ", ") + std::to_string(k);
    return (at.size() == 1 ? "ΤΟ ΓΡΑΜΜΑ " : "ΤΑ ΓΡΑΜΜΑΤΑ ") + list + " ΕΙΝΑΙ " +
           (at.size() == 1 ? one : many);
  };
  std::string why;
  if (!greek.empty()) why = letters(greek, "ΕΛΛΗΝΙΚΟ ΑΝΤΙ ΛΑΤΙΝΙΚΟΥ", "ΕΛΛΗΝΙΚΑ ΑΝΤΙ ΛΑΤΙΝΙΚΩΝ");
  if (!latin.empty())
    why += (why.empty() ? "" : " ΚΑΙ ") +
           letters(latin, "ΛΑΤΙΝΙΚΟ ΑΝΤΙ ΕΛΛΗΝΙΚΟΥ", "ΛΑΤΙΝΙΚΑ ΑΝΤΙ ΕΛΛΗΝΙΚΩΝ");
  return "ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ " + catalogued + " ΠΟΥ ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ " + typed +
         " ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ " + typed + " " + why;
}

std::string withLookAlike(const std::string& root, const std::string& typed, std::string message) {
  // The hint follows after a full stop and two blanks; without a look-alike the message is
  // returned unchanged.
  if (auto twin = catalogueLookAlike(root, typed)) message += ".  " + msgLookAlike(typed, *twin);
  return message;
}

}  // namespace zenko::jobs
