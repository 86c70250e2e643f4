// Creating, opening, copying and deleting jobs, with the catalogue kept in step.
#include "jobs/lifecycle.h"

#include <gtest/gtest.h>

#include <functional>

#include "jobs/catalogue.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "text/files.h"

namespace zenko::jobs {
namespace {

using zenko::testing::cp1253;
using zenko::testing::crlfFile;
using zenko::testing::newJobLines;
using zenko::testing::slurp;
using zenko::testing::spit;

class Lifecycle : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    spit(catalogue(), "");
  }
  // Makes the next atomic write of `path` fail, as a full disk would.
  void failWritesOf(const std::string& path) {
    text::gFailWriteForTesting = [path](const std::string& p) { return p == path; };
  }
};

TEST_F(Lifecycle, CreateOnAnEmptyCatalogue) {
  auto r = openOrCreateJob(root_, "ΕΡΓΟ 1");
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_TRUE(r->isNew);
  EXPECT_EQ(slurp(jobPath("ΕΡΓΟ 1")), crlfFile(newJobLines("ΕΡΓΟ 1")));
  EXPECT_EQ(slurp(catalogue()), cp1253("ΕΡΓΟ 1\r\nEOF\r\n"));
}

TEST_F(Lifecycle, ASecondJobGoesAboveAndAnExistingOneOpens) {
  ASSERT_TRUE(openOrCreateJob(root_, "A").ok());
  ASSERT_TRUE(WRITESITE(job("A"), {"ΠΕΡΙΓΡΑΦΗ Α", ""}));
  ASSERT_TRUE(openOrCreateJob(root_, "B")->isNew);
  EXPECT_EQ(slurp(catalogue()), "B\r\nA\r\nEOF\r\n");

  auto before = snapshot();
  auto r = openOrCreateJob(root_, "A");
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r->isNew);
  EXPECT_EQ(snapshot(), before);  // opening writes nothing
}

TEST_F(Lifecycle, ACataloguedNameWithoutItsFileIsCreatedAfresh) {
  writeCatalogue({"B", "A", "EOF"});
  writeJob(newJobLines("B"), "B");
  auto r = openOrCreateJob(root_, "A");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->isNew);
  EXPECT_EQ(slurp(jobPath("A")), crlfFile(newJobLines("A")));
  EXPECT_EQ(slurp(catalogue()), "A\r\nB\r\nA\r\nEOF\r\n");  // the older line stays
}

