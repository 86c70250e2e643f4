// The scratch file JUSTFILE: rows of eight fields, no markers, no count, no "EOF".
#include <gtest/gtest.h>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"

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
