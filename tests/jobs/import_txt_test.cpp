// Coordinates from an instrument's text file, on tiny files written by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/import_txt.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "text/files.h"

namespace zenko::jobs {
namespace {

using zenko::testing::cp1253;
using zenko::testing::fileLines;
using zenko::testing::lineIndex;
using zenko::testing::spit;

// The fixed text that every success message carries right after the point count, which is written
// with a leading blank, as in " 5".
const std::string kDone =
    " ΣΗΜΕΙA ΒΡΕΘΗΚΑΝ ΣΤΟ ΑΡΧΕΙΟ ΤΑ ΟΠΟΙΑ ΣΤΟ ΕΞΗΣ ΑΝΤΙΜΕΤΩΠΙΖΟΝΤΑΙ ΩΣ ΣΗΜΕΙΑ ΠΟΥ ΔΟΘΗΚΑΝ "
    "ΑΠΟ ΤΟ ΠΛΗΚΤΡΟΛΟΓΙΟ";

using Rec = std::vector<std::string>;  // X, Y, Z as stored

// Fixture on the shared workspace: root_, job(), jobPath() and snapshot() come from it, and each
// helper below acts on that one job.
class ImportTxt : public zenko::testing::Workspace {
 protected:
  // A job whose general data ask for a text file, with or without heights.
  void makeJob(bool heights) {
    // The job file has to exist before WRITEGENERAL can put general data into it.
    ASSERT_OK(NEWJOBFILE(job()));
    GeneralData g;
    g.options[2] = true;
    // The heights choice flips options[5] when true and options[4] when false, beside options[2],
    // which is set in both cases.
    g.options[heights ? 5 : 4] = true;
    ASSERT_OK(WRITEGENERAL(job(), g));
  }
  void writeTxt(const std::string& name, const std::string& bytes) {
    // Text files are looked up under ZENKO/QKTXT of the workspace root, so the test writes them
    // there byte for byte.
    spit(root_ + "ZENKO/QKTXT/" + name, bytes);
  }
  std::vector<Rec> stored() {
    // If the read fails, a non-fatal failure is recorded and an empty list comes back, so the
    // caller's comparison fails as well instead of crashing on a bad result.
    auto r = READPOINTCOORDS(job());
    EXPECT_TRUE(r.ok()) << r.message();
    std::vector<Rec> out;
    if (r.ok())
      for (const auto& c : *r) out.push_back({c[0].str(), c[1].str(), c[2].str()});
    return out;
  }
};

// Ends every line with CR LF, the last one included, e.g. {"a", "b"} gives "a\r\nb\r\nb"… more
// exactly "a\r\nb\r\n".
std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST_F(ImportTxt, StationsFirstThenTheOtherPointsAndTheJobTurnsToTypedCoordinates) {
  ASSERT_OK(NEWJOBFILE(job()));
  GeneralData g;
  // Several options and two texts are set before the import so the test can check which of them
  // survive the rewrite of the general data.
  for (int i : {2, 3, 5, 7, 9, 16}) g.options[i] = true;
  g.texts[1] = "4";
  g.texts[5] = "1000";
  ASSERT_OK(WRITEGENERAL(job(), g));
  // The second line has quoted fields and blanks around values; the name "2S" does not begin with
  // S, yet it is still stored among the stations.
  writeTxt("MET.TXT", crlf({"P1,100.50,200.25,10", "\"S1\", 1000 , 2000.75,\"5.5\"",
                            "P2,-0.5,3,0", "2S,7,8,9", "P3,1e3,2,-3.25"}));

  auto r = importTxt(job(), "MET");
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r->count, 5);
  EXPECT_EQ(importMessage(*r), " 5" + kDone);
  // Stored text puts a blank before non-negative values and drops a leading zero, e.g. "-0.5"
  // becomes "-.5", "1e3" becomes " 1000" and "100.50" becomes " 100.5".
  EXPECT_EQ(stored(), (std::vector<Rec>{{" 1000", " 2000.75", " 5.5"},
                                        {" 7", " 8", " 9"},
                                        {" 100.5", " 200.25", " 10"},
                                        {"-.5", " 3", " 0"},
                                        {" 1000", " 2", "-3.25"}}));

