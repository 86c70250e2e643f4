#include "jobs/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "jobs/catalogue.h"
#include "jobs/job_lock.h"
#include "text/codec.h"
#include "text/embedded.h"
#include "text/files.h"

namespace zenko::jobs {

namespace {

// The machine's name as a file name takes it: letters, digits and hyphens, up to its first dot.
std::string machineTag() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return "PC";
  std::string tag;
  for (const char* p = host; *p && *p != '.' && tag.size() < 40; ++p)
    tag += std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' ? *p : '_';
  return tag.empty() ? "PC" : tag;
}

// Scratch files this program made, removed when it ends.
struct MadeScratch {
  std::vector<std::string> paths;
  pid_t owner = ::getpid();  // a child made by fork that ends leaves its parent's files alone
  ~MadeScratch() {
    if (::getpid() != owner) return;
    for (const auto& p : paths) ::unlink(p.c_str());
  }
};
MadeScratch& madeScratch() {
  static MadeScratch made;
  return made;
}

}  // namespace

std::string scratchOwner() {
  static const std::string machine = machineTag();
  return machine + "." + std::to_string(::getpid());
}

void claimScratch(const std::string& root) {
  const std::string mine = scratchPath(root);
  auto& made = madeScratch();
  if (std::find(made.paths.begin(), made.paths.end(), mine) != made.paths.end()) return;
  made.paths.push_back(mine);
  // Those of this machine's programs that ended without removing theirs (a crash, a kill).
  const std::string prefix = std::string(kScratchName) + "." + machineTag() + ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(justFolder(root), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string pid = name.substr(prefix.size());
    if (pid.empty() || pid.size() > 9 || !std::all_of(pid.begin(), pid.end(), ::isdigit)) continue;
    const long p = std::stol(pid);
    if (p != ::getpid() && !processAlive(p)) ::unlink(it->path().c_str());
  }
}

Result<std::string> rootFromWorkingDir(std::string_view cwd) {
  size_t chars = text::codePointCount(cwd);
  if (chars <= 11)
    return Error{"Ο ΦΑΚΕΛΟΣ ΕΡΓΑΣΙΑΣ ΤΟΥ ΠΡΟΓΡΑΜΜΑΤΟΣ ΕΙΝΑΙ ΛΑΘΟΣ: ΤΟ ΠΡΟΓΡΑΜΜΑ ΠΡΕΠΕΙ ΝΑ "
                 "ΞΕΚΙΝΑ ΑΠΟ ΤΟΝ ΦΑΚΕΛΟ ZENKO/START"};
  std::string root = text::utf8Prefix(cwd, chars - 11);
  if (root.empty() || root.back() != kSep)
    return Error{"Ο ΦΑΚΕΛΟΣ ΕΡΓΑΣΙΑΣ ΤΟΥ ΠΡΟΓΡΑΜΜΑΤΟΣ ΕΙΝΑΙ ΛΑΘΟΣ: ΤΟ ΠΡΟΓΡΑΜΜΑ ΠΡΕΠΕΙ ΝΑ "
                 "ΞΕΚΙΝΑ ΑΠΟ ΤΟΝ ΦΑΚΕΛΟ ZENKO/START"};
  return root;
}

Result<std::string> rootFromCurrentDir() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  if (ec) return Error{"ΔΕΝ ΒΡΕΘΗΚΕ Ο ΦΑΚΕΛΟΣ ΕΡΓΑΣΙΑΣ ΤΟΥ ΠΡΟΓΡΑΜΜΑΤΟΣ"};
  return rootFromWorkingDir(cwd.string());
}

std::string jobFolder(const std::string& root) { return root + "ZENKO/QKFILE/"; }
std::string justFolder(const std::string& root) { return root + "ZENKO/QKJUST/"; }
std::string txtFolder(const std::string& root) { return root + "ZENKO/QKTXT/"; }
std::string cataloguePath(const std::string& root) { return justFolder(root) + "LISTFILES"; }
std::string scratchPath(const std::string& root) {
  return justFolder(root) + kScratchName + "." + scratchOwner();
}
std::string templatePath(const std::string& root) { return justFolder(root) + "ABMHTRA.DXF"; }

namespace {

std::string upperAscii(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

Status checkJobName(std::string_view name) {
  if (name.empty()) return Error{"ΔΕΝ ΔΟΘΗΚΕ ΟΝΟΜΑ ΕΡΓΑΣΙΑΣ"};
  size_t i = 0;
  while (i < name.size()) {
    auto c = text::nextCodePoint(name, i);
    if (!c || !text::unicodeToCp1253(*c))
      return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΕΠΙΤΡΕΠΟΝΤΑΙ"};
    if (*c < 0x20 || *c == 0x7F || std::u32string_view(U"<>:\"/\\|?*").find(*c) != std::u32string_view::npos)
      return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΕΠΙΤΡΕΠΟΝΤΑΙ ( < > : \" / \\ | ? * )"};
  }
  if (text::codePointCount(name) > kMaxJobName)
    return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΝΑ ΤΟΥΣ 20 ΧΑΡΑΚΤΗΡΕΣ"};
  if (name.back() == ' ' || name.back() == '.')
    return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΤΕΛΕΙΩΝΕΙ ΣΕ ΚΕΝΟ Η ΤΕΛΕΙΑ"};
  std::string upper = upperAscii(name);
  // "EOF" ends the catalogue; a name ending in .DXF would be the drawing of another job, one
  // ending in .LOCK the lock file of another job.
  if (upper == "EOF" || endsWith(upper, ".DXF") || endsWith(upper, ".LOCK"))
    return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ"};
  // Device names are refused with or without an extension, as Windows treats them.
  std::string stem = upper.substr(0, upper.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  bool device = std::find(kDevices.begin(), kDevices.end(), stem) != kDevices.end();
  if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
      stem[3] >= '1' && stem[3] <= '9')
    device = true;
  if (device) return Error{"ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ"};
  return {};
}

Status initWorkspace(const std::string& root) {
  std::error_code ec;
  for (const auto& dir : {jobFolder(root), justFolder(root), txtFolder(root)}) {
    std::filesystem::create_directories(dir, ec);
    if (ec) return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΤΟΥ ΦΑΚΕΛΟΥ " + dir};
  }
  // Another program may be adding its first job: an empty catalogue is made only where none is.
  CatalogueLock lock(root);
  if (!text::fileExists(cataloguePath(root))) {
    auto st = text::writeFileAtomic(cataloguePath(root), "");
    if (!st) return st;
  }
  // The DXF template is delivered inside the program; an existing one is kept.
  if (auto tpl = embedded("ABMHTRA.DXF"); tpl && !text::fileExists(templatePath(root))) {
    auto st = text::writeFileAtomic(templatePath(root), *tpl);
    if (!st) return st;
  }
  return {};
}

}  // namespace zenko::jobs
