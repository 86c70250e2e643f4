#pragma once
// A job in use: the program that opened a job holds it until it leaves the job, so a second
// program (another window, zenko-cli, another machine on a shared folder) cannot overwrite
// what the first stores. The lock is a file NAME.LOCK beside the job naming its holder, plus
// an OS lock (flock) on that file that dies with the process, so a crash never blocks.

#include <memory>
#include <string>

#include "jobs/folders.h"
#include "text/result.h"

namespace zenko::jobs {

class JobLock;
// Held while the job is open. Every handle of one job in one process is the same object:
// flock belongs to an open file, so a second open in this process would lock itself out.
using JobLockHandle = std::shared_ptr<JobLock>;

std::string lockPath(const JobRef& job);  // <job file>.LOCK

// What a lock file says of its holder; empty fields (pid 0) are not known.
struct LockHolder {
  std::string user, machine, time;
  long pid = 0;
  bool complete = false;  // the whole record was read: machine and process are known
};
// The record written into a lock file, and what can be read of one.
std::string lockRecord(const LockHolder& h);
LockHolder parseLockRecord(const std::string& bytes);
// This process, as its lock files name it.
LockHolder thisProcess();
bool processAlive(long pid);

struct LockAttempt {
  enum class Outcome {
    Taken,     // the job is ours until `lock` goes
    InUse,     // another program holds it: read only or back
    Doubtful,  // a lock file whose holder cannot be checked from here: take over only if the
               // user confirms
  };
  Outcome outcome = Outcome::InUse;
  JobLockHandle lock;
  std::string message;  // InUse and Doubtful: who holds the job, since when
};

// Opening a job. A lock file left by a process gone on this machine is taken over.
LockAttempt lockJob(const JobRef& job);
// After the user confirmed: whatever the lock file says, unless a live program holds the
// OS lock.
LockAttempt takeOverJob(const JobRef& job);
// A change from the command line: the job's lock, or the message that refuses the change.
Result<JobLockHandle> lockJobForChange(const JobRef& job);
// Around one rewrite of the job file: this process's lock if it holds the job, else the lock
// taken for the rewrite alone (waiting a little for another program's rewrite to end).
Result<JobLockHandle> holdJobForRewrite(const JobRef& job);

// Whether this process holds the job now.
bool holdsJob(const JobRef& job);

inline constexpr const char* kNoChange = ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";

}  // namespace zenko::jobs
