// The job catalogue LISTFILES and the job manager's list.
#include "jobs/catalogue.h"

#include <gtest/gtest.h>

#include <functional>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "text/codec.h"

namespace zenko::jobs {
namespace {

using zenko::testing::cp1253;
using zenko::testing::crlfFile;
using zenko::testing::slurp;
using zenko::testing::spit;

// Builds the names prefix+1 to prefix+n, so names(3) gives J1, J2, J3 and any n below 1 gives an
// empty list; the capacity cases use it to fill a catalogue to an exact count.
std::vector<std::string> names(int n, const std::string& prefix = "J") {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

// Takes the vector by value and appends one line to the copy, so plus(names(n), "EOF") gives n
// names closed by the end marker while the caller's vector stays as it was.
std::vector<std::string> plus(std::vector<std::string> v, const std::string& last) {
  v.push_back(last);
  return v;
}

class Catalogue : public zenko::testing::Workspace {
 protected:
  // Creates the job file and then writes its site section with the description and owners that
  // listJobs shows in a row; the catalogue is not touched, so each test writes the catalogue lines
  // itself.
  void makeJob(const std::string& name, const std::string& description, const std::string& owners) {
    ASSERT_TRUE(NEWJOBFILE(job(name)));
    ASSERT_TRUE(WRITESITE(job(name), {description, owners}));
  }
};

// An empty LISTFILES is a valid catalogue: both readers succeed with no names, and the first
// addition writes the name and then EOF, each ended by CRLF and encoded as cp1253.
TEST_F(Catalogue, AnEmptyCatalogueListsNothingAndCreateWritesNameAndEof) {
  spit(catalogue(), "");
  auto read = readCatalogueNames(root_);
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read->empty());
  auto rows = listJobs(root_);
  ASSERT_TRUE(rows.ok());
  EXPECT_TRUE(rows->empty());
  ASSERT_TRUE(addToCatalogueNew(root_, "ΕΡΓΟ 1", *read));
  EXPECT_EQ(slurp(catalogue()), cp1253("ΕΡΓΟ 1\r\nEOF\r\n"));
}

// Each case pairs the catalogue lines with the names expected: reading stops at the first EOF (so
// A after it is dropped), a file without EOF gives every line, and commas and leading blanks stay
// part of a name.
TEST_F(Catalogue, NamesAreReadUpToEof) {
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"B", "A", "EOF"}, {"B", "A"}},
      {{"B", "EOF", "A", "EOF"}, {"B"}},
      {{"B", "A"}, {"B", "A"}},  // no "EOF": every line is a name
      {{"EOF"}, {}},
      {{"ΕΡΓΟ, ΑΘΗΝΑ", " ΚΕΝΟ", "EOF"}, {"ΕΡΓΟ, ΑΘΗΝΑ", " ΚΕΝΟ"}},
  };
  for (const auto& [lines, want] : cases) {
    writeCatalogue(lines);
    auto got = readCatalogueNames(root_);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(*got, want);
  }
}

// addToCatalogueNew puts the new name ahead of the existing ones, and listJobs keeps the catalogue
// order, so B becomes row 0 in both places.
TEST_F(Catalogue, NewestFirstInTheCatalogueAndTheList) {
  writeCatalogue({"A", "EOF"});
  makeJob("A", "ΠΡΩΤΟ", "ΙΔΙΟΚΤΗΤΗΣ Α");
  makeJob("B", "ΔΕΥΤΕΡΟ", "ΙΔΙΟΚΤΗΤΗΣ Β");
  ASSERT_TRUE(addToCatalogueNew(root_, "B", *readCatalogueNames(root_)));
  EXPECT_EQ(slurp(catalogue()), "B\r\nA\r\nEOF\r\n");
  auto rows = listJobs(root_);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ(selectRow((*rows)[0]), "B");
  EXPECT_EQ(selectRow((*rows)[1]), "A");
  // A row's description and owners come from the job file's site section, not from the catalogue.
  EXPECT_EQ((*rows)[0], listRow("B", "ΔΕΥΤΕΡΟ", "ΙΔΙΟΚΤΗΤΗΣ Β"));
}

