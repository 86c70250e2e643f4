#include "jobs/job_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <thread>

#include "text/codec.h"
#include "text/files.h"

namespace zenko::jobs {

class JobLock {
 public:
  JobLock(std::string key, std::string path, int fd)
      : key_(std::move(key)), path_(std::move(path)), fd_(fd) {}
  ~JobLock();
  JobLock(const JobLock&) = delete;
  JobLock& operator=(const JobLock&) = delete;

  const std::string& key() const { return key_; }

 private:
  std::string key_, path_;
  int fd_;
};

namespace {

constexpr const char* kRecordHead = "ZENKO LOCK";
constexpr size_t kMaxRecord = 4096;
// Another program's rewrite takes milliseconds; one that holds the job open does not let go.
constexpr auto kRewriteWait = std::chrono::seconds(3);
// A lock file is empty only between its making and its first lock, a moment; one that stays
// empty was left so.
constexpr int kEmptyChecks = 10;

// Never destroyed: a lock let go while the program ends still finds it.
std::map<std::string, std::weak_ptr<JobLock>>& registry() {
  static auto* r = new std::map<std::string, std::weak_ptr<JobLock>>;
  return *r;
}

// One key for one job, however its root is spelled.
std::string keyOf(const JobRef& job) {
  std::error_code ec;
  auto folder = std::filesystem::weakly_canonical(jobFolder(job.root), ec);
  if (ec) return lockPath(job);
  return (folder / (job.name + ".LOCK")).string();
}

JobLockHandle registered(const std::string& key) {
  auto& r = registry();
  auto it = r.find(key);
  if (it == r.end()) return nullptr;
  auto h = it->second.lock();
  if (!h) r.erase(it);
  return h;
}

bool sameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::string readAll(int fd) {
  std::string out(kMaxRecord, '\0');
  ssize_t n;
  do n = ::pread(fd, out.data(), out.size(), 0);
  while (n < 0 && errno == EINTR);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// A lock file is written by any program: only printable, valid text reaches a message.
std::string shown(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size() && out.size() < 80;) {
    size_t start = i;
    auto c = text::nextCodePoint(s, i);
    if (!c) {
      out += '?';
      ++i;
    } else if (*c < 0x20 || *c == 0x7F) {
      out += '?';
    } else {
      out.append(s, start, i - start);
    }
  }
  return out;
}

std::string describe(const LockHolder& h) {
  std::string s;
  if (!h.user.empty()) s += " ΑΠΟ ΤΟΝ ΧΡΗΣΤΗ " + h.user;
  if (!h.machine.empty()) s += " ΣΤΟΝ ΥΠΟΛΟΓΙΣΤΗ " + h.machine;
  if (h.pid > 0) s += " (ΔΙΕΡΓΑΣΙΑ " + std::to_string(h.pid) + ")";
  if (!h.time.empty()) s += " ΑΠΟ " + h.time;
  return s;
}

bool anythingKnown(const LockHolder& h) {
  return !h.user.empty() || !h.machine.empty() || h.pid > 0 || !h.time.empty();
}

std::string msgHeld(const JobRef& job, const LockHolder& h) {
  if (h.complete) return "Η ΕΡΓΑΣΙΑ " + job.name + " ΕΙΝΑΙ ΑΝΟΙΧΤΗ" + describe(h);
  std::string m = "Η ΕΡΓΑΣΙΑ " + job.name + " ΕΙΝΑΙ ΑΝΟΙΧΤΗ ΑΠΟ ΑΛΛΟ ΠΡΟΓΡΑΜΜΑ";
  if (anythingKnown(h)) m += " (ΤΟ ΑΡΧΕΙΟ ΚΛΕΙΔΩΜΑΤΟΣ ΓΡΑΦΕΙ:" + describe(h) + ")";
  return m;
}

std::string msgDamaged(const JobRef& job, const std::string& bytes, const LockHolder& h) {
  std::string m = "ΤΟ ΑΡΧΕΙΟ ΚΛΕΙΔΩΜΑΤΟΣ " + job.name + ".LOCK ΤΗΣ ΕΡΓΑΣΙΑΣ " + job.name +
                  (bytes.empty() ? " ΕΙΝΑΙ ΚΕΝΟ" : " ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ");
  if (anythingKnown(h))
    m += ". ΑΠΟ ΤΟΝ ΚΑΤΟΧΟ ΤΗΣ ΔΙΑΒΑΖΕΤΑΙ ΜΟΝΟ:" + describe(h);
  else
    m += ". ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ ΠΟΙΟ ΠΡΟΓΡΑΜΜΑ ΤΗΝ ΑΝΟΙΞΕ";
  return m;
}

std::string nowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

constexpr int kExists = -1, kCannot = -2;

void writeRecord(int fd) {
  std::string record = lockRecord(thisProcess());
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, record.data(), record.size(), 0);
}

// A new lock file, locked, its record in it, put in place only if there is none: made under
// another name and linked, so no program ever sees it empty. Where the folder makes no links,
// it is made in place.
int createLocked(const std::string& path) {
  const mode_t mode = 0666 & ~[] {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  std::string tmp = path + ".zk-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    (void)::fchmod(fd, mode);  // other users on a shared folder read who holds the job
    writeRecord(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::link(tmp.c_str(), path.c_str()) == 0) {
      ::unlink(tmp.c_str());
      return fd;
    }
    const int e = errno;
    ::unlink(tmp.c_str());
    ::close(fd);
    if (e == EEXIST) return kExists;
  }
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errno == EEXIST ? kExists : kCannot;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);  // another program came between: it holds the file now
    return kExists;
  }
  writeRecord(fd);  // on a folder without OS locks the record alone says who holds the job
  return fd;
}

