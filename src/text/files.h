#pragma once
// Whole-file reads and atomic rewrites: the new file is written beside the old one,
// flushed to disk and renamed over it, so a crash or a full disk leaves the old file whole.

#include <cstdint>
#include <functional>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace zenko::text {

bool fileExists(const std::string& path);

// nullopt-like: an error when the file cannot be opened or read.
Result<std::string> readFileBytes(const std::string& path);
// The same, for a file of at most maxBytes: a bigger one is refused before it is read, and
// `tooLarge` says that was the reason.
Result<std::string> readFileBytes(const std::string& path, size_t maxBytes, bool& tooLarge);

// Writes bytes to path atomically. On failure the old file (if any) is unchanged.
Status writeFileAtomic(const std::string& path, std::string_view bytes);
// The same for a file made of consecutive pieces, so a caller need not join them first.
Status writeFileAtomic(const std::string& path, std::initializer_list<std::string_view> pieces);

// A file written piece by piece as its bytes are made, so a large one need not be held whole in
// memory, and put in place only by commit(). Until then, and after any failure, the old file
// (if any) is unchanged; an uncommitted temporary is removed with the object.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once a write has failed; later writes do nothing and commit() fails.
  bool write(std::string_view bytes);
  // Flushed to disk unless `flush` is false, given the old file's permissions, renamed over it.
  Status commit(bool flush = true);

 private:
  std::string path_, tmp_;
  int fd_ = -1;
  bool ok_ = false;
};

// Atomic as well, but not flushed to disk: for a working file that is rebuilt from the job file
// whenever it is needed, so a page change does not wait for the disk.
Status replaceWorkingFile(const std::string& path, std::string_view bytes);

// Byte-for-byte copy onto a path that must not exist yet; atomic like writeFileAtomic.
Status copyFileAtomic(const std::string& from, const std::string& to);

Status removeFile(const std::string& path);

// How many times this process has replaced, copied onto or removed the file at `path` (as
// spelled): a reader that keeps a file's contents in memory knows they may be stale.
std::uint64_t changesOf(const std::string& path);

// What tells one state of a file from another: this process's own changes to it, and the
// file's identity, size and times for anyone else's. Taken before a file is read, a reader that
// keeps its contents knows them current while the state stays equal. None: no such file.
struct FileState {
  std::uint64_t changes = 0;
  std::uint64_t dev = 0, ino = 0;
  std::int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
  bool operator==(const FileState&) const = default;
};
std::optional<FileState> fileState(const std::string& path);

// Splits on LF, dropping a CR before it; a last line without a line end counts.
std::vector<std::string_view> splitLines(std::string_view bytes);

// Joins lines, each followed by CR LF.
std::string joinCrLf(const std::vector<std::string>& lines);

// Tests set this to make the next atomic writes fail after the temporary file is written
// (before the rename), as a full disk would, and removals of the path fail.
extern std::function<bool(const std::string& path)> gFailWriteForTesting;

}  // namespace zenko::text