TEST_F(Lifecycle, AJobFileOutsideTheCatalogueIsKeptNotReplaced) {
  auto lines = zenko::testing::withBody(newJobLines("ΠΑΛΙΟ"), "ΘΕΣΗ ΣΤΟΙΧΕΙΑ",
                                        {"\"ΠΟΛΥΤΙΜΑ ΔΕΔΟΜΕΝΑ\"", "\"\""});
  writeJob(lines, "ΠΑΛΙΟ");
  writeCatalogue({"A", "EOF"});
  auto r = openOrCreateJob(root_, "ΠΑΛΙΟ");
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_FALSE(r->isNew);
  EXPECT_EQ(slurp(jobPath("ΠΑΛΙΟ")), crlfFile(lines));
  EXPECT_EQ(slurp(catalogue()), cp1253("ΠΑΛΙΟ\r\nA\r\nEOF\r\n"));

  // Something that is not a job file is refused, and nothing is changed.
  spit(jobPath("ΞΕΝΟ"), "not a job file\r\n");
  auto before = snapshot();
  auto bad = openOrCreateJob(root_, "ΞΕΝΟ");
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bad.message().empty());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Lifecycle, CreateFailuresLeaveNothingBehind) {
  auto before = snapshot();
  for (const char* bad : {"../x", "a/b", "..", "CON", "x.DXF", "EOF", "name "}) {
    auto r = openOrCreateJob(root_, bad);
    EXPECT_FALSE(r.ok()) << bad;
    EXPECT_EQ(snapshot(), before) << bad;
  }
  failWritesOf(catalogue());
  EXPECT_FALSE(openOrCreateJob(root_, "A").ok());
  EXPECT_EQ(snapshot(), before);  // the new job file went again
  failWritesOf(jobPath("A"));
  EXPECT_FALSE(openOrCreateJob(root_, "A").ok());
  EXPECT_EQ(snapshot(), before);

  // A full catalogue takes no new job: the listing could not show them all.
  text::gFailWriteForTesting = nullptr;
  std::vector<std::string> full;
  for (int i = 1; i <= kMaxListed; ++i) full.push_back("J" + std::to_string(i));
  full.push_back("EOF");
  writeCatalogue(full);
  before = snapshot();
  auto r = openOrCreateJob(root_, "A");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find(std::to_string(kMaxListed)), std::string::npos) << r.message();
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(listJobs(root_).ok());

  std::filesystem::remove(catalogue());
  before = snapshot();
  EXPECT_FALSE(openOrCreateJob(root_, "A").ok());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Lifecycle, CopyIsByteForByteAndListedFirst) {
  writeCatalogue({"ΠΗΓΗ", "EOF"});
  auto lines = zenko::testing::withBody(newJobLines("ΠΗΓΗ"), "ΘΕΣΗ ΣΤΟΙΧΕΙΑ",
                                        {"\"ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ\"", "\"ΝΙΚΟΛΑΟΥ\""});
  writeJob(lines, "ΠΗΓΗ");
  ASSERT_TRUE(copyJob(root_, "ΠΗΓΗ", "ΑΝΤΙΓΡΑΦΟ"));
  EXPECT_EQ(slurp(jobPath("ΑΝΤΙΓΡΑΦΟ")), crlfFile(lines));  // the preamble keeps the old name
  EXPECT_EQ(slurp(catalogue()), cp1253("ΑΝΤΙΓΡΑΦΟ\r\nΠΗΓΗ\r\nEOF\r\n"));
  auto rows = listJobs(root_);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0], listRow("ΑΝΤΙΓΡΑΦΟ", "ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ", "ΝΙΚΟΛΑΟΥ"));
  EXPECT_EQ((*rows)[1], listRow("ΠΗΓΗ", "ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ", "ΝΙΚΟΛΑΟΥ"));
}

// The names of an import's points and the lines it brought stand beside the job file: they go
// with the job when it is copied or deleted, and a job named like one of them is never touched.
TEST_F(Lifecycle, SideFilesFollowTheJobOnCopyAndDelete) {
  writeCatalogue({"A.LNS", "A", "EOF"});
  writeJob(newJobLines("A"), "A");
  writeJob(newJobLines("A.LNS"), "A.LNS");  // a job of its own, not A's lines
  spit(jobPath("A") + ".PTS", "1,S1,\r\n");
  const std::string lnsJob = slurp(jobPath("A.LNS"));
  ASSERT_TRUE(copyJob(root_, "A", "B"));
  EXPECT_EQ(slurp(jobPath("B") + ".PTS"), "1,S1,\r\n");
  EXPECT_FALSE(text::fileExists(jobPath("B") + ".LNS"));
  ASSERT_TRUE(deleteJob(root_, "A"));
  EXPECT_FALSE(text::fileExists(jobPath("A")));
  EXPECT_FALSE(text::fileExists(jobPath("A") + ".PTS"));
  EXPECT_EQ(slurp(jobPath("A.LNS")), lnsJob);
  EXPECT_EQ(slurp(jobPath("B") + ".PTS"), "1,S1,\r\n");

  // A side file that cannot be written takes the whole copy back.
  failWritesOf(jobPath("C") + ".PTS");
  EXPECT_FALSE(copyJob(root_, "B", "C"));
  text::gFailWriteForTesting = nullptr;
  EXPECT_FALSE(text::fileExists(jobPath("C")));
  EXPECT_FALSE(text::fileExists(jobPath("C") + ".PTS"));
  EXPECT_EQ(slurp(catalogue()), "B\r\nA.LNS\r\nEOF\r\n");
}

