// zenko-cli init / new / list / copy / delete, through the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::cp1253;
using zenko::testing::crlfFile;
using zenko::testing::newJobLines;
using zenko::testing::slurp;

// status is the exit code, or -1 when the program did not exit normally or could not be started;
// out holds stdout and stderr together.
struct CliRun {
  int status;
  std::string out;
};

// Wraps the argument in single quotes and turns each quote inside it into '\'' so the shell passes
// it as one word: a'b becomes 'a'\''b'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs zenko-cli with the arguments; stderr goes with stdout.
CliRun cli(const std::vector<std::string>& args) {
  std::string cmd = quote(ZENKO_CLI);
  for (const auto& a : args) cmd += " " + quote(a);
  // Sends stderr to the same pipe, so error messages show up in out.
  cmd += " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = ::pclose(p);
  // A program killed by a signal is reported as -1, so it never matches an expected exit code.
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// Each test works in a new temporary directory, which is removed afterwards.
class CliJobs : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zenko::testing::makeTempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  CliRun run(std::vector<std::string> args) {
    // --root goes before the command, so every command in a test works on that test's directory.
    args.insert(args.begin(), {"--root", dir_});
    return cli(args);
  }
  // Each path is listed with its contents (a directory ends in "/"), lock files are left out, and
  // the list is sorted so two listings can be compared whatever order the directory walk takes.
  std::vector<std::string> tree() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
      if (testing::isLockFile(e.path())) continue;
      files.push_back(e.path().string() + (e.is_regular_file() ? ":" + slurp(e.path()) : "/"));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  std::string dir_;
};

TEST_F(CliJobs, InitThenNewMakesTheJobFileAndTheCatalogue) {
  auto r = run({"init"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(slurp(dir_ + "/ZENKO/QKJUST/LISTFILES"), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/ZENKO/QKTXT"));

  r = run({"new", "ΕΡΓΟ 1"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΝΕΟ ΕΡΓΟ\n");
  std::string file = slurp(dir_ + "/ZENKO/QKFILE/ΕΡΓΟ 1");
  EXPECT_EQ(file, crlfFile(newJobLines("ΕΡΓΟ 1")));
  // A new job file has 143 lines, each ended by CRLF.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 143);
  EXPECT_EQ(slurp(dir_ + "/ZENKO/QKJUST/LISTFILES"), cp1253("ΕΡΓΟ 1\r\nEOF\r\n"));

  // Asking for a new job that already exists opens it: exit 0 with a different message.
  r = run({"new", "ΕΡΓΟ 1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ΠΡΟΚΕΙΤΑΙ ΓΙΑ ΕΡΓΟ AΡXEIOY\n");

  // init again keeps everything.
  auto before = tree();
  ASSERT_EQ(run({"init"}).status, 0);
  EXPECT_EQ(tree(), before);

  // A damaged job file is neither opened nor replaced: its message, exit 1.
  std::string damaged = file;
  // The byte goes before the first CRLF, so the damage is in the first line.
  damaged.insert(damaged.find("\r\n"), "\x81");
  zenko::testing::spit(dir_ + "/ZENKO/QKFILE/ΕΡΓΟ 1", damaged);
  before = tree();
  r = run({"new", "ΕΡΓΟ 1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ"), std::string::npos) << r.out;
  EXPECT_EQ(tree(), before);
}

TEST_F(CliJobs, ARefusedNameLeavesNothingBehind) {
  ASSERT_EQ(run({"init"}).status, 0);
  auto before = tree();
  // Path separators, "..", a reserved device name and a name that is too long must each give exit
  // 1 with a message, and leave the tree unchanged.
  for (const char* bad : {"../x", "a/b", "..", "CON", "ΕΡΓΟ 1234567890123456"}) {
    auto r = run({"new", bad});
    EXPECT_EQ(r.status, 1) << bad << ": " << r.out;
    EXPECT_FALSE(r.out.empty()) << bad;
    EXPECT_EQ(tree(), before) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/ZENKO/x"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/x"));
}

TEST_F(CliJobs, ListCopyDelete) {
  ASSERT_EQ(run({"init"}).status, 0);
  ASSERT_EQ(run({"new", "A"}).status, 0);
  ASSERT_EQ(run({"copy", "A", "ΑΝΤΙΓΡΑΦΟ"}).status, 0);
  auto r = run({"list"});
  ASSERT_EQ(r.status, 0) << r.out;
  // The copy is listed first. Each name is padded to 25 columns (9 + 16 and 1 + 24), and the empty
  // description adds 85 blanks; there are no owners.
  EXPECT_EQ(r.out, "ΑΝΤΙΓΡΑΦΟ" + std::string(16 + 85, ' ') + "\n" + "A" +
                       std::string(24 + 85, ' ') + "\n");

  r = run({"copy", "A", "ΑΝΤΙΓΡΑΦΟ"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  Η ΕΡΓΑΣΙΑ ΑΝΤΙΓΡΑΦΟ ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ\n");

  // Deleting removes both the job file and its catalogue line.
  ASSERT_EQ(run({"delete", "A"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/ZENKO/QKFILE/A"));
  EXPECT_EQ(slurp(dir_ + "/ZENKO/QKJUST/LISTFILES"), cp1253("ΑΝΤΙΓΡΑΦΟ\r\nEOF\r\n"));
}

TEST_F(CliJobs, HelpPrintsTheUsageAndExits0) {
  for (const char* h : {"--help", "-h"}) {
    auto r = cli({h});
    EXPECT_EQ(r.status, 0) << h;
    // rfind with position 0 can only match at the start, so this checks that the output begins
    // with the usage line.
    EXPECT_EQ(r.out.rfind("usage: zenko-cli [--root DIR] COMMAND ...\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  export-dxf NAME"), std::string::npos) << r.out;
  }
}

// Exit 2 means a usage error: no command, an unknown one, or the wrong number of arguments.
TEST_F(CliJobs, UsageErrorsExit2) {
  EXPECT_EQ(cli({}).status, 2);
  EXPECT_EQ(run({"no-such-command"}).status, 2);
  EXPECT_EQ(run({"new"}).status, 2);
  EXPECT_EQ(run({"new", "A", "B"}).status, 2);
  EXPECT_EQ(run({"copy", "A"}).status, 2);
  EXPECT_EQ(run({"init", "extra"}).status, 2);
}

}  // namespace
}  // namespace zenko::jobs