enum class Mode { Open, TakeOver };

LockAttempt attempt(const JobRef& job, Mode mode) {
  LockAttempt a;
  if (auto st = checkJobName(job.name); !st) {
    a.message = st.message();
    return a;
  }
  const std::string key = keyOf(job);
  if (auto h = registered(key)) {
    a.outcome = LockAttempt::Outcome::Taken;
    a.lock = std::move(h);
    return a;
  }
  const std::string path = lockPath(job);
  int emptySeen = 0;
  for (int tries = 0; tries < 100; ++tries) {
    int fd = createLocked(path);
    if (fd >= 0) {
      a.outcome = LockAttempt::Outcome::Taken;
      a.lock = std::make_shared<JobLock>(key, path, fd);
      registry()[key] = a.lock;
      return a;
    }
    if (fd == kCannot) {
      // No lock file can be made here (a folder that takes no writes): nothing can be stored
      // either, and each write says so; the job is opened as a single program would.
      a.outcome = LockAttempt::Outcome::Taken;
      a.lock = std::make_shared<JobLock>(key, path, -1);
      registry()[key] = a.lock;
      return a;
    }
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;                    // its holder just let go
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // another user's: it can still be read
      if (fd < 0) continue;
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    const bool busy = r != 0 && (errno == EWOULDBLOCK || errno == EAGAIN);
    const bool locked = r == 0;           // otherwise a folder whose files take no OS lock
    if (locked && !sameFile(fd, path)) {  // taken from a file its holder removed meanwhile
      ::close(fd);
      continue;
    }
    const std::string bytes = readAll(fd);
    const LockHolder holder = parseLockRecord(bytes);
    if (busy) {
      ::close(fd);
      a.message = msgHeld(job, holder);
      return a;
    }
    if (bytes.empty() && ++emptySeen < kEmptyChecks) {
      // A program that could not link may have just made the file and not yet locked it.
      ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    if (mode == Mode::Open) {
      const LockHolder me = thisProcess();
      std::optional<LockAttempt::Outcome> refuse;
      if (!holder.complete) {
        a.message = msgDamaged(job, bytes, holder);
        refuse = LockAttempt::Outcome::Doubtful;
      } else if (holder.machine != me.machine) {
        a.message = msgHeld(job, holder) +
                    ". ΑΠΟ ΑΥΤΟΝ ΤΟΝ ΥΠΟΛΟΓΙΣΤΗ ΔΕΝ ΦΑΙΝΕΤΑΙ ΑΝ ΤΗΝ ΕΧΕΙ ΑΚΟΜΗ ΑΝΟΙΧΤΗ";
        refuse = LockAttempt::Outcome::Doubtful;
      } else if (holder.pid != me.pid && processAlive(holder.pid)) {
        // Its process lives but does not hold the OS lock: a number used again, or a folder
        // whose locks do not work. Only the user can tell.
        a.message = msgHeld(job, holder);
        refuse = locked ? LockAttempt::Outcome::Doubtful : LockAttempt::Outcome::InUse;
      }
      // Otherwise its process is gone: the file is stale and taken over.
      if (refuse) {
        ::close(fd);
        a.outcome = *refuse;
        return a;
      }
    }
    writeRecord(fd);
    a.outcome = LockAttempt::Outcome::Taken;
    a.lock = std::make_shared<JobLock>(key, path, fd);
    registry()[key] = a.lock;
    return a;
  }
  a.message = msgHeld(job, LockHolder{});
  return a;
}

}  // namespace

