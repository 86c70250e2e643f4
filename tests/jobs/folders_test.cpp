// The root rule, the folders below the root and the job-name check.
#include "jobs/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::slurp;
using zenko::testing::spit;

// The root is the working directory without its last 11 characters. For example, "/x/ZENKO/START"
// has 14 characters, which leaves the first 3, "/x/".
TEST(RootFolder, TheWorkingDirectoryLessItsLast11Characters) {
  const std::pair<const char*, const char*> good[] = {
      {"/x/ZENKO/START", "/x/"},  // 14 characters: the first 3
      {"/home/survey/ZENKO/START", "/home/survey/"},
      {"/ΕΡΓΑ/ZENKO/START", "/ΕΡΓΑ/"},  // counted in characters, not bytes
      {"/ZENKO/START", "/"},
      {"/a/b/XXXXXXXXXXX", "/a/b/"},
  };
  for (const auto& [cwd, root] : good) {
    auto r = rootFromWorkingDir(cwd);
    ASSERT_TRUE(r.ok()) << cwd << ": " << r.message();
    EXPECT_EQ(*r, root) << cwd;
  }
  // The dereference relies on this working directory already having passed in the loop above.
  EXPECT_EQ(jobFolder(*rootFromWorkingDir("/x/ZENKO/START")), "/x/ZENKO/QKFILE/");

  // 11 characters or fewer leave nothing; a remainder must end in a separator.
  for (const char* cwd : {"", "/", "ZENKO/START", "/ZENKO/STAR", "/home/surveyZENKOSTART",
                          "/x/ZENKO/START/", "/ΕΡΓΑ1234567890"}) {
    // Each path fails for one of two reasons: 11 characters or fewer leave nothing, or what
    // remains lacks a final separator. For example, "/x/ZENKO/START/" leaves "/x/Z".
    auto r = rootFromWorkingDir(cwd);
    EXPECT_FALSE(r.ok()) << cwd;
    // The message is read only on failure, so a wrongly accepted path reports once, in the
    // expectation above.
    if (!r.ok()) {
      EXPECT_FALSE(r.message().empty());
    }
  }
}

// The root's trailing separator is what joins it to each fixed relative path below, so every
// expected path is a plain concatenation.
TEST(RootFolder, PathsAreTheRootAndAFixedRelativePath) {
  std::string root = "/x/";
  EXPECT_EQ(jobFolder(root), "/x/ZENKO/QKFILE/");
  EXPECT_EQ(justFolder(root), "/x/ZENKO/QKJUST/");
  EXPECT_EQ(txtFolder(root), "/x/ZENKO/QKTXT/");
  EXPECT_EQ(cataloguePath(root), "/x/ZENKO/QKJUST/LISTFILES");
  // The scratch file is the program's own: its machine and process follow the name.
  const std::string scratch = scratchPath(root);
  EXPECT_TRUE(scratch.starts_with("/x/ZENKO/QKJUST/JUSTFILE.")) << scratch;
  EXPECT_TRUE(scratch.ends_with("." + std::to_string(::getpid()))) << scratch;
  // The whole suffix after "JUSTFILE." must equal scratchOwner(), so that suffix must itself end
  // in the process id.
  EXPECT_EQ(scratch, "/x/ZENKO/QKJUST/JUSTFILE." + scratchOwner());
  EXPECT_EQ(templatePath(root), "/x/ZENKO/QKJUST/ABMHTRA.DXF");
  // The job name is appended unchanged, spaces and Greek letters included.
  EXPECT_EQ((JobRef{root, "ΕΡΓΟ 1"}.path()), "/x/ZENKO/QKFILE/ΕΡΓΟ 1");
}

// "COM0", "LOCK", "EOF1" and "x.DXF1" each differ from a refused form by one character, so the
// refusals must match exactly. Twenty characters is still accepted.
TEST(JobName, PlainFileNamesAreAccepted) {
  for (const char* name : {"a", "ΕΡΓΟ 1", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥ", "12345678901234567890",
                           "ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ", "a.b", "a..b", ".hidden", "CONSOLE", "NULL", "COM0",
                           "EOF1", "x.DXF1", "x.LOCK1", "LOCK", "ά€΄", "(1) [2] {3} #4 %5"}) {
    auto st = checkJobName(name);
    EXPECT_TRUE(st.ok()) << name << ": " << st.message();
  }
}

// The second list refuses device names in any case or with an extension, a trailing space or dot,
// separators and reserved punctuation. It also refuses broken UTF-8 bytes and 21 characters.
TEST(JobName, NamesThatAreNotPlainFileNamesAreRefused) {
  const char* refused[] = {
      "",
      "../x",
      "a/b",
      "a\\b",
      ".",
      "..",
      "CON",
      "con",
      "nul.txt",
      "NUL .txt",
      "PRN",
      "AUX",
      "COM1",
      "lpt9.doc",
      "name ",
      "name.",
      "a\"b",
      "a:b",
      "a*b",
      "a?b",
      "a<b",
      "a>b",
      "a|b",
      "a\tb",
      "a\nb",
      "a\rb",
      "EOF",
      "eof",
      "x.DXF",
      "x.dxf",
      "x.LOCK",
      "ΕΡΓΟ.lock",
      "中",
      "é",
      "\xC3",
      "\xFF",
      "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦ",  // 21 characters
      "123456789012345678901",
  };
  for (const char* name : refused) {
    auto st = checkJobName(name);
    EXPECT_FALSE(st.ok()) << name;
    if (!st.ok()) {
      EXPECT_FALSE(st.message().empty()) << name;
    }
  }
}

// Each test gets a fresh temporary directory. root_ adds the trailing separator the path helpers
// join onto, and TearDown removes the whole tree.
class InitWorkspace : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = zenko::testing::makeTempDir();
    root_ = base_ + "/";
  }
  void TearDown() override { std::filesystem::remove_all(base_); }
  std::string base_, root_;
};

TEST_F(InitWorkspace, CreatesTheFoldersAndAnEmptyCatalogueAndKeepsWhatExists) {
  ASSERT_TRUE(initWorkspace(root_));
  for (const char* d : {"ZENKO/QKFILE", "ZENKO/QKJUST", "ZENKO/QKTXT"})
    EXPECT_TRUE(std::filesystem::is_directory(root_ + d)) << d;
  EXPECT_TRUE(std::filesystem::exists(cataloguePath(root_)));
  EXPECT_EQ(slurp(cataloguePath(root_)), "");

  // A second call must leave an existing catalogue and job file byte for byte as they are.
  spit(cataloguePath(root_), "ΑΛΛΟ\r\nEOF\r\n");
  spit(jobFolder(root_) + "ΑΛΛΟ", "job");
  ASSERT_TRUE(initWorkspace(root_));
  EXPECT_EQ(slurp(cataloguePath(root_)), "ΑΛΛΟ\r\nEOF\r\n");
  EXPECT_EQ(slurp(jobFolder(root_) + "ΑΛΛΟ"), "job");
}

TEST_F(InitWorkspace, ReportsAFolderThatCannotBeMade) {
  // A plain file named ZENKO blocks every folder below it, so initWorkspace must report the
  // failure with a message.
  spit(root_ + "ZENKO", "a file where the folder should be");
  auto st = initWorkspace(root_);
  EXPECT_FALSE(st.ok());
  EXPECT_FALSE(st.message().empty());
}

}  // namespace
}  // namespace zenko::jobs