TEST_F(Lifecycle, CopyRefusalsChangeNothing) {
  writeCatalogue({"B", "A", "EOF"});
  writeJob(newJobLines("A"), "A");
  writeJob(newJobLines("B"), "B");
  auto before = snapshot();

  auto st = copyJob(root_, "A", "B");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.message(), "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  Η ΕΡΓΑΣΙΑ B ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ");
  EXPECT_EQ(snapshot(), before);

  const std::pair<const char*, const char*> refused[] = {
      {"ΧΑΜΕΝΟ", "C"},  // no source file
      {"A", "../C"},   {"A", "C/D"}, {"../A", "C"}, {"A", "NUL"},
  };
  for (const auto& [from, to] : refused) {
    st = copyJob(root_, from, to);
    EXPECT_FALSE(st.ok()) << from << " -> " << to;
    EXPECT_FALSE(st.message().empty());
    EXPECT_EQ(snapshot(), before) << from << " -> " << to;
  }

  failWritesOf(catalogue());
  EXPECT_FALSE(copyJob(root_, "A", "C").ok());
  EXPECT_EQ(snapshot(), before);  // the copy went again

  text::gFailWriteForTesting = nullptr;
  // A full catalogue: a copy would be one job more than it holds.
  auto full = std::vector<std::string>(kMaxListed, "X");
  full.push_back("EOF");
  writeCatalogue(full);
  before = snapshot();
  EXPECT_FALSE(copyJob(root_, "A", "C").ok());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Lifecycle, TwoHundredAndFiftyJobsAreCopiedAndDeleted) {
  std::vector<std::string> names;
  for (int i = 250; i >= 1; --i) names.push_back("J" + std::to_string(i));
  auto lines = names;
  lines.push_back("EOF");
  writeCatalogue(lines);
  for (const auto& n : names) writeJob(newJobLines(n), n);
  ASSERT_TRUE(copyJob(root_, "J1", "ΝΕΟ"));
  ASSERT_TRUE(deleteJob(root_, "J7"));
  ASSERT_TRUE(deleteJob(root_, "ΝΕΟ"));
  lines.erase(std::find(lines.begin(), lines.end(), "J7"));
  EXPECT_EQ(slurp(catalogue()), crlfFile(lines));
  EXPECT_FALSE(std::filesystem::exists(jobPath("J7")));
  EXPECT_FALSE(std::filesystem::exists(jobPath("ΝΕΟ")));
  EXPECT_EQ(listJobs(root_)->size(), 249u);
}

TEST_F(Lifecycle, DeleteRemovesTheFileAndEveryCatalogueLine) {
  writeCatalogue({"A", "B", "A", "EOF"});
  writeJob(newJobLines("A"), "A");
  writeJob(newJobLines("B"), "B");
  ASSERT_TRUE(deleteJob(root_, "A"));
  EXPECT_FALSE(std::filesystem::exists(jobPath("A")));
  EXPECT_EQ(slurp(catalogue()), "B\r\nEOF\r\n");
  auto rows = listJobs(root_);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(selectRow((*rows)[0]), "B");
}

TEST_F(Lifecycle, DeleteRefusalsChangeNothing) {
  writeCatalogue({"A", "B", "EOF"});
  writeJob(newJobLines("A"), "A");
  auto before = snapshot();
  for (const char* bad : {"../A", "", "ΚΑΝΕΝΑ"}) {
    auto st = deleteJob(root_, bad);
    EXPECT_FALSE(st.ok()) << bad;
    EXPECT_FALSE(st.message().empty());
    EXPECT_EQ(snapshot(), before) << bad;
  }

  text::gFailWriteForTesting = nullptr;
  auto lines = std::vector<std::string>(kMaxListed + 1, "X");
  lines.insert(lines.begin(), "A");
  writeCatalogue(lines);
  before = snapshot();
  EXPECT_FALSE(deleteJob(root_, "A").ok());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Lifecycle, DeletingAJobWhoseFileWentDropsItsCatalogueLines) {
  writeCatalogue({"B", "A", "B", "EOF"});
  writeJob(newJobLines("A"), "A");
  ASSERT_TRUE(deleteJob(root_, "B"));
  EXPECT_EQ(slurp(catalogue()), "A\r\nEOF\r\n");
  EXPECT_TRUE(std::filesystem::exists(jobPath("A")));
}