JobLock::~JobLock() {
  if (fd_ >= 0) {
    // Removed while still held, and only if it is still the file this lock holds.
    if (sameFile(fd_, path_)) ::unlink(path_.c_str());
    ::close(fd_);
  }
  auto& r = registry();
  auto it = r.find(key_);
  if (it != r.end() && it->second.expired()) r.erase(it);
}

std::string lockPath(const JobRef& job) {
  return job.path() + ".LOCK";
}

std::string lockRecord(const LockHolder& h) {
  return std::string(kRecordHead) + "\r\nUSER=" + h.user + "\r\nMACHINE=" + h.machine +
         "\r\nPID=" + std::to_string(h.pid) + "\r\nTIME=" + h.time + "\r\n";
}

LockHolder parseLockRecord(const std::string& bytes) {
  LockHolder h;
  bool head = false;
  size_t start = 0;
  for (int line = 0; start < bytes.size(); ++line) {
    size_t nl = bytes.find('\n', start);
    std::string_view l(bytes.data() + start, (nl == std::string::npos ? bytes.size() : nl) - start);
    start = nl == std::string::npos ? bytes.size() : nl + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (line == 0 && l == kRecordHead) {
      head = true;
      continue;
    }
    auto eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view k = l.substr(0, eq), v = l.substr(eq + 1);
    if (k == "USER") h.user = shown(v);
    if (k == "MACHINE") h.machine = shown(v);
    if (k == "TIME") h.time = shown(v);
    if (k == "PID") {
      char* end = nullptr;
      std::string digits(v);
      long pid = std::strtol(digits.c_str(), &end, 10);
      if (!digits.empty() && *end == '\0' && pid > 0) h.pid = pid;
    }
  }
  h.complete = head && !h.machine.empty() && h.pid > 0;
  return h;
}

LockHolder thisProcess() {
  static const LockHolder me = [] {
    LockHolder h;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) h.user = pw->pw_name;
    if (h.user.empty())
      if (const char* u = std::getenv("USER")) h.user = u;
    if (h.user.empty()) h.user = std::to_string(::geteuid());
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) h.machine = host;
    if (h.machine.empty()) h.machine = "?";
    h.user = shown(h.user);
    h.machine = shown(h.machine);
    return h;
  }();
  LockHolder h = me;
  h.pid = static_cast<long>(::getpid());  // a child made by fork is another holder
  h.time = nowText();
  h.complete = true;
  return h;
}

bool processAlive(long pid) {
  if (pid <= 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // A process that ended but whose parent has not yet asked for its exit is gone all the same.
  auto read = text::readFileBytes("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat = read ? *read : std::string();
  auto paren = stat.rfind(')');
  if (paren != std::string::npos && paren + 2 < stat.size())
    return stat[paren + 2] != 'Z' && stat[paren + 2] != 'X';
  return true;
}

LockAttempt lockJob(const JobRef& job) {
  return attempt(job, Mode::Open);
}

LockAttempt takeOverJob(const JobRef& job) {
  return attempt(job, Mode::TakeOver);
}

Result<JobLockHandle> lockJobForChange(const JobRef& job) {
  LockAttempt a = lockJob(job);
  if (a.outcome != LockAttempt::Outcome::Taken) return Error{a.message + kNoChange};
  return a.lock;
}

Result<JobLockHandle> holdJobForRewrite(const JobRef& job) {
  const auto until = std::chrono::steady_clock::now() + kRewriteWait;
  for (;;) {
    LockAttempt a = lockJob(job);
    if (a.outcome == LockAttempt::Outcome::Taken) return a.lock;
    if (a.outcome == LockAttempt::Outcome::Doubtful || std::chrono::steady_clock::now() >= until)
      return Error{a.message + kNoChange};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool holdsJob(const JobRef& job) {
  return registered(keyOf(job)) != nullptr;
}

}  // namespace zenko::jobs
