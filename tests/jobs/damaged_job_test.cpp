// A job whose file is damaged or gone never traps the user: it is listed with a mark, opening
// it says why once, leaving its options screen is always possible, and it can be deleted.
#include <gtest/gtest.h>

#include "app/all_screens.h"
#include "jobs/catalogue.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "platform/desktop.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::newJobLines;
using zenko::testing::slurp;
using zenko::testing::spit;
using zenko::testing::withBody;

class DamagedJob : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    writeCatalogue({"ΧΑΛΑΣΜΕΝΟ", "ΚΑΛΟ", "EOF"});
    writeJob(newJobLines("ΚΑΛΟ"), "ΚΑΛΟ");
    // A description holding a byte the Greek code page leaves undefined.
    std::string bytes = crlfFile(withBody(newJobLines("ΧΑΛΑΣΜΕΝΟ"), "ΘΕΣΗ ΣΤΟΙΧΕΙΑ",
                                          {"\"ΟΙΚΟΠΕΔΟ\"", "\"\""}));
    bytes.insert(bytes.find("\"\r\n", bytes.find(zenko::testing::cp1253("ΟΙΚΟΠΕΔΟ"))), "\x81");
    spit(jobPath("ΧΑΛΑΣΜΕΝΟ"), bytes);
    d.state.rootOverride = root_;
    app::registerAllScreens(d);
    d.start("ANOIGMA");
  }
  const std::string& damagedMessage() {
    static const std::string m = READSITE(job("ΧΑΛΑΣΜΕΝΟ")).message();
    return m;
  }
  std::vector<std::string> listed() { return d.screen("ANOIGMA").control("List1")->items; }

  platform::RecordingPort port;
  platform::Desktop d{port};
};

TEST_F(DamagedJob, IsListedWithAMarkAndOpeningItSaysWhyOnce) {
  ASSERT_TRUE(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(listed(), (std::vector<std::string>{listRow("ΧΑΛΑΣΜΕΝΟ", kMarkDamaged, ""),
                                                listRow("ΚΑΛΟ", "", "")}));
  auto before = snapshot();
  ASSERT_TRUE(d.select("ANOIGMA", "List1", 0));
  ASSERT_TRUE(d.click("ANOIGMA", "BUTTONOK"));
  EXPECT_EQ(port.messages, std::vector<std::string>{damagedMessage()});
  EXPECT_EQ(d.active()->name(), "ANOIGMA");
  EXPECT_EQ(snapshot(), before);  // never replaced by a new job
  EXPECT_FALSE(openOrCreateJob(root_, "ΧΑΛΑΣΜΕΝΟ").ok());
}

// The file is damaged while its options screen is up (or the screen is reached another way):
// "ΕΞΟΔΟΣ" and the close box say so once and go back to the manager, changing nothing.
TEST_F(DamagedJob, LeavingTheOptionsScreenIsAlwaysPossible) {
  for (const char* leave : {"Command4", "close box"}) {
    SCOPED_TRACE(leave);
    port.messages.clear();
    ASSERT_TRUE(d.click("ANOIGMA", "BUTTONARXEIOY"));
    ASSERT_TRUE(d.select("ANOIGMA", "List1", 1));
    ASSERT_TRUE(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(d.active()->name(), "EPILOGES");
    const std::string good = slurp(jobPath("ΚΑΛΟ"));
    spit(jobPath("ΚΑΛΟ"), slurp(jobPath("ΧΑΛΑΣΜΕΝΟ")));
    auto before = snapshot();
    ASSERT_TRUE(d.type("EPILOGES", "Text1", "ΝΕΑ ΠΕΡΙΓΡΑΦΗ"));
    if (std::string(leave) == "Command4") {
      ASSERT_TRUE(d.click("EPILOGES", "Command4"));
    } else {
      ASSERT_TRUE(d.close("EPILOGES"));
    }
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(d.active()->name(), "ANOIGMA");
    EXPECT_EQ(snapshot(), before);
    spit(jobPath("ΚΑΛΟ"), good);
  }

  // Shown on a job it cannot read: the message comes once, on the way in.
  port.messages.clear();
  d.state.jobName = "ΧΑΛΑΣΜΕΝΟ";
  d.show("FONTO");
  d.show("EPILOGES");
  ASSERT_TRUE(d.click("EPILOGES", "Command4"));
  EXPECT_EQ(port.messages, std::vector<std::string>{damagedMessage()});
  EXPECT_EQ(d.active()->name(), "ANOIGMA");
}

TEST_F(DamagedJob, DamagedOrMissingJobsCanBeDeleted) {
  writeCatalogue({"ΧΑΜΕΝΟ", "ΧΑΛΑΣΜΕΝΟ", "ΚΑΛΟ", "EOF"});
  ASSERT_TRUE(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(listed().front(), listRow("ΧΑΜΕΝΟ", kMarkMissing, ""));
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(d.select("ANOIGMA", "List1", 0));
    ASSERT_TRUE(d.click("ANOIGMA", "BUTTONDIAGRAFH"));
    ASSERT_TRUE(d.click("NAIOXI", "NAI"));
  }
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(listed(), std::vector<std::string>{listRow("ΚΑΛΟ", "", "")});
  EXPECT_EQ(slurp(catalogue()), "\xCA\xC1\xCB\xCF\r\nEOF\r\n");  // ΚΑΛΟ
  EXPECT_FALSE(text::fileExists(jobPath("ΧΑΛΑΣΜΕΝΟ")));
}

}  // namespace
}  // namespace zenko::jobs
