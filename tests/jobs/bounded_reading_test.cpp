// Reading a job file stays linear in its size and bounded in memory, whatever its lines hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::cp1253;
using zenko::testing::crlfFile;
using zenko::testing::newJobLines;
using zenko::testing::spit;
using zenko::testing::withBody;

class BoundedReading : public zenko::testing::Workspace {};

// One line of 4 MB made of a marker's text (or "EOF") repeated: a search that went back to
// the line start at every hit took minutes on such a line.
TEST_F(BoundedReading, ALongLineOfMarkerTextsIsReadInLinearTime) {
  for (const char* unit : {">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ", "<<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ", "EOF", "\"EOF"}) {
    SCOPED_TRACE(unit);
    std::string enc = cp1253(unit), line = "\"";
    while (line.size() < (4u << 20)) line += enc;
    std::string file = crlfFile(withBody(newJobLines("ΕΡΓΟ"), "ΘΕΣΗ ΣΤΟΙΧΕΙΑ", {"@", "\"\""}));
    file.replace(file.find("@"), 1, line + "\"");
    spit(jobPath(), file);
    auto start = std::chrono::steady_clock::now();
    auto site = READSITE(job());
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(site.ok()) << site.message();
    EXPECT_EQ(site->owners, "");
    EXPECT_LT(took, std::chrono::seconds(2));
  }
}

// A file far beyond what the program writes is refused from its size, before it is read.
TEST_F(BoundedReading, AHugeFileIsRefusedAsTooLarge) {
  spit(jobPath(), crlfFile(newJobLines("ΕΡΓΟ")));
  ASSERT_EQ(::truncate(jobPath().c_str(), 1LL << 30), 0);  // sparse: no disk space taken
  auto start = std::chrono::steady_clock::now();
  auto site = READSITE(job());
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(site.ok());
  EXPECT_EQ(site.message(), msgJobTooLarge(job()));
  EXPECT_LT(took, std::chrono::milliseconds(200));  // reading 1 GB takes far longer
}

TEST_F(BoundedReading, AStationBlockCountThatIsNoCountIsDamage) {
  for (const char* count : {"-1", "1.5", "\"-3\""}) {
    SCOPED_TRACE(count);
    writeJob(withBody(newJobLines("ΕΡΓΟ"), "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ",
                      {"\"ΣΤΑΣΗΣ\"", "1", "2", "0", "1.5", count, "1", "2", "3", "4"}));
    auto b = READSTATIONPOINTS(job(), 1);
    ASSERT_FALSE(b.ok());
    EXPECT_NE(b.message().find("ΛΑΘΟΣ ΠΛΗΘΟΣ ΣΗΜΕΙΩΝ"), std::string::npos) << b.message();
  }
  // The writer puts the count of the points it writes, whatever the header held.
  writeJob(newJobLines("ΕΡΓΟ"));
  StationBlock block;
  block.header[3] = Field::number(-1);
  block.points.push_back({Field::number(1), Field::number(2), Field::number(3), Field::number(4)});
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 1, 1, block));
  auto b = READSTATIONPOINTS(job(), 1);
  ASSERT_TRUE(b.ok()) << b.message();
  EXPECT_EQ((*b)->points.size(), 1u);
  EXPECT_EQ((*b)->header[3].num(), 1);
}

}  // namespace
}  // namespace zenko::jobs
