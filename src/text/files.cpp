#include "text/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace zenko::text {

std::function<bool(const std::string& path)> gFailWriteForTesting;

namespace {

Error writeError(const std::string& path) {
  return Error{"ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ ΤΟΥ ΑΡΧΕΙΟΥ " + path};
}

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool fileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<std::string> readFileBytes(const std::string& path) {
  bool tooLarge = false;
  return readFileBytes(path, SIZE_MAX - 4096, tooLarge);
}

Result<std::string> readFileBytes(const std::string& path, size_t maxBytes, bool& tooLarge) {
  tooLarge = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{"ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ " + path};
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{"ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ " + path};
  }
  // One byte more than the size, so the end of the file is seen without growing the buffer
  // (growing would copy the whole file once more).
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    tooLarge = true;
    return Error{"ΤΟ ΑΡΧΕΙΟ " + path + " ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ"};
  }
  std::string out;
  out.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got > maxBytes) {  // it grew while being read
      ::close(fd);
      tooLarge = true;
      return Error{"ΤΟ ΑΡΧΕΙΟ " + path + " ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ"};
    }
    if (got == out.size()) out.resize(out.size() + 4096);
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return Error{"ΑΠΟΤΥΧΙΑ ΑΝΑΓΝΩΣΗΣ ΤΟΥ ΑΡΧΕΙΟΥ " + path};
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

namespace {

// The rename itself is durable only once the folder is flushed: without it a power cut after
// "stored" may bring the old file back, or lose a new job's file the catalogue already names.
// The new file is in place whatever this says, so a failure here is not the write's failure.
void syncFolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), tmp_(path_ + ".zk-XXXXXX") {
  // mkstemp picks a name no other file has, so the temporary never clobbers a job.
  fd_ = ::mkstemp(tmp_.data());
  ok_ = fd_ >= 0;
}

namespace {

std::mutex gChangesMutex;

// Made on first use: a file may be written while other files' statics are still being made.
std::unordered_map<std::string, std::uint64_t>& changes() {
  static std::unordered_map<std::string, std::uint64_t> counts;
  return counts;
}

// Counted before the change is tried: a failed attempt may still have touched the file.
void countChange(const std::string& path) {
  std::lock_guard lock(gChangesMutex);
  ++changes()[path];
}

}  // namespace

std::uint64_t changesOf(const std::string& path) {
  std::lock_guard lock(gChangesMutex);
  auto it = changes().find(path);
  return it == changes().end() ? 0 : it->second;
}

std::optional<FileState> fileState(const std::string& path) {
  FileState f;
  f.changes = changesOf(path);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  f.dev = static_cast<std::uint64_t>(st.st_dev);
  f.ino = static_cast<std::uint64_t>(st.st_ino);
  f.size = static_cast<std::int64_t>(st.st_size);
  f.mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  f.ctimeNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return f;
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(tmp_.c_str());
  }
}

bool AtomicFile::write(std::string_view bytes) {
  ok_ = ok_ && writeAll(fd_, bytes);
  return ok_;
}

Status AtomicFile::commit(bool flush) {
  if (fd_ < 0) return writeError(path_);
  countChange(path_);
  bool ok = ok_ && (!flush || ::fsync(fd_) == 0);
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok && gFailWriteForTesting && gFailWriteForTesting(path_)) ok = false;
  if (ok) {
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st{};
    mode_t mode = 0666 & ~[] {
      mode_t m = ::umask(0);
      ::umask(m);
      return m;
    }();
    if (::stat(path_.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::chmod(tmp_.c_str(), mode);
    ok = ::rename(tmp_.c_str(), path_.c_str()) == 0;
  }
  if (!ok) {
    ::unlink(tmp_.c_str());
    return writeError(path_);
  }
  if (flush) syncFolderOf(path_);
  return {};
}

Status writeFileAtomic(const std::string& path, std::string_view bytes) {
  return writeFileAtomic(path, {bytes});
}

namespace {

Status writeReplacing(const std::string& path, std::initializer_list<std::string_view> pieces,
                      bool flush) {
  AtomicFile file(path);
  for (auto piece : pieces) file.write(piece);
  return file.commit(flush);
}

}  // namespace

Status writeFileAtomic(const std::string& path, std::initializer_list<std::string_view> pieces) {
  return writeReplacing(path, pieces, true);
}

Status replaceWorkingFile(const std::string& path, std::string_view bytes) {
  return writeReplacing(path, {bytes}, false);
}

Status copyFileAtomic(const std::string& from, const std::string& to) {
  auto bytes = readFileBytes(from);
  if (!bytes) return bytes.error();
  return writeFileAtomic(to, *bytes);
}

Status removeFile(const std::string& path) {
  countChange(path);
  if ((gFailWriteForTesting && gFailWriteForTesting(path)) || ::unlink(path.c_str()) != 0) return Error{"ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ ΤΟΥ ΑΡΧΕΙΟΥ " + path};
  // A deleted job stays deleted after a power cut, as its catalogue line does.
  syncFolderOf(path);
  return {};
}

std::vector<std::string_view> splitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t nl = bytes.find('\n', start);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    size_t len = end - start;
    if (len > 0 && bytes[start + len - 1] == '\r') --len;
    lines.push_back(bytes.substr(start, len));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string joinCrLf(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const auto& l : lines) n += l.size() + 2;
  std::string out;
  out.reserve(n);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace zenko::text