// Each step of a delete failing in turn, and both writes at once: the job is whole (its file
// under its name and catalogued) or gone, and nothing else is left behind.
TEST_F(Lifecycle, DeleteUnderAFailingDiskLeavesTheJobWholeOrGone) {
  const std::string jobFile = jobPath("A");
  const std::string cat = catalogue();
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> fail;
    bool gone;
  } cases[] = {
      {"catalogue rewrite", [cat](const std::string& p) { return p == cat; }, false},
      {"job file removal", [jobFile](const std::string& p) { return p == jobFile; }, false},
      {"nothing", [](const std::string&) { return false; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeCatalogue({"B", "A", "EOF"});
    writeJob(newJobLines("A"), "A");
    writeJob(newJobLines("B"), "B");
    auto before = snapshot();
    text::gFailWriteForTesting = c.fail;
    auto st = deleteJob(root_, "A");
    text::gFailWriteForTesting = nullptr;
    EXPECT_EQ(st.ok(), c.gone);
    if (c.gone) {
      EXPECT_EQ(slurp(cat), "B\r\nEOF\r\n");
      EXPECT_FALSE(std::filesystem::exists(jobFile));
    } else {
      EXPECT_FALSE(st.message().empty());
      EXPECT_EQ(snapshot(), before);
    }
    std::filesystem::remove(jobFile);
  }
}

// A name typed with Greek capitals where the catalogued job has the Latin ones of the same shape:
// whatever the manager's name box was asked to do, the message names the job that is there.
TEST_F(Lifecycle, ANameThatOnlyLooksLikeACataloguedJobNamesThatJob) {
  ASSERT_OK(openOrCreateJob(root_, "TXT"));
  const std::string greek = "\u03A4\u03A7\u03A4";
  const std::string hint = ".  ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ TXT ΠΟΥ ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ " +
                           greek + " ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ " + greek +
                           " ΤΑ ΓΡΑΜΜΑΤΑ 1, 2, 3 ΕΙΝΑΙ ΕΛΛΗΝΙΚΑ ΑΝΤΙ ΛΑΤΙΝΙΚΩΝ";
  auto before = snapshot();
  struct Case {
    const char* what;
    std::function<std::string()> run;  // the message
    std::string message;
  };
  const Case cases[] = {
      {"copy", [&] { return copyJob(root_, greek, "ΝΕΟ").message(); },
       "ΔΕΝ ΕΓΙΝΕ Η ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ.  ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + greek + hint},
      {"delete", [&] { return deleteJob(root_, greek).message(); },
       "ΔΕΝ ΕΓΙΝΕ Η ΔΙΑΓΡΑΦΗ.  ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + greek + hint},
      // Not made anew: two jobs the list could not tell apart.
      {"open or create", [&] { return openOrCreateJob(root_, greek).message(); },
       "ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΝΕΑ ΕΡΓΑΣΙΑ " + greek + hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.message);
    EXPECT_EQ(snapshot(), before);
  }
  // The name itself, and a name that merely shares letters, work as ever.
  auto opened = openOrCreateJob(root_, "TXT");
  ASSERT_TRUE(opened.ok()) << opened.message();
  EXPECT_FALSE(opened->isNew);
  opened = openOrCreateJob(root_, "\u03A4\u03A7\u03A41");
  ASSERT_TRUE(opened.ok()) << opened.message();
  EXPECT_TRUE(opened->isNew);
}

}  // namespace
}  // namespace zenko::jobs
