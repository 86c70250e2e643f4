// Two programs on one job: a desktop session (zenko-cli script, fed event by event) holds the
// job; zenko-cli commands and a second session are refused or read only, and the first stores
// all its work. A holder killed with SIGKILL blocks nobody. The scratch file is each program's.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/cli_fixture.h"
#include "jobs/job_lock.h"
#include "jobs/kleidvma.h"
#include "jobs/sections.h"

namespace zenko {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::quote;
using testing::slurp;

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// Waits (a few seconds at most) until `ready` says so.
template <class F>
bool waitUntil(F ready) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class JobInUse : public testing::CliRoot {
 public:
  // A desktop session in a program of its own, given its events as a user gives them.
  class Session {
   public:
    Session(const fs::path& base, const fs::path& out) : out_(out) {
      std::string cmd = "exec " + quote(ZENKO_CLI) + " --root " + quote(base.string()) +
                        " script - >" + quote(out.string()) + " 2>&1";
      pipe_ = ::popen(cmd.c_str(), "w");
    }
    ~Session() {
      if (pipe_) finish();
    }
    void send(const std::string& events) {
      ::fputs(events.c_str(), pipe_);
      ::fflush(pipe_);
    }
    int finish() {
      int status = ::pclose(pipe_);
      pipe_ = nullptr;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const { return slurp(out_); }
    bool started() const { return pipe_ != nullptr; }

   private:
    FILE* pipe_ = nullptr;
    fs::path out_;
  };

  void SetUp() override {
    CliRoot::SetUp();
    ASSERT_EQ(cli({"new", "ΕΡΓΟ"}).rc, 0);
    job_ = jobs::JobRef{base_.string() + "/", "ΕΡΓΟ"};
    lock_ = jobs_ / "ΕΡΓΟ.LOCK";
  }

  static std::string openJob(const std::string& name) {
    return "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 " + name +
           "\nclick ANOIGMA.BUTTONOK\n";
  }

  // The holder named by the job's lock file, once a session has opened the job.
  jobs::LockHolder holder() {
    EXPECT_TRUE(waitUntil([&] { return jobs::parseLockRecord(slurp(lock_)).complete; }));
    return jobs::parseLockRecord(slurp(lock_));
  }

  jobs::JobRef job_;
  fs::path lock_;
};

TEST_F(JobInUse, TheSecondProgramIsRefusedOrReadOnlyAndTheFirstStoresEverything) {
  Session first(base_, base_ / "first.out");
  ASSERT_TRUE(first.started());
  // "ΔΕΔΟΜΕΝΑ" stores the description; the general data are left without storing.
  first.send(openJob("ΕΡΓΟ") + "type EPILOGES.Text1 ΠΡΩΤΟ ΠΡΟΓΡΑΜΜΑ\nclick EPILOGES.Command1\n" +
             "click GENIKADEDOMENA.Command1\n");
  const jobs::LockHolder h = holder();
  const std::string held = "Η ΕΡΓΑΣΙΑ ΕΡΓΟ ΕΙΝΑΙ ΑΝΟΙΧΤΗ ΑΠΟ ΤΟΝ ΧΡΗΣΤΗ " + h.user +
                           " ΣΤΟΝ ΥΠΟΛΟΓΙΣΤΗ " + h.machine + " (ΔΙΕΡΓΑΣΙΑ " +
                           std::to_string(h.pid) + ") ΑΠΟ " + h.time;
  ASSERT_TRUE(waitUntil([&] { return jobs::READSITE(job_)->description == "ΠΡΩΤΟ ΠΡΟΓΡΑΜΜΑ"; }));
  const std::string stored = slurp(jobs_ / "ΕΡΓΟ");

  // zenko-cli refuses every change with the holder's name, and exit 1.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"solve", "ΕΡΓΟ"}, {"delete", "ΕΡΓΟ"}, {"import-txt", "ΕΡΓΟ", "met.txt"}}) {
    SCOPED_TRACE(args[0]);
    CliRun r = cli(args);
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(contains(r.err, held)) << r.err;
  }
  EXPECT_EQ(slurp(jobs_ / "ΕΡΓΟ"), stored);

  // A second desktop session is told who holds the job and may open it to read only, where
  // nothing that stores takes input.
  CliRun second = script(openJob("ΕΡΓΟ") + "dump KLEIDVMA\nclick KLEIDVMA.ANAGNVSH\n" +
                         "dump EPILOGES\ntype EPILOGES.Text1 ΔΕΥΤΕΡΟ\n");
  EXPECT_EQ(second.rc, 1);
  EXPECT_TRUE(contains(second.out, "KLEIDVMA.Label1 shown enabled caption=\"" + held + "\""))
      << second.out;
  EXPECT_TRUE(contains(second.out, "KLEIDVMA.ANALHPSH hidden")) << second.out;
  EXPECT_TRUE(contains(second.out, "EPILOGES.Label1 shown enabled caption=\"" +
                                       std::string(jobs::kNoticeReadOnly) + "\""))
      << second.out;
  for (const char* c : {"Text1", "Text2", "Command1", "Command5", "Command2"})
    EXPECT_TRUE(contains(second.out, "EPILOGES." + std::string(c) + " shown disabled")) << c;
  for (const char* c : {"Command3", "Command4"})
    EXPECT_TRUE(contains(second.out, "EPILOGES." + std::string(c) + " shown enabled")) << c;
  EXPECT_TRUE(contains(second.err, "line 8:")) << second.err;
  EXPECT_EQ(slurp(jobs_ / "ΕΡΓΟ"), stored);
  // ... or go back to the job manager.
  CliRun back = script(openJob("ΕΡΓΟ") + "click KLEIDVMA.EPISTROFH\nstate\n");
  EXPECT_EQ(back.rc, 0) << back.err;
  EXPECT_TRUE(contains(back.out, "active: ANOIGMA")) << back.out;

  // The first program goes on storing, and leaves the job free.
  first.send("type EPILOGES.Text2 ΙΔΙΟΚΤΗΤΗΣ\nclick EPILOGES.Command4\nclose ANOIGMA\n");
  EXPECT_EQ(first.finish(), 0) << first.output();
  auto site = jobs::READSITE(job_);
  ASSERT_TRUE(site.ok()) << site.message();
  EXPECT_EQ(site->description, "ΠΡΩΤΟ ΠΡΟΓΡΑΜΜΑ");
  EXPECT_EQ(site->owners, "ΙΔΙΟΚΤΗΤΗΣ");
  EXPECT_FALSE(fs::exists(lock_));
  EXPECT_EQ(cli({"delete", "ΕΡΓΟ"}).rc, 0);
}

TEST_F(JobInUse, AHolderKilledWithSigkillDoesNotBlockTheNextOpening) {
  Session first(base_, base_ / "first.out");
  ASSERT_TRUE(first.started());
  first.send(openJob("ΕΡΓΟ"));
  const jobs::LockHolder h = holder();
  ASSERT_GT(h.pid, 0);
  ASSERT_EQ(::kill(static_cast<pid_t>(h.pid), SIGKILL), 0);
  EXPECT_EQ(first.finish(), -1);   // killed, and reaped
  ASSERT_TRUE(fs::exists(lock_));  // left behind, naming the dead process

  CliRun next =
      script(openJob("ΕΡΓΟ") + "state\ntype EPILOGES.Text1 ΜΕΤΑ\n" + "click EPILOGES.Command4\n");
  EXPECT_EQ(next.rc, 0) << next.err;
  EXPECT_TRUE(contains(next.out, "active: EPILOGES")) << next.out;
  EXPECT_EQ(jobs::READSITE(job_)->description, "ΜΕΤΑ");
  EXPECT_FALSE(fs::exists(lock_));
}

TEST_F(JobInUse, EachProgramPagesInAScratchFileOfItsOwnAndRemovesItWhenItEnds) {
  // A traverse: the general data's OK opens the observations' paged grid over the scratch file.
  const std::string toGrid =
      "click EPILOGES.Command1\nclick GENIKADEDOMENA.Option1(0)\n"
      "click GENIKADEDOMENA.Option1(7)\nclick GENIKADEDOMENA.Option1(13)\n"
      "type GENIKADEDOMENA.Text1(1) 3\ntype GENIKADEDOMENA.Text1(2) 1\n"
      "type GENIKADEDOMENA.Text1(13) 0\nclick GENIKADEDOMENA.Command2\n";
  ASSERT_EQ(cli({"new", "ΑΛΛΟ"}).rc, 0);
  const fs::path just = base_ / "ZENKO" / "QKJUST";
  auto scratchFiles = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(just))
      if (e.path().filename().string().starts_with("JUSTFILE"))
        names.push_back(e.path().filename().string());
    return names;
  };
  {
    Session a(base_, base_ / "a.out"), b(base_, base_ / "b.out");
    a.send(openJob("ΕΡΓΟ") + toGrid + "state\n");
    b.send(openJob("ΑΛΛΟ") + toGrid + "state\n");
    ASSERT_TRUE(waitUntil([&] { return scratchFiles().size() == 2; })) << a.output() << b.output();
    for (const auto& name : scratchFiles()) EXPECT_TRUE(name.starts_with("JUSTFILE.")) << name;
    EXPECT_EQ(a.finish(), 0) << a.output();
    EXPECT_EQ(b.finish(), 0) << b.output();
    EXPECT_TRUE(contains(a.output(), "active: DEDOMENAODEYSHSTAXYMETRIKES")) << a.output();
  }
  EXPECT_TRUE(scratchFiles().empty());
}

}  // namespace
}  // namespace zenko