// ΧΑΜΕΝΟ has no file and gets kMarkMissing; ΧΑΛΑΣΜΕΝΟ has a file that cannot be read and gets
// kMarkDamaged; "../x" gets no row at all.
TEST_F(Catalogue, ACataloguedJobWithoutAReadableFileIsListedWithAMark) {
  writeCatalogue({"ΧΑΜΕΝΟ", "A", "../x", "ΧΑΛΑΣΜΕΝΟ", "EOF"});
  makeJob("A", "ΠΕΡΙΓΡΑΦΗ", "");
  spit(jobPath("ΧΑΛΑΣΜΕΝΟ"), "\"ZENKO\"\r\n\x81\r\n");
  std::string before = slurp(catalogue());
  auto rows = listJobs(root_);
  ASSERT_TRUE(rows.ok());
  // A name that is no file name was not written by the program and cannot be a job.
  EXPECT_EQ(*rows, (std::vector<std::string>{listRow("ΧΑΜΕΝΟ", kMarkMissing, ""),
                                             listRow("A", "ΠΕΡΙΓΡΑΦΗ", ""),
                                             listRow("ΧΑΛΑΣΜΕΝΟ", kMarkDamaged, "")}));
  EXPECT_EQ(selectRow((*rows)[2]), "ΧΑΛΑΣΜΕΝΟ");
  // Listing only reads: the catalogue bytes are the same afterwards, marks and the skipped name
  // included.
  EXPECT_EQ(slurp(catalogue()), before);
}

TEST_F(Catalogue, ListRowColumns) {
  // A 20-character name: 5 blanks before the description; the row selects the full name.
  std::string name20 = "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥ";
  std::string row = listRow(name20, "ΠΕΡΙΓΡΑΦΗ", "ΚΑΠΟΙΟΣ");
  // Columns are counted in code points: the name is padded to 25 (20 + 5), and the description to
  // 85 (9 letters + 76 blanks), so the owners begin after 110.
  EXPECT_EQ(row, name20 + "     " + "ΠΕΡΙΓΡΑΦΗ" + std::string(85 - 9, ' ') + "ΚΑΠΟΙΟΣ");
  EXPECT_EQ(selectRow(row), name20);

  // A 3-character name and a 60-character description: the owners start at column 111.
  std::string desc60;
  // Each piece is 10 code points (five letters, a blank, four letters), so six of them give 60.
  for (int i = 0; i < 6; ++i) desc60 += "ΑΒΓΔΕ ΖΗΘΙ";
  ASSERT_EQ(text::codePointCount(desc60), 60u);
  row = listRow("ΕΡΓ", desc60, "ΟΝΟΜΑΤΑ");
  // 3 + 22 blanks fill the 25-column name field, and 60 + 25 blanks fill the 85-column description
  // field, so 110 code points come before the 7 of the owners.
  EXPECT_EQ(text::codePointCount(row), 110u + 7u);
  // utf8Prefix returns the bytes of the first 110 code points, so the rest of the row is exactly
  // the owners.
  EXPECT_EQ(row.substr(text::utf8Prefix(row, 110).size()), "ΟΝΟΜΑΤΑ");
  // The first 28 code points are the 3-letter name, its 22 blanks and the first 3 letters of the
  // description.
  EXPECT_EQ(text::utf8Prefix(row, 28), "ΕΡΓ" + std::string(22, ' ') + "ΑΒΓ");
  EXPECT_EQ(selectRow(row), "ΕΡΓ");

  // Blanks inside a name are kept; only the padding goes.
  EXPECT_EQ(selectRow(listRow("ΕΡΓΟ 1", "", "")), "ΕΡΓΟ 1");
  EXPECT_EQ(selectRow(listRow("a", "", "")), "a");
  // An empty row gives an empty name, not a failure.
  EXPECT_EQ(selectRow(""), "");
}

TEST_F(Catalogue, ListRowsComeFromTheJobFiles) {
  std::string desc60(60, 'D');
  writeCatalogue({"ΑΒΓ", "EOF"});
  makeJob("ΑΒΓ", desc60, "ΟΝΟΜΑΤΑ");
  auto rows = listJobs(root_);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  // The same widths as listRow: 3 + 22 = 25 and 60 + 25 = 85, then the owners.
  std::string want = "ΑΒΓ" + std::string(22, ' ') + desc60 + std::string(25, ' ') + "ΟΝΟΜΑΤΑ";
  EXPECT_EQ((*rows)[0], want);
}

// The copy and join variant reads no names: it puts C first, keeps every line, duplicates and
// lines after a first EOF included, and adds EOF where none was; an empty catalogue becomes C then
// EOF.
TEST_F(Catalogue, CopyAndJoinVariantKeepsEveryLine) {
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"B", "A", "EOF"}, {"C", "B", "A", "EOF"}},
      {{}, {"C", "EOF"}},
      {{"B", "A"}, {"C", "B", "A", "EOF"}},  // no "EOF": no name is lost
      {{"B", "B", "EOF"}, {"C", "B", "B", "EOF"}},
  };
  for (const auto& [lines, want] : cases) {
    writeCatalogue(lines);
    ASSERT_TRUE(addToCatalogueCopy(root_, "C"));
    EXPECT_EQ(slurp(catalogue()), crlfFile(want));
  }
}

