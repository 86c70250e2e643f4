// The new job file, byte for byte, and what the readers make of it.
#include <gtest/gtest.h>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::fileLines;
using zenko::testing::lineIndex;
using zenko::testing::newJobLines;
using zenko::testing::slurp;

class NewJobFile : public zenko::testing::Workspace {};

TEST_F(NewJobFile, Has143LinesByteForByte) {
  // The created file is compared byte for byte with newJobLines joined by CRLF, so any added,
  // dropped or differently ended line fails here before the line checks below.
  ASSERT_TRUE(NEWJOBFILE(job("ΕΡΓΟ 1")));
  auto want = newJobLines("ΕΡΓΟ 1");
  ASSERT_EQ(want.size(), 143u);
  EXPECT_EQ(slurp(jobPath("ΕΡΓΟ 1")), crlfFile(want));

  auto lines = fileLines(jobPath("ΕΡΓΟ 1"));
  ASSERT_EQ(lines.size(), 143u);
  EXPECT_EQ(lines[0], "\"ZENKO ΕΚΔΟΣΗ 4 2007\"");
  EXPECT_EQ(lines[2], "\"ΕΡΓΟ 1\"");
  EXPECT_EQ(lines[4], "\"\"");
  EXPECT_EQ(lines[5], "\"\"");
  // Section 2: #TRUE# at the 1st, 5th, 8th, 10th and 16th flag, #FALSE# at the others.
  ASSERT_EQ(lines[7], "\"<<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"");
  for (int k = 1; k <= 18; ++k) {
    bool set = k == 1 || k == 5 || k == 8 || k == 10 || k == 16;
    EXPECT_EQ(lines[7 + k], set ? "#TRUE#" : "#FALSE#") << k;
  }
  // lineIndex finds a section header by its exact quoted text, and the count line right after it
  // must be 0 in a new job.
  EXPECT_EQ(lines[lineIndex(lines, "\"<<ΣΗΜΕΙΑ\"") + 1], "0");
  EXPECT_EQ(lines[lineIndex(lines, "\"<<ΓΡΑΜΜΕΣ\"") + 1], "0");
  EXPECT_EQ(lines.back(), "\"EOF\"");
}

TEST_F(NewJobFile, OverwritesAnOldFileOfTheSameName) {
  // Stale content under the same name must be wholly replaced, not merged with or appended to.
  zenko::testing::spit(jobPath(), "old bytes");
  ASSERT_TRUE(NEWJOBFILE(job()));
  EXPECT_EQ(slurp(jobPath()), crlfFile(newJobLines("ΕΡΓΟ")));
}

TEST_F(NewJobFile, RefusesANameThatIsNotAFileName) {
  auto before = snapshot();
  // Path traversal, a separator, an empty name and a Windows reserved device name; each must fail
  // with a non-empty message.
  for (const char* bad : {"../x", "a/b", "", "CON"}) {
    auto st = NEWJOBFILE(job(bad));
    EXPECT_FALSE(st.ok()) << bad;
    EXPECT_FALSE(st.message().empty()) << bad;
  }
  // An equal snapshot shows that no refused name left a file behind.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(NewJobFile, ReadersSeeTheInitialContents) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  auto site = READSITE(job());
  ASSERT_TRUE(site.ok()) << site.message();
  EXPECT_EQ(site->description, "");
  EXPECT_EQ(site->owners, "");

  auto general = READGENERAL(job());
  ASSERT_TRUE(general.ok()) << general.message();
  // READGENERAL counts options from 0, so the file's flags 1, 5, 8, 10 and 16 come back as options
  // 0, 4, 7, 9 and 15.
  for (int i = 0; i < kOptionCount; ++i)
    EXPECT_EQ(general->options[i], i == 0 || i == 4 || i == 7 || i == 9 || i == 15) << i;
  for (const auto& t : general->texts) EXPECT_EQ(t, "");  // the reserved texts are skipped

  auto visible = READVISIBLE(job());
  ASSERT_TRUE(visible.ok()) << visible.message();
  // Visibility is read on its own: only the first four options are visible, whatever the general
  // flags say.
  for (int i = 0; i < kOptionCount; ++i) EXPECT_EQ(visible->options[i], i < 4) << i;
  for (int i = 0; i < kGeneralTextCount; ++i) {
    EXPECT_FALSE(visible->labels[i]);
    EXPECT_FALSE(visible->texts[i]);
  }
  for (bool p : visible->pictures) EXPECT_FALSE(p);

  EXPECT_TRUE(READPOINTCOORDS(job())->empty());
  EXPECT_TRUE(READSTATIONCOORDS(job())->empty());
  EXPECT_TRUE(READTRAVERSEOBS(job())->empty());
  EXPECT_TRUE(READBRANCH(job())->empty());
  auto blocks = readStationBlocks(job());
  ASSERT_TRUE(blocks.ok());
  EXPECT_TRUE(blocks->empty());
  // Station 1 has no points yet, so the read succeeds but yields an empty optional rather than an
  // error.
  auto st1 = READSTATIONPOINTS(job(), 1);
  ASSERT_TRUE(st1.ok());
  EXPECT_FALSE(st1->has_value());
}

}  // namespace
}  // namespace zenko::jobs
