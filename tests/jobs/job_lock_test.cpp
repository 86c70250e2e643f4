// A job in use: its lock file and OS lock, held by this process or by another one (a child
// process here), left behind by a crash, damaged, or written on another machine.
#include "jobs/job_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/catalogue.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

namespace fs = std::filesystem;
using Outcome = LockAttempt::Outcome;
using zenko::testing::slurp;
using zenko::testing::spit;

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// Another program: a child process that takes the job's lock and keeps it until told to let
// go ('q') or killed.
class OtherProgram {
 public:
  explicit OtherProgram(const JobRef& job) {
    if (::pipe(ready_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready_[0]);
      ::close(go_[1]);
      LockAttempt a = lockJob(job);
      char c = a.outcome == Outcome::Taken ? 'T' : 'N';
      (void)!::write(ready_[1], &c, 1);
      if (::read(go_[0], &c, 1) == 1 && c == 'q') a.lock.reset();  // let go as a program does
      ::_exit(0);
    }
    ::close(ready_[1]);
    ::close(go_[0]);
    char c = 0;
    took = ::read(ready_[0], &c, 1) == 1 && c == 'T';
  }
  ~OtherProgram() {
    if (pid_ > 0) end();
    ::close(ready_[0]);
    ::close(go_[1]);
  }
  void end() {
    (void)!::write(go_[1], "q", 1);
    reap();
  }
  void kill9() {
    ::kill(pid_, SIGKILL);
    reap();
  }
  long pid() const { return pid_; }
  bool took = false;

 private:
  void reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// A process number that is certainly not in use: a child that has ended and been reaped.
long deadPid() {
  pid_t p = ::fork();
  if (p == 0) ::_exit(0);
  ::waitpid(p, nullptr, 0);
  return p;
}

class JobLockTest : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    ASSERT_OK(NEWJOBFILE(job()));
    writeCatalogue({"ΕΡΓΟ", "EOF"});
  }
  std::string lockFile() const { return lockPath(job()); }
};