  // Option 1 set and the rest of its group cleared, 5 kept, 6 to 17 cleared; only the count.
  auto lines = fileLines(jobPath());
  // Adding 1 skips the section's opening line, so the comparison starts at its first value.
  size_t at = lineIndex(lines, "\"<<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"") + 1;
  std::vector<std::string> want;
  for (int i = 0; i < 18; ++i) want.push_back(i == 1 || i == 5 ? "#TRUE#" : "#FALSE#");
  // After the 18 flags come three empty values and the quoted count "5"; neither the "4" nor the
  // "1000" set before the import remains.
  want.insert(want.end(), {"", "", "", "\"5\""});
  for (int i = 1; i < 23; ++i) want.push_back("\"\"");
  want.push_back("\">>ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"");
  want.push_back("\"<<VISIBLE ΔΕΔΟΜΕΝΩΝ\"");
  // In the visibility section only the first six flags are on.
  for (int i = 0; i < 18; ++i) want.push_back(i <= 5 ? "#TRUE#" : "#FALSE#");
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 23; ++i) want.push_back(i == 0 ? "#TRUE#" : "#FALSE#");
  for (int i = 0; i < 7; ++i) want.push_back("#FALSE#");
  want.push_back("\">>VISIBLE ΔΕΔΟΜΕΝΩΝ\"");
  // The iterator offsets are cast to long so the size_t positions can be added to vector
  // iterators.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at),
                                     lines.begin() + static_cast<long>(at + want.size())),
            want);
}

TEST_F(ImportTxt, FilesAndLinesAsInstrumentsWriteThem) {
  struct Case {
    const char* what;
    bool heights;
    std::string file, bytes, typed;
    std::vector<Rec> points;
    // Most cases leave these empty, so by default they expect no skipped or stopping lines at all.
    std::vector<int> skipped = {}, stopped = {};
  };
  const std::vector<Case> kCases = {
      {"extension appended", false, "MET.TXT", crlf({"P1,1,2"}), "MET", {{" 1", " 2", "OXI"}}},
      {"lower-case extension found", false, "points.txt", crlf({"P1,1,2"}), "points",
       {{" 1", " 2", "OXI"}}},
      {"name ending in .txt used as typed", false, "a.txt", crlf({"P1,1,2"}), "a.txt",
       {{" 1", " 2", "OXI"}}},
      {"other case of a typed extension", false, "MET.TXT", crlf({"P1,1,2"}), "MET.txt",
       {{" 1", " 2", "OXI"}}},
      {"EOF skipped, an empty line ends each pass", false, "E.TXT",
       crlf({"S1,1,1", "P1,2,2", "EOF", "P2,3,3", "", "S2,4,4", "P3,5,5"}), "E",
       {{" 1", " 1", "OXI"}, {" 2", " 2", "OXI"}, {" 3", " 3", "OXI"}}},
      {"without heights every Z is OXI", false, "Z.TXT", crlf({"P1,1,2,99.5", "S1,3,4,5"}), "Z",
       {{" 3", " 4", "OXI"}, {" 1", " 2", "OXI"}}},
      {"with heights an empty or OXI height is none", true, "Z.TXT",
       crlf({"P1,1,2,", "P2,3,4,\"OXI\"", "P3,5,6,0.25"}), "Z",
       {{" 1", " 2", "OXI"}, {" 3", " 4", "OXI"}, {" 5", " 6", " .25"}}},
      {"quotes and blanks around fields", true, "Q.TXT",
       crlf({"  \"P,1\" ,  \" 12.5 \" , \"-3\"  ,\t7 "}), "Q", {{" 12.5", "-3", " 7"}}},
      {"too few fields end the pass", true, "F.TXT",
       crlf({"S1,1,1,1", "P1,2,2,2", "P2,3,3", "P3,4,4,4"}), "F",
       {{" 1", " 1", " 1"}, {" 2", " 2", " 2"}}, {}, {3}},
      {"non-numbers are left out, not made 0", true, "H.TXT",
       crlf({"Name,X,Y,Z", "P1,1,2,3", "P2,abc,5,6", "S1,7,8,9m", "P3,4,5,6"}), "H",
       {{" 1", " 2", " 3"}, {" 4", " 5", " 6"}}, {4, 1, 3}},
      {"UTF-8 with a byte order mark and Greek names", false, "U.TXT",
       "\xEF\xBB\xBF" + crlf({"\"ΣΗΜΕΙΟ Α\",1,2", "S1 \"ΒΑΣΗ\",3,4"}), "U",
       {{" 3", " 4", "OXI"}, {" 1", " 2", "OXI"}}},
      {"Windows-1253 with Greek names", false, "W.TXT",
       cp1253(crlf({"\"ΣΗΜΕΙΟ Α\",1,2", "S1 \"ΒΑΣΗ\",3,4"})), "W",
       {{" 3", " 4", "OXI"}, {" 1", " 2", "OXI"}}},
      {"LF line ends and no line end at the last line", false, "L.TXT", "P1,1,2\nP2,3,4", "L",
       {{" 1", " 2", "OXI"}, {" 3", " 4", "OXI"}}},
  };
  // Each case starts from an empty text folder and a freshly written job, so no file from an
  // earlier case can be found.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_ + "ZENKO/QKTXT");
    std::filesystem::create_directories(root_ + "ZENKO/QKTXT");
    makeJob(c.heights);
    writeTxt(c.file, c.bytes);
    // The name is passed as a user would type it; the import appends .TXT when it is missing and
    // finds the file whatever the case of its extension.
    auto r = importTxt(job(), c.typed);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(stored(), c.points);
    EXPECT_EQ(r->count, static_cast<int>(c.points.size()));
    EXPECT_EQ(r->skipped, c.skipped);
    EXPECT_EQ(r->stopped, c.stopped);
    // Nothing is written into the text folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "ZENKO/QKTXT"), {}), 1);
  }
}

