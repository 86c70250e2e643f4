/*
 * Tests the file helpers from outside: whole-file writes that replace a file at once and keep its
 * permissions, byte-exact reads, copies and removals, an AtomicFile written piece by piece that
 * lands only on commit, and failures reported as statuses. The FilesTest fixture gives each test a
 * fresh folder made by mkdtemp and clears the global gFailWriteForTesting hook in TearDown, so a
 * hook set to force failures never reaches a later test. The entries helper checks that no
 * temporary file is left behind after a write, whether it succeeded or failed. A static object
 * also writes a file while statics are made, and a test then checks that changesOf already counted
 * that write.
 */
#include "text/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zenko::text {
namespace {

namespace fs = std::filesystem;

// A file written while the program's statics are still being made, as a benchmark's
// workspace is: the count of changes must already be there to take it.
struct WrittenAtStart {
  // The process id in the name keeps two runs of the test binary from sharing one file.
  std::string path = (fs::temp_directory_path() /
                      ("zenko-at-start-" + std::to_string(::getpid()))).string();
  // The result is kept in a flag for the test below to check once tests run.
  bool written = writeFileAtomic(path, "x").ok();
  ~WrittenAtStart() { fs::remove(path); }
};
const WrittenAtStart gWrittenAtStart;

TEST(Files, AFileWrittenWhileStaticsAreMadeIsCounted) {
  EXPECT_TRUE(gWrittenAtStart.written);
  // One write made during static initialisation must count as exactly one change.
  EXPECT_EQ(changesOf(gWrittenAtStart.path), 1u);
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zenko-files-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place inside tmpl's buffer, so tmpl then names the folder it
    // made; a null result stops SetUp through the assertion.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
  }
  void TearDown() override {
    // The hook is global, so it is cleared before anything else lest a forced failure outlive its
    // test.
    gFailWriteForTesting = nullptr;
    fs::remove_all(dir_);
  }
  std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads up to end of file; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every entry of the folder, to see that no temporary file is left behind.
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }
  std::string dir_;
};

TEST_F(FilesTest, WritesReplacesAndReadsBack) {
  std::string path = dir_ + "JOB";
  // The length is given explicitly so the embedded NUL byte stays in the string instead of ending
  // it.
  std::string bytes("line 1\r\n\xC1\xC2\r\n\0tail", 16);
  ASSERT_TRUE(writeFileAtomic(path, bytes));
  EXPECT_EQ(slurp(path), bytes);
  auto back = readFileBytes(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, bytes);

  ASSERT_TRUE(writeFileAtomic(path, "short"));
  EXPECT_EQ(slurp(path), "short");
  // Shorter and then empty contents must replace the file whole, with no tail of the longer old
  // contents left.
  ASSERT_TRUE(writeFileAtomic(path, ""));
  EXPECT_EQ(slurp(path), "");
  EXPECT_EQ(readFileBytes(path).value(), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"JOB"});
}