TEST(LockRecord, WhatIsReadOfALockFile) {
  struct Case {
    std::string bytes;
    bool complete;
    std::string user, machine, time;
    long pid;
  };
  const Case cases[] = {
      {"ZENKO LOCK\r\nUSER=maria\r\nMACHINE=GRAFEIO-2\r\nPID=4242\r\nTIME=13/12/2026 09:15:00\r\n",
       true, "maria", "GRAFEIO-2", "13/12/2026 09:15:00", 4242},
      {"ZENKO LOCK\nMACHINE=pc\nPID=7\n", true, "", "pc", "", 7},  // LF alone, no user or time
      {"", false, "", "", "", 0},
      {"garbage\r\n\x01\x02", false, "", "", "", 0},
      {"ZENKO LOCK\r\nUSER=maria\r\n", false, "maria", "", "", 0},          // cut short
      {"ZENKO LOCK\r\nMACHINE=pc\r\nPID=12x\r\n", false, "", "pc", "", 0},  // not a number
      {"ZENKO LOCK\r\nMACHINE=pc\r\nPID=-5\r\n", false, "", "pc", "", 0},
      {"USER=maria\r\nMACHINE=pc\r\nPID=5\r\n", false, "maria", "pc", "", 5},  // no head line
      {"ZENKO LOCK\r\nUSER=a\x01"
       "b\r\nMACHINE=pc\r\nPID=5\r\n",
       true, "a?b", "pc", "", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    LockHolder h = parseLockRecord(c.bytes);
    EXPECT_EQ(h.complete, c.complete);
    EXPECT_EQ(h.user, c.user);
    EXPECT_EQ(h.machine, c.machine);
    EXPECT_EQ(h.time, c.time);
    EXPECT_EQ(h.pid, c.pid);
  }
  // What this program writes reads back whole.
  LockHolder me = thisProcess();
  LockHolder back = parseLockRecord(lockRecord(me));
  EXPECT_TRUE(back.complete);
  EXPECT_EQ(back.user, me.user);
  EXPECT_EQ(back.machine, me.machine);
  EXPECT_EQ(back.pid, static_cast<long>(::getpid()));
  EXPECT_EQ(back.time, me.time);
  EXPECT_EQ(me.time.size(), std::string("13/12/2026 09:15:00").size()) << me.time;
}

TEST_F(JobLockTest, OneLockAProcessNamesItsHolderAndGoesWithIt) {
  LockAttempt a = lockJob(job());
  ASSERT_EQ(a.outcome, Outcome::Taken) << a.message;
  LockHolder h = parseLockRecord(slurp(lockFile()));
  EXPECT_TRUE(h.complete);
  EXPECT_EQ(h.pid, static_cast<long>(::getpid()));
  EXPECT_EQ(h.machine, thisProcess().machine);
  EXPECT_EQ(h.user, thisProcess().user);
  // A second open in this process is the same lock, not a second one that would wait for it;
  // so is a root spelled another way.
  LockAttempt b = lockJob(JobRef{root_ + "ZENKO/../", "ΕΡΓΟ"});
  ASSERT_EQ(b.outcome, Outcome::Taken);
  EXPECT_EQ(b.lock, a.lock);
  EXPECT_TRUE(holdsJob(job()));
  // A rewrite in the holding process goes straight through.
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_OK(WRITESITE(job(), SiteData{"ΠΕΡΙΓΡΑΦΗ", "ΙΔΙΟΚΤΗΤΗΣ"}));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  EXPECT_EQ(READSITE(job())->description, "ΠΕΡΙΓΡΑΦΗ");
  a.lock.reset();
  EXPECT_TRUE(fs::exists(lockFile()));  // b still holds it
  b.lock.reset();
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_FALSE(holdsJob(job()));
  // A rewrite without an open job takes the lock for itself and lets it go.
  ASSERT_OK(WRITESITE(job(), SiteData{"ΑΛΛΗ", ""}));
  EXPECT_FALSE(fs::exists(lockFile()));
}

TEST_F(JobLockTest, ASecondProgramIsToldWhoHoldsTheJobAndChangesNothing) {
  ASSERT_OK(WRITESITE(job(), SiteData{"ΠΡΩΤΗ", ""}));
  OtherProgram other(job());
  ASSERT_TRUE(other.took);
  const auto before = snapshot();

  LockAttempt a = lockJob(job());
  EXPECT_EQ(a.outcome, Outcome::InUse);
  EXPECT_EQ(a.lock, nullptr);
  EXPECT_TRUE(contains(a.message, "Η ΕΡΓΑΣΙΑ ΕΡΓΟ ΕΙΝΑΙ ΑΝΟΙΧΤΗ ΑΠΟ ΤΟΝ ΧΡΗΣΤΗ " +
                                      thisProcess().user + " ΣΤΟΝ ΥΠΟΛΟΓΙΣΤΗ " +
                                      thisProcess().machine + " (ΔΙΕΡΓΑΣΙΑ " +
                                      std::to_string(other.pid()) + ") ΑΠΟ "))
      << a.message;
  // Even a confirmed take-over never takes a job from a live program.
  EXPECT_EQ(takeOverJob(job()).outcome, Outcome::InUse);

  auto change = lockJobForChange(job());
  ASSERT_FALSE(change.ok());
  EXPECT_EQ(change.message(), a.message + ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ");

  // A rewrite that slipped past the opening waits a little for the holder, then gives up.
  auto t0 = std::chrono::steady_clock::now();
  auto st = WRITESITE(job(), SiteData{"ΔΕΥΤΕΡΗ", ""});
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  ASSERT_FALSE(st.ok());
  EXPECT_TRUE(contains(st.message(), std::to_string(other.pid()))) << st.message();

  auto del = deleteJob(root_, "ΕΡΓΟ");
  ASSERT_FALSE(del.ok());
  EXPECT_TRUE(del.message().starts_with("ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ.  Η ΕΡΓΑΣΙΑ ΕΡΓΟ ΕΙΝΑΙ ΑΝΟΙΧΤΗ"))
      << del.message();
  EXPECT_EQ(snapshot(), before);

  // Once the other program leaves the job, its lock file goes and the job is free.
  other.end();
  EXPECT_FALSE(fs::exists(lockFile()));
  LockAttempt b = lockJob(job());
  EXPECT_EQ(b.outcome, Outcome::Taken) << b.message;
  b.lock.reset();
  ASSERT_OK(deleteJob(root_, "ΕΡΓΟ"));
  EXPECT_FALSE(fs::exists(jobPath()));
  EXPECT_FALSE(fs::exists(lockFile()));
}

TEST_F(JobLockTest, AHolderKilledOnThisMachineDoesNotBlock) {
  OtherProgram other(job());
  ASSERT_TRUE(other.took);
  const long killed = other.pid();
  other.kill9();
  // Its lock file stays, naming the dead process; the OS lock went with it.
  ASSERT_EQ(parseLockRecord(slurp(lockFile())).pid, killed);
  LockAttempt a = lockJob(job());
  ASSERT_EQ(a.outcome, Outcome::Taken) << a.message;
  EXPECT_EQ(parseLockRecord(slurp(lockFile())).pid, static_cast<long>(::getpid()));
  ASSERT_OK(WRITESITE(job(), SiteData{"ΜΕΤΑ", ""}));
  EXPECT_EQ(READSITE(job())->description, "ΜΕΤΑ");
}

TEST_F(JobLockTest, LockFilesLeftBehindAreTakenOverOrAskedAbout) {
  const std::string me = thisProcess().machine;
  auto record = [](const std::string& machine, long pid) {
    return "ZENKO LOCK\r\nUSER=maria\r\nMACHINE=" + machine + "\r\nPID=" + std::to_string(pid) +
           "\r\nTIME=13/12/2026 09:15:00\r\n";
  };
  struct Case {
    const char* what;
    std::string bytes;
    Outcome outcome;
    std::vector<std::string> said;  // parts of the message
  };
  const Case cases[] = {
      {"a process of this machine that is gone", record(me, deadPid()), Outcome::Taken, {}},
      {"empty",
       "",
       Outcome::Doubtful,
       {"ΤΟ ΑΡΧΕΙΟ ΚΛΕΙΔΩΜΑΤΟΣ ΕΡΓΟ.LOCK ΤΗΣ ΕΡΓΑΣΙΑΣ ΕΡΓΟ ΕΙΝΑΙ ΚΕΝΟ",
        "ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ ΠΟΙΟ ΠΡΟΓΡΑΜΜΑ ΤΗΝ ΑΝΟΙΞΕ"}},
      {"damaged",
       "\x7F\x45LF junk",
       Outcome::Doubtful,
       {"ΕΡΓΟ ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ", "ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ ΠΟΙΟ ΠΡΟΓΡΑΜΜΑ ΤΗΝ ΑΝΟΙΞΕ"}},
      {"cut short",
       "ZENKO LOCK\r\nUSER=maria\r\nMACHINE=GRAFEIO-2\r\n",
       Outcome::Doubtful,
       {"ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ. ΑΠΟ ΤΟΝ ΚΑΤΟΧΟ ΤΗΣ ΔΙΑΒΑΖΕΤΑΙ ΜΟΝΟ: ΑΠΟ ΤΟΝ ΧΡΗΣΤΗ maria ΣΤΟΝ "
        "ΥΠΟΛΟΓΙΣΤΗ GRAFEIO-2"}},
      {"another machine",
       record("GRAFEIO-2", 4242),
       Outcome::Doubtful,
       {"Η ΕΡΓΑΣΙΑ ΕΡΓΟ ΕΙΝΑΙ ΑΝΟΙΧΤΗ ΑΠΟ ΤΟΝ ΧΡΗΣΤΗ maria ΣΤΟΝ ΥΠΟΛΟΓΙΣΤΗ GRAFEIO-2 "
        "(ΔΙΕΡΓΑΣΙΑ 4242) ΑΠΟ 13/12/2026 09:15:00",
        "ΑΠΟ ΑΥΤΟΝ ΤΟΝ ΥΠΟΛΟΓΙΣΤΗ ΔΕΝ ΦΑΙΝΕΤΑΙ ΑΝ ΤΗΝ ΕΧΕΙ ΑΚΟΜΗ ΑΝΟΙΧΤΗ"}},
      // A live process that does not hold the OS lock: its number was used again.
      {"a live process of this machine without the OS lock",
       record(me, static_cast<long>(::getppid())),
       Outcome::Doubtful,
       {"(ΔΙΕΡΓΑΣΙΑ " + std::to_string(::getppid()) + ")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spit(lockFile(), c.bytes);
    LockAttempt a = lockJob(job());
    ASSERT_EQ(a.outcome, c.outcome) << a.message;
    for (const auto& part : c.said) EXPECT_TRUE(contains(a.message, part)) << a.message;
    if (c.outcome == Outcome::Taken) {
      EXPECT_EQ(parseLockRecord(slurp(lockFile())).pid, static_cast<long>(::getpid()));
      a.lock.reset();
      EXPECT_FALSE(fs::exists(lockFile()));
      continue;
    }
    // Never taken over silently: the file stays as it was and nothing is stored.
    EXPECT_EQ(slurp(lockFile()), c.bytes);
    const std::string jobBytes = slurp(jobPath());
    auto t0 = std::chrono::steady_clock::now();
    auto st = WRITESITE(job(), SiteData{"ΟΧΙ", ""});
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(slurp(jobPath()), jobBytes);
    EXPECT_FALSE(lockJobForChange(job()).ok());
    // After the user's confirmation the job is this program's.
    LockAttempt t = takeOverJob(job());
    ASSERT_EQ(t.outcome, Outcome::Taken) << t.message;
    EXPECT_EQ(parseLockRecord(slurp(lockFile())).pid, static_cast<long>(::getpid()));
    ASSERT_OK(WRITESITE(job(), SiteData{"ΝΑΙ", ""}));
    EXPECT_EQ(READSITE(job())->description, "ΝΑΙ");
    t.lock.reset();
    EXPECT_FALSE(fs::exists(lockFile()));
  }
}

TEST_F(JobLockTest, ScratchFilesOfProgramsGoneFromThisMachineAreRemoved) {
  const std::string owner = scratchOwner();
  const std::string machine = owner.substr(0, owner.rfind('.'));
  const std::string just = root_ + "ZENKO/QKJUST/";
  const std::string dead = just + "JUSTFILE." + machine + "." + std::to_string(deadPid());
  const std::string live = just + "JUSTFILE." + machine + "." + std::to_string(::getppid());
  const std::string elsewhere = just + "JUSTFILE.OTHERPC." + std::to_string(deadPid());
  const std::string plain = just + "JUSTFILE";
  for (const auto& p : {dead, live, elsewhere, plain}) spit(p, "x");
  ASSERT_OK(WRITESCRATCH(root_, 1, {}));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(elsewhere));  // only its own machine can tell
  EXPECT_TRUE(fs::exists(plain));
  EXPECT_TRUE(fs::exists(scratchPath(root_)));
  EXPECT_EQ(scratchPath(root_), just + "JUSTFILE." + owner);
}

}  // namespace
}  // namespace zenko::jobs
