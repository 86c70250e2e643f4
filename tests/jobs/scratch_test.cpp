// The scratch file JUSTFILE: rows of eight fields, no markers, no count, no "EOF".
#include <gtest/gtest.h>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "text/files.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::slurp;
using zenko::testing::spit;

class Scratch : public zenko::testing::Workspace {
 protected:
  std::string path() const { return scratchPath(root_); }
};

TEST_F(Scratch, WritesRowByRowAndReadsBack) {
  ScratchRow a = {Field::text("Σ1"), Field::text(" 12.5"),    Field::number(3), Field::empty(),
                  Field::flag(true), Field::text("ΟΧΙ, ΝΑΙ"), Field::empty(),   Field::text("8")};
  ScratchRow b{};
  b[7] = Field::text("τέλος");
  ASSERT_TRUE(WRITESCRATCH(root_, 3, {a, b}));  // row 3 is not in the list: empty fields
  std::vector<std::string> want = {"\"Σ1\"", "\" 12.5\"",    "3", "",
                                   "#TRUE#", "\"ΟΧΙ, ΝΑΙ\"", "",  "\"8\""};
  for (int i = 0; i < 7; ++i) want.push_back("");
  want.push_back("\"τέλος\"");
  for (int i = 0; i < 8; ++i) want.push_back("");
  EXPECT_EQ(slurp(path()), crlfFile(want));

  auto rows = READSCRATCH(root_, 2);
  ASSERT_TRUE(rows.ok()) << rows.message();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0], a);
  EXPECT_EQ((*rows)[1], b);
  EXPECT_TRUE((*rows)[0][1].isText(" 12.5"));
  EXPECT_TRUE((*rows)[0][2].isNumber());
  EXPECT_TRUE((*rows)[0][4].flagValue());

  // That reading came from the rows kept at the writing; a parse of the file gives the same,
  // field by field in kind and text, and so does a page of rows parsed and written again.
  ASSERT_TRUE(text::replaceWorkingFile(path(), slurp(path())));
  auto parsed = READSCRATCH(root_, 3);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  ASSERT_TRUE(WRITESCRATCH(root_, 3, *parsed));
  auto kept = READSCRATCH(root_, 3);
  ASSERT_TRUE(kept.ok());
  ASSERT_EQ(kept->size(), 3u);
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 8; ++c) {
      EXPECT_EQ((*kept)[r][c].kind(), (*parsed)[r][c].kind()) << r << " " << c;
      EXPECT_EQ((*kept)[r][c].raw(), (*parsed)[r][c].raw()) << r << " " << c;
    }
  EXPECT_EQ((*parsed)[0][0].raw(), "Σ1");
  EXPECT_TRUE((*parsed)[2][0].isEmpty());
  // Another program's bytes in the file are read, not the rows kept.
  spit(path(), crlfFile(std::vector<std::string>(24, "\"Χ\"")));
  auto theirs = READSCRATCH(root_, 3);
  ASSERT_TRUE(theirs.ok());
  EXPECT_TRUE((*theirs)[2][7].isText("Χ"));
}

TEST_F(Scratch, OverwritesAndCountsZeroRows) {
  ASSERT_TRUE(WRITESCRATCH(root_, 2, {}));
  EXPECT_EQ(slurp(path()), crlfFile(std::vector<std::string>(16, "")));
  ASSERT_TRUE(WRITESCRATCH(root_, 0, {}));
  EXPECT_EQ(slurp(path()), "");
  EXPECT_TRUE(READSCRATCH(root_, 0)->empty());
}

TEST_F(Scratch, ErrorsAreReported) {
  EXPECT_FALSE(READSCRATCH(root_, 1).ok());  // no file yet
  spit(path(), crlfFile(std::vector<std::string>(15, "\"1\"")));
  EXPECT_FALSE(READSCRATCH(root_, 2).ok());  // one field short of two rows
  EXPECT_TRUE(READSCRATCH(root_, 1).ok());
  spit(path(), "\"\x81\"\r\n");
  EXPECT_FALSE(READSCRATCH(root_, 0).ok());
  std::string before = slurp(path());
  ScratchRow bad{};
  bad[0] = Field::text("\"");
  EXPECT_FALSE(WRITESCRATCH(root_, 1, {bad}).ok());
  EXPECT_EQ(slurp(path()), before);
}

}  // namespace
}  // namespace zenko::jobs
