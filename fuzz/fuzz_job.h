#pragma once
// The fuzzed bytes as the job file of a root folder made once per run (in memory where the
// machine offers a memory file system).

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "jobs/folders.h"
#include "text/files.h"

namespace zenko::fuzz {

inline const std::string& fuzzRoot() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string tmpl = base + "/zenko-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data())) abort();
    std::string r = tmpl + "/";
    if (!jobs::initWorkspace(r)) abort();
    static struct Remove {
      std::string dir;
      ~Remove() { std::filesystem::remove_all(dir); }
    } remove{tmpl};
    return r;
  }();
  return root;
}

inline jobs::JobRef writeFuzzedJob(const uint8_t* data, size_t size) {
  jobs::JobRef job{fuzzRoot(), "F"};
  if (!text::writeFileAtomic(job.path(), std::string_view(reinterpret_cast<const char*>(data), size)))
    abort();
  return job;
}

}  // namespace zenko::fuzz