TEST_F(ImportTxt, TheMessageNamesTheLinesLeftOut) {
  // The three members are the count, the skipped lines and the stopping line; each non-empty list
  // adds its own clause after kDone.
  ImportResult r{2, {1, 4}, {9}};
  EXPECT_EQ(importMessage(r), " 2" + kDone +
                                  ".  ΔΕΝ ΔΙΑΒΑΣΤΗΚΑΝ 2 ΓΡΑΜΜΕΣ ΜΕ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΠΟΥ ΔΕΝ ΕΙΝΑΙ "
                                  "ΑΡΙΘΜΟΙ (ΓΡΑΜΜΕΣ 1, 4).  Η ΑΝΑΓΝΩΣΗ ΣΤΑΜΑΤΗΣΕ ΣΕ ΓΡΑΜΜΗ ΜΕ "
                                  "ΛΙΓΟΤΕΡΑ ΣΤΟΙΧΕΙΑ (ΓΡΑΜΜΗ 9)");
}

TEST_F(ImportTxt, RefusalsChangeNothing) {
  std::string many;
  // 100001 lines is one more than a job holds, so the import is refused before anything is stored.
  for (int i = 0; i < 100001; ++i) many += "P" + std::to_string(i) + ",1,2\r\n";
  struct Case {
    const char* what;
    std::string file, bytes, typed, message;
  };
  const std::vector<Case> kCases = {
      {"missing file", "", "", "NONE", "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ"},
      {"a separator", "", "", "../QKFILE/ΕΡΓΟ", ""},
      {"a backslash", "", "", "..\\x", ""},
      {"two dots", "", "", "..", ""},
      {"a folder", "DIR.TXT", "", "DIR", "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ"},
      {"more points than a job holds", "M.TXT", many, "M",
       "ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ 100001 ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ 100000. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"no point at all", "N.TXT", crlf({"Name,X,Y", "", "P1,1,2"}), "N",
       "ΔΕΝ ΒΡΕΘΗΚΕ ΚΑΝΕΝΑ ΣΗΜΕΙΟ ΣΤΟ ΑΡΧΕΙΟ (ΓΡΑΜΜΕΣ ΧΩΡΙΣ ΑΡΙΘΜΟΥΣ: 1). ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ "
       "ΑΛΛΑΓΗ"},
      {"neither UTF-8 nor Windows-1253", "B.TXT", "P1,1,2\r\n\x81\xFF,3,4\r\n", "B", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_ + "ZENKO/QKTXT");
    std::filesystem::create_directories(root_ + "ZENKO/QKTXT");
    makeJob(false);
    // A point is stored beforehand so the snapshot shows that a refusal keeps the old points.
    ASSERT_OK(WRITEPOINTCOORDS(job(), {{Field::text(" 5"), Field::text(" 6"), Field::text("OXI")}}));
    // A folder named DIR.TXT stands where the file would be, so the lookup finds a directory and
    // must report the file as not found.
    if (c.what == std::string("a folder"))
      std::filesystem::create_directories(root_ + "ZENKO/QKTXT/" + c.file);
    else if (!c.file.empty())
      writeTxt(c.file, c.bytes);
    auto before = snapshot();
    auto r = importTxt(job(), c.typed);
    ASSERT_FALSE(r.ok());
    if (!c.message.empty()) {
      EXPECT_EQ(r.message(), c.message);
    }
    // The whole workspace, job file included, must be byte for byte as before the refused import.
    EXPECT_EQ(snapshot(), before);
  }
  // A separator is refused by name, before any path is looked at.
  auto r = importFilePath(root_, "../QKFILE/ΕΡΓΟ");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.message().find("ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ"), std::string::npos) << r.message();
}

