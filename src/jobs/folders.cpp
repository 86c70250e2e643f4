#include "jobs/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <system_error>
#include <filesystem>

#include "text/codec.h"
#include "text/embedded.h"
#include "text/files.h"

namespace zenko::jobs {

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
std::string scratchPath(const std::string& root) { return justFolder(root) + "JUSTFILE"; }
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
  // "EOF" ends the catalogue; a name ending in .DXF would be the drawing of another job.
  if (upper == "EOF" || endsWith(upper, ".DXF"))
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
