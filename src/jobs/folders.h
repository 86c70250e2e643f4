#pragma once
// The root folder, the fixed folders below it and the checks on job names.

#include <string>
#include <string_view>

#include "text/result.h"

namespace zenko::jobs {

inline constexpr char kSep = '/';
inline constexpr int kMaxJobName = 20;

// The working directory less its last 11 characters; refused when that leaves nothing
// or does not end in a path separator.
Result<std::string> rootFromWorkingDir(std::string_view cwd);
Result<std::string> rootFromCurrentDir();

std::string jobFolder(const std::string& root);   // <root>ZENKO/QKFILE/
std::string justFolder(const std::string& root);  // <root>ZENKO/QKJUST/
std::string txtFolder(const std::string& root);   // <root>ZENKO/QKTXT/
std::string cataloguePath(const std::string& root);
// The scratch file of the entry screens is this program's own (JUSTFILE.<machine>.<process>),
// so two programs on one root never page through each other's tables.
inline constexpr const char* kScratchName = "JUSTFILE";
std::string scratchPath(const std::string& root);
std::string scratchOwner();  // <machine>.<process>
// Before this program's first scratch write below the root: removed when the program ends, and
// those left by this machine's programs that are gone are removed now.
void claimScratch(const std::string& root);
std::string templatePath(const std::string& root);

// A job name must be a plain file name that a job file and the catalogue can hold.
Status checkJobName(std::string_view name);

struct JobRef {
  std::string root;
  std::string name;
  std::string path() const { return jobFolder(root) + name; }
};

// Creates the three folders (and the empty catalogue) where missing; keeps what exists.
Status initWorkspace(const std::string& root);

}  // namespace zenko::jobs