// Only lines equal to the whole name go: "AA" and "A " stay. Removing a name that is not there
// succeeds and leaves the bytes as they were.
TEST_F(Catalogue, RemoveDropsEveryEqualLine) {
  writeCatalogue({"A", "B", "A", "AA", "A ", "EOF"});
  ASSERT_TRUE(removeFromCatalogue(root_, "A"));
  EXPECT_EQ(slurp(catalogue()), crlfFile({"B", "AA", "A ", "EOF"}));
  ASSERT_TRUE(removeFromCatalogue(root_, "ΚΑΝΕΝΑ"));
  EXPECT_EQ(slurp(catalogue()), crlfFile({"B", "AA", "A ", "EOF"}));
}

TEST_F(Catalogue, CapacitiesAreRefusedWithAMessageAndNothingChanged) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::function<bool()> op;
    bool ok;
  };
  // Every case counts against kMaxListed: a catalogue may hold n names, never n + 1.
  const int n = kMaxListed;
  // Listing takes n and refuses n + 1, and reading names for a new job already refuses n + 1. New
  // and copy succeed from n - 1 (making n) but not from n, and this holds even when the EOF is
  // missing. Delete works at n but refuses n + 1.
  const Case cases[] = {
      {"list all", plus(names(n), "EOF"), [&] { return listJobs(root_).ok(); }, true},
      {"list one more", plus(names(n + 1), "EOF"), [&] { return listJobs(root_).ok(); }, false},
      {"create past the capacity", plus(names(n + 1), "EOF"), [&] { return readCatalogueNames(root_).ok(); },
       false},
      {"create the last", plus(names(n - 1), "EOF"),
       [&] { return addToCatalogueNew(root_, "N", *readCatalogueNames(root_)).ok(); }, true},
      {"create one more", plus(names(n), "EOF"),
       [&] { return addToCatalogueNew(root_, "N", *readCatalogueNames(root_)).ok(); }, false},
      // One capacity for all: copy and join make the last job the catalogue holds but not one
      // more, and delete works on a full catalogue.
      {"copy to the last", plus(names(n - 1), "EOF"),
       [&] { return addToCatalogueCopy(root_, "C").ok(); }, true},
      {"copy to one more", plus(names(n), "EOF"),
       [&] { return addToCatalogueCopy(root_, "C").ok(); }, false},
      {"copy without EOF to one more", names(n),
       [&] { return addToCatalogueCopy(root_, "C").ok(); }, false},
      {"delete from a full one", plus(names(n), "EOF"),
       [&] { return removeFromCatalogue(root_, "J1").ok(); }, true},
      {"delete from one more", plus(names(n + 1), "EOF"),
       [&] { return removeFromCatalogue(root_, "J1").ok(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeCatalogue(c.lines);
    auto before = snapshot();
    EXPECT_EQ(c.op(), c.ok);
    // Only refused cases are compared with the snapshot, because a successful operation is meant
    // to change the files.
    if (!c.ok) {
      EXPECT_EQ(snapshot(), before);
    }
  }
  // The listing refusal must name the capacity; the copy and delete refusals below have fixed
  // texts that differ between "already n" and "more than n".
  writeCatalogue(plus(names(n + 1), "EOF"));
  auto r = listJobs(root_);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.message().find(std::to_string(n)), std::string::npos) << r.message();
  writeCatalogue(plus(names(n), "EOF"));
  auto st = addToCatalogueCopy(root_, "C");
  EXPECT_EQ(st.message(), "Ο ΚΑΤΑΛΟΓΟΣ ΤΩΝ ΕΡΓΑΣΙΩΝ ΕΧΕΙ ΗΔΗ " + std::to_string(n) +
                                 " ΕΡΓΑΣΙΕΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ");
  writeCatalogue(plus(names(n + 1), "EOF"));
  st = removeFromCatalogue(root_, "J1");
  EXPECT_EQ(st.message(),
            "Ο ΚΑΤΑΛΟΓΟΣ ΤΩΝ ΕΡΓΑΣΙΩΝ ΕΧΕΙ ΠΕΡΙΣΣΟΤΕΡΕΣ ΑΠΟ " + std::to_string(n) +
                " ΕΡΓΑΣΙΕΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ");
}

// Without a LISTFILES, all four calls fail and create nothing, including a catalogue.
TEST_F(Catalogue, AMissingOrForeignCatalogueIsReported) {
  auto before = snapshot();
  EXPECT_FALSE(listJobs(root_).ok());
  EXPECT_FALSE(readCatalogueNames(root_).ok());
  EXPECT_FALSE(addToCatalogueCopy(root_, "C").ok());
  EXPECT_FALSE(removeFromCatalogue(root_, "C").ok());
  EXPECT_EQ(snapshot(), before);

  // A catalogue holding a byte outside its encoding is refused in the same way, and it stays byte
  // for byte as it was.
  spit(catalogue(), "A\r\n\x81\r\nEOF\r\n");
  before = snapshot();
  EXPECT_FALSE(listJobs(root_).ok());
  EXPECT_FALSE(addToCatalogueCopy(root_, "C").ok());
  EXPECT_FALSE(removeFromCatalogue(root_, "A").ok());
  EXPECT_EQ(snapshot(), before);
}

// Greek letters are written as escapes here: on screen they cannot be told from the Latin ones,
// which is the point.
const std::string kGreekT = "\u03A4", kGreekX = "\u03A7", kGreekO = "\u039F", kGreekA = "\u0391";

// lookAlikeKey replaces each Greek letter that shares its shape with a Latin one by that Latin
// letter, in capitals and in small letters alike, and leaves every other character alone.
TEST_F(Catalogue, GreekAndLatinLettersOfOneShapeHaveOneKey) {
  const std::pair<std::string, std::string> cases[] = {
      {kGreekT + kGreekX + kGreekT, "TXT"},
      {"TXT", "TXT"},
      {"\u0391\u0392\u0395\u0396\u0397\u0399\u039A\u039C\u039D\u039F\u03A1\u03A4\u03A5\u03A7",
       "ABEZHIKMNOPTYX"},
      {"\u03B1\u03BD\u03BF\u03C1\u03C5\u03C7", "avopux"},
      // Letters without a twin stay as they are.
      {"\u0393\u0394\u03A3 \u03BB1", "\u0393\u0394\u03A3 \u03BB1"},
      {"\u0393" + kGreekA, "\u0393A"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(lookAlikeKey(name), key) << name;
}

// A look-alike must be catalogued, have a job file, and give the same key while being spelled
// differently: the exact name, a name without a file (ΧΑΜΕΝΟ) and a different key (TXT1) all give
// nothing.
TEST_F(Catalogue, ALookAlikeIsACataloguedJobWithItsFileThatIsNotTheName) {
  makeJob("TXT", "", "");
  makeJob("ΟΙΚΟΠΕΔΟ", "", "");
  writeCatalogue({"ΧΑΜΕΝΟ", "TXT", "ΟΙΚΟΠΕΔΟ", "EOF"});  // ΧΑΜΕΝΟ has no file
  const std::string greekTxt = kGreekT + kGreekX + kGreekT;
  EXPECT_EQ(catalogueLookAlike(root_, greekTxt), std::optional<std::string>("TXT"));
  EXPECT_EQ(catalogueLookAlike(root_, "TXT"), std::nullopt);  // the job itself
  EXPECT_EQ(catalogueLookAlike(root_, "XAMENO"), std::nullopt);
  EXPECT_EQ(catalogueLookAlike(root_, "OIKOΠEΔO"), std::optional<std::string>("ΟΙΚΟΠΕΔΟ"));
  EXPECT_EQ(catalogueLookAlike(root_, "TXT1"), std::nullopt);

  EXPECT_EQ(msgLookAlike(greekTxt, "TXT"),
            "ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ TXT ΠΟΥ ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ " + greekTxt +
                " ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ " + greekTxt +
                " ΤΑ ΓΡΑΜΜΑΤΑ 1, 2, 3 ΕΙΝΑΙ ΕΛΛΗΝΙΚΑ ΑΝΤΙ ΛΑΤΙΝΙΚΩΝ");
  // One letter each way.
  const std::string mixed = "T" + kGreekX;
  // Letters are counted from 1 in the typed name: letter 2 is Greek where the job has a Latin one,
  // and letter 1 is Latin where the job has a Greek one, so the message has one clause for each
  // direction.
  EXPECT_EQ(msgLookAlike(mixed, kGreekT + "X"),
            "ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ " + kGreekT + "X ΠΟΥ ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ " + mixed +
                " ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ " + mixed +
                " ΤΟ ΓΡΑΜΜΑ 2 ΕΙΝΑΙ ΕΛΛΗΝΙΚΟ ΑΝΤΙ ΛΑΤΙΝΙΚΟΥ ΚΑΙ ΤΟ ΓΡΑΜΜΑ 1 ΕΙΝΑΙ ΛΑΤΙΝΙΚΟ ΑΝΤΙ "
                "ΕΛΛΗΝΙΚΟΥ");
  // The hint follows a message only when there is a look-alike.
  EXPECT_EQ(withLookAlike(root_, "ΑΛΛΟ", "ΔΕΝ ΒΡΕΘΗΚΕ"), "ΔΕΝ ΒΡΕΘΗΚΕ");
  // With a look-alike, the hint follows the message after a full stop and two blanks; without one,
  // the message is returned unchanged.
  EXPECT_EQ(withLookAlike(root_, greekTxt, "ΔΕΝ ΒΡΕΘΗΚΕ"),
            "ΔΕΝ ΒΡΕΘΗΚΕ.  " + msgLookAlike(greekTxt, "TXT"));
}

}  // namespace
}  // namespace zenko::jobs