TEST_F(FilesTest, KeepsThePermissionsOfTheFileReplaced) {
  std::string path = dir_ + "JOB";
  ASSERT_TRUE(writeFileAtomic(path, "a"));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(writeFileAtomic(path, "b"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FilesTest, InjectedFailureLeavesTheOldFileWhole) {
  std::string path = dir_ + "JOB";
  ASSERT_TRUE(writeFileAtomic(path, "old contents\r\n"));
  std::string failedOn;
  // The hook gets the target path and returns true to force the write to fail; failedOn shows
  // which path it was asked about.
  gFailWriteForTesting = [&](const std::string& p) {
    failedOn = p;
    return true;
  };
  auto st = writeFileAtomic(path, "new contents that never land\r\n");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.message().find("ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ"), std::string::npos) << st.message();
  EXPECT_EQ(failedOn, path);
  EXPECT_EQ(slurp(path), "old contents\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"JOB"});

  // A file that did not exist is not created either.
  EXPECT_FALSE(writeFileAtomic(dir_ + "NEW", "x").ok());
  EXPECT_FALSE(fileExists(dir_ + "NEW"));
  EXPECT_EQ(entries(), std::vector<std::string>{"JOB"});
}

// A file written piece by piece: nothing changes until commit, and a file dropped or failed on
// the way leaves the old one and no temporary.
TEST_F(FilesTest, APieceByPieceFileLandsOnlyWhenCommitted) {
  std::string path = dir_ + "JOB";
  ASSERT_TRUE(writeFileAtomic(path, "old\r\n"));
  {
    AtomicFile f(path);
    EXPECT_TRUE(f.write("first "));
    // A large piece, so the pending contents are not tiny.
    EXPECT_TRUE(f.write(std::string(100000, 'x')));
    EXPECT_EQ(slurp(path), "old\r\n");  // not yet
  }
  // Leaving the scope without commit drops everything written through f.
  EXPECT_EQ(slurp(path), "old\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"JOB"});

  {
    AtomicFile f(path);
    f.write("first ");
    f.write("second");
    ASSERT_TRUE(f.commit());
  }
  EXPECT_EQ(slurp(path), "first second");
  EXPECT_EQ(entries(), std::vector<std::string>{"JOB"});

  // This hook stays set to the end of the test; TearDown clears it.
  gFailWriteForTesting = [](const std::string&) { return true; };
  {
    AtomicFile f(path);
    f.write("never");
    EXPECT_FALSE(f.commit().ok());
  }
  EXPECT_EQ(slurp(path), "first second");
  EXPECT_EQ(entries(), std::vector<std::string>{"JOB"});

  // A folder that cannot hold the temporary: every step says so.
  AtomicFile nowhere(dir_ + "NO/SUCH/FILE");
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_FALSE(nowhere.commit().ok());
}

TEST_F(FilesTest, ErrorsAreReportedNotHidden) {
  EXPECT_FALSE(readFileBytes(dir_ + "MISSING").ok());
  // A folder is neither readable as a file nor counted by fileExists.
  EXPECT_FALSE(readFileBytes(dir_).ok());  // a folder is not a file
  EXPECT_FALSE(fileExists(dir_));
  EXPECT_FALSE(writeFileAtomic(dir_ + "NO/SUCH/FOLDER", "x").ok());
  EXPECT_FALSE(removeFile(dir_ + "MISSING").ok());
  EXPECT_FALSE(copyFileAtomic(dir_ + "MISSING", dir_ + "COPY").ok());
  EXPECT_FALSE(fileExists(dir_ + "COPY"));
  // None of the failed calls left anything in the folder, not even a partial COPY.
  EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, CopiesByteForByteAndRemoves) {
  std::string bytes = "\"ZENKO\"\r\n\xD3\xD4\r\n\"EOF\"";
  ASSERT_TRUE(writeFileAtomic(dir_ + "A", bytes));
  ASSERT_TRUE(copyFileAtomic(dir_ + "A", dir_ + "B"));
  EXPECT_EQ(slurp(dir_ + "B"), bytes);
  ASSERT_TRUE(removeFile(dir_ + "A"));
  EXPECT_FALSE(fileExists(dir_ + "A"));
  EXPECT_TRUE(fileExists(dir_ + "B"));
}

TEST(SplitLines, CrLfOrLfEndsALine) {
  using V = std::vector<std::string_view>;
  const std::pair<std::string_view, V> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},  // a lone CR is part of the line
      {"\"EOF\"\r\n\"EOF\"\r\n", {"\"EOF\"", "\"EOF\""}},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(splitLines(in), want) << in;
}

TEST(JoinCrLf, EveryLineEndsWithCrLf) {
  EXPECT_EQ(joinCrLf({}), "");
  // Even an empty line gets its CR LF.
  EXPECT_EQ(joinCrLf({""}), "\r\n");
  EXPECT_EQ(joinCrLf({"NAME", "EOF"}), "NAME\r\nEOF\r\n");
}

}  // namespace
}  // namespace zenko::text