// Builds the expected refusal for a line whose coordinate lies beyond 1e9 in absolute value.
std::string msgFarOut(int line) {
  return "Η ΓΡΑΜΜΗ " + std::to_string(line) +
         " ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ 1000000000 Μ ΚΑΤΑ ΑΠΟΛΥΤΗ ΤΙΜΗ, ΠΟΥ ΤΟ "
         "ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
}

TEST_F(ImportTxt, CoordinatesBeyondAMillionKilometresAreRefusedByLine) {
  struct Case {
    const char* what;
    bool heights;
    std::vector<std::string> lines;
    int refusedLine;  // 0: imported as `kept`
    Rec kept = {};
  };
  const Case cases[] = {
      {"X just over", false, {"P1,1,2", "P2,1000000000.01,5"}, 2},
      {"Y far below", false, {"P1,-1e10,2"}, 1},
      {"X beyond a double", false, {"P1,1,2", "P2,3,4", "P3,1e400,5"}, 3},
      {"Z over", true, {"P1,1,2,3", "P2,1,2,-2e9"}, 2},
      {"a station and a point: the first line named", false, {"P1,1,2", "P2,5e9,2", "S1,7e9,1"}, 2},
      {"exactly the bound",
       true,
       {"P1,1e9,-1000000000,1E+9"},
       0,
       {" 1000000000", "-1000000000", " 1000000000"}},
      {"Z not read without heights", false, {"P1,1,2,9e99"}, 0, {" 1", " 2", "OXI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeJob(c.heights);
    ASSERT_OK(
        WRITEPOINTCOORDS(job(), {{Field::text(" 5"), Field::text(" 6"), Field::text("OXI")}}));
    writeTxt("FAR.TXT", crlf(c.lines));
    auto before = snapshot();
    auto r = importTxt(job(), "FAR");
    // A refusedLine of zero means the import must succeed.
    if (c.refusedLine) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.message(), msgFarOut(c.refusedLine));
      EXPECT_EQ(snapshot(), before);
    } else {
      ASSERT_TRUE(r.ok()) << r.message();
      // Only the imported point is left: the " 5"/" 6" point written before is replaced, not kept
      // beside it.
      EXPECT_EQ(stored(), std::vector<Rec>{c.kept});
    }
  }
}

TEST_F(ImportTxt, AFailedWriteLeavesTheJobAsItWas) {
  makeJob(true);
  writeTxt("MET.TXT", crlf({"P1,1,2,3"}));
  auto before = snapshot();
  // While this hook returns true, every file write fails, so the import cannot reach the disk.
  text::gFailWriteForTesting = [](const std::string&) { return true; };
  auto r = importTxt(job(), "MET");
  // The hook is cleared before the checks, so snapshot() and the retry below write and read
  // normally.
  text::gFailWriteForTesting = nullptr;
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(snapshot(), before);
  // One rewrite carries sections 2, 3 and 4: they change together or not at all.
  ASSERT_TRUE(importTxt(job(), "MET").ok());
  // The retry succeeding after the failure shows the first attempt left nothing half-written in
  // the way.
  EXPECT_EQ(stored(), (std::vector<Rec>{{" 1", " 2", " 3"}}));
}

// Sections 2, 3 and 4 go to disk in one write of the job file, so no single failing write can
// leave the general data of a typed-in job beside the old points.
TEST_F(ImportTxt, AnImportIsOneWriteOfTheJobFile) {
  makeJob(true);
  writeTxt("MET.TXT", crlf({"P1,1,2,3", "S1,4,5,6"}));
  std::vector<std::string> written;
  // Returning false lets each write go through; the hook only records which path was written.
  text::gFailWriteForTesting = [&](const std::string& path) {
    written.push_back(path);
    return false;
  };
  auto r = importTxt(job(), "MET");
  text::gFailWriteForTesting = nullptr;
  ASSERT_TRUE(r.ok()) << r.message();
  // Exactly one write, and it is to the job file, so sections 2, 3 and 4 land together.
  EXPECT_EQ(written, std::vector<std::string>{jobPath()});
}

}  // namespace
}  // namespace zenko::jobs
