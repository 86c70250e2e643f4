// The export on disk: zenko-cli export-dxf, the file read back by ezdxf and the structural
// checks, refusals that leave an old file alone, and the atomic write.
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dxf/entities.h"
#include "dxf/export.h"
#include "dxf_fixture.h"

namespace zenko::dxf {
namespace {

using testing::entities;
using testing::L;
using testing::P;
using testing::TempRoot;

struct Run {
  int status;
  std::string out;
};

Run run(const std::string& command) {
  Run r{-1, {}};
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

Run cli(const std::string& root, const std::string& args) {
  return run(std::string(ZENKO_CLI) + " --root " + quote(root) + " " + args);
}

Run checkDxf(const std::string& path) {
  return run("/usr/bin/python3 " + quote(std::string(ZENKO_SOURCE_DIR) + "/tests/dxf/check_dxf.py") + " " +
             quote(path));
}

std::map<std::string, int> summary(const std::string& out) {
  std::map<std::string, int> m;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    auto sp = line.rfind(' ');
    if (sp != std::string::npos && line != "OK") m[line.substr(0, sp)] = std::stoi(line.substr(sp + 1));
  }
  return m;
}

std::string bytesOf(const std::string& path) {
  auto r = text::readFileBytes(path);
  return r ? *r : std::string("<unreadable>");
}

// Every label place, deleted points and lines, heights of every sign, "OXI" and an empty
// height, all six colours, no colour and a colour outside the six, a line of length 0.
const std::vector<P> kPlan = {
    {1000, 2000, "152.345", 1, 1}, {1020, 2003, "-3.5", 1, 2},  {1040, 2010, "0", 1, 3},
    {1035, 2030, "OXI", 1, 4},     {1010, 2035, "9.999", 1, 5}, {995, 2020, "", 1, 6},
    {1015, 2015, "1234.5", 0, 7},  {1025, 2020, "-0.004", 1, 8}, {1005, 2008, "12.1", 1, 7},
};
const std::vector<L> kPlanLines = {
    {1, 2, "0"},        {2, 3, "192"},      {3, 4, "12583104"}, {4, 5, "32768"},
    {5, 6, "12582912"}, {6, 1, "12632256"}, {1, 7, "192"},      {2, 8, ""},
    {3, 5, "0", 0},     {9, 9, "192"},      {8, 9, "65535"},
};

// A plan near the origin, where the limits computed from the points leave little room: the
// title below it, the list beside it and the labels reach beyond them, and a CAD program's
// "zoom to extents" must still show all of it (check_dxf compares ezdxf's bounding box with
// the header's extents).
TEST(ExportFile, TheExtentsCoverEverythingWritten) {
  struct Case {
    const char* what;
    std::vector<P> points;
    const char* args;
  } cases[] = {
      {"near the origin, with heights and a grid",
       {{-12.5, 40.25, "-3.456", 1, 6}, {-52.5, 40.25, "105.5", 1, 4}, {-30, 10, "2", 1, 3}},
       " --scale 500 --heights --grid 10"},
      {"one point at the origin", {{0, 0, "1"}}, ""},
      {"a long thin plan", {{0, 0, "1", 1, 7}, {3, 400, "2", 1, 2}, {-2, 800, "3"}}, " --scale 1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempRoot root;
    testing::makeJob(root.path(), "ΚΕΝΤΡΟ", true, c.points, {{1, static_cast<int>(c.points.size()), "192"}});
    auto r = cli(root.path(), std::string("export-dxf ΚΕΝΤΡΟ") + c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    auto check = checkDxf(root.path() + "ZENKO/QKFILE/ΚΕΝΤΡΟ.DXF");
    EXPECT_EQ(check.status, 0) << check.out;
  }
}

TEST(ExportFile, CliExportReadsBackCleanInEzdxf) {
  TempRoot root;
  auto job = testing::makeJob(root.path(), "ΟΙΚΟΠΕΔΟ", true, kPlan, kPlanLines);
  auto r = cli(root.path(), "export-dxf ΟΙΚΟΠΕΔΟ --scale 500 --heights --grid 10");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, std::string(kMsgDone) + "\n");
  const std::string path = root.path() + "ZENKO/QKFILE/ΟΙΚΟΠΕΔΟ.DXF";
  ASSERT_TRUE(text::fileExists(path));
  EXPECT_EQ(dxfPath(job), path);

  auto check = checkDxf(path);
  ASSERT_EQ(check.status, 0) << check.out;
  auto m = summary(check.out);
  // Grid 990..1050 x 2000..2040 at 10 m: 7 x 5 crosses, 70 arms and the frame.
  // Eight live points, seven with a height; nine lines written (line 9 deleted, line 10 of
  // length 0), eight with a length (line 7 ends on a deleted point).
  std::map<std::string, int> want = {
      {"entities", 132},
      {"type LINE", 74 + 9},
      {"type POINT", 8},
      {"type CIRCLE", 8},
      {"type MTEXT", 8 + 7 + 8 + 1 + 1 + 8},
      {"layer ΚΑΝΑΒΟΣ", 74},
      {"layer ΣΗΜΕΙΑ", 8},
      {"layer ΚΥΚΛΟΙ", 8},
      {"layer ΑΡΙΘΜΟΙ", 8},
      {"layer ΥΨΟΜΕΤΡΑ", 7},
      {"layer ΜΗΚΗ", 8},
      {"layer ΤΙΤΛΟΣ", 1},
      {"layer ΛΙΣΤΑ", 9},
      {"layer ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ", 3},
      {"layer ΓΡΑΜΜΕΣ ΚΟΚΚΙΝΕΣ", 2},
      {"layer ΓΡΑΜΜΕΣ MARGENTA", 1},
      {"layer ΓΡΑΜΜΕΣ ΠΡΑΣΙΝΕΣ", 1},
      {"layer ΓΡΑΜΜΕΣ ΜΠΛΕ", 1},
      {"layer ΓΡΑΜΜΕΣ ΓΚΡΙ", 1},
  };
  EXPECT_EQ(m, want);

  std::vector<std::string> heights, numbers;
  for (const auto& e : entities(bytesOf(path))) {
    if (e.value("8") == "ΥΨΟΜΕΤΡΑ") heights.push_back(e.value("1"));
    if (e.value("8") == "ΑΡΙΘΜΟΙ") numbers.push_back(e.value("71"));
  }
  EXPECT_EQ(heights, (std::vector<std::string>{"(+152.35)", "(-3.50)", "( 0.00)", "(+10.00)", "( 0.00)",
                                               "( 0.00)", "(+12.10)"}));
  // Attachment points of the number labels of points 1 to 6, 8 and 9 (place 7).
  EXPECT_EQ(numbers, (std::vector<std::string>{"8", "2", "4", "6", "7", "1", "3", "9"}));
}

// The file on disk goes out through a small buffer many times over; it must be the very bytes
// of the export built whole.
TEST(ExportFile, AFileWrittenInPiecesIsTheFileBuiltWhole) {
  TempRoot root;
  std::vector<P> pts;
  std::vector<L> lines;
  for (int i = 0; i < 400; ++i)
    pts.push_back({476000 + (i % 20) * 13.7, 4206000 + (i / 20) * 11.3, i % 7 ? "95.5" : "OXI",
                   i % 31 == 5 ? 0 : 1, 1 + i % 8});
  for (int i = 1; i < 400; ++i) lines.push_back({i, i + 1, i % 3 ? "192" : "0"});
  auto job = testing::makeJob(root.path(), "ΜΕΓΑΛΟ", true, pts, lines);
  const ExportRequest req{"500", true, true, "5"};
  ASSERT_TRUE(exportDxf(job, req).ok());
  const std::string onDisk = bytesOf(dxfPath(job));
  ASSERT_GT(onDisk.size(), 10 * DxfOut::kSpillBytes);

  jobs::PointsTable p;
  jobs::LinesTable l;
  ASSERT_TRUE(jobs::readDrawing(job, p, l).ok());
  auto whole = buildDxf(p, l, *jobs::READGENERAL(job), bytesOf(jobs::templatePath(root.path())), req,
                        jobs::templatePath(root.path()));
  ASSERT_TRUE(whole.ok()) << whole.message();
  EXPECT_TRUE(onDisk == *whole) << "sizes " << onDisk.size() << " and " << whole->size();
}

// A disk that fills up half way through the streamed file (the file size limit stands in for
// it): the export says so, the old file stays whole and no temporary is left.
TEST(ExportFile, ADiskFullHalfWayLeavesTheOldFile) {
  TempRoot root;
  std::vector<P> pts;
  for (int i = 0; i < 300; ++i) pts.push_back({100 + (i % 20) * 9.5, 200 + (i / 20) * 7.25, "1.5"});
  auto job = testing::makeJob(root.path(), "D", true, pts, {});
  const std::string path = dxfPath(job);
  ASSERT_TRUE(text::writeFileAtomic(path, "an older export\r\n").ok());

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  struct rlimit small = old;
  small.rlim_cur = 3 * DxfOut::kSpillBytes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto st = exportDxf(job, {"500", true, true, "5"});
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldSignal);

  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ"), std::string::npos) << st.message();
  EXPECT_EQ(bytesOf(path), "an older export\r\n");
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(root.path() + "ZENKO/QKFILE/"))
    names.push_back(f.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"D", "D.DXF"}));

  // Room again: the same export lands.
  ASSERT_TRUE(exportDxf(job, {"500", true, true, "5"}).ok());
  EXPECT_GT(bytesOf(path).size(), 3 * DxfOut::kSpillBytes);
}

TEST(ExportFile, StructuralChecksCatchBrokenFiles) {
  TempRoot root;
  testing::makeJob(root.path(), "A", false, {{0, 0, ""}, {10, 5, ""}}, {{1, 2, "192"}});
  ASSERT_TRUE(exportDxf({root.path(), "A"}, {}).ok());
  const std::string good = bytesOf(root.path() + "ZENKO/QKFILE/A.DXF");
  ASSERT_EQ(checkDxf(root.path() + "ZENKO/QKFILE/A.DXF").status, 0);
  auto replaceFirst = [](std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"LF line ends", replaceFirst(good, "AcDbLine\r\n", "AcDbLine\n"), "CR LF"},
      {"a byte Windows-1253 leaves undefined", replaceFirst(good, "AcDbLine", "AcDb\xAAine"), "Windows-1253"},
      {"a handle twice", replaceFirst(good, "5\r\n03EA\r\n", "5\r\n03E9\r\n"), "used 2 times"},
      {"an owner that does not exist", replaceFirst(good, "330\r\n5E\r\n", "330\r\n5D\r\n"), "missing handle"},
      {"a layer the tables lack", replaceFirst(good, "8\r\n\xCC\xC7\xCA\xC7\r\n", "8\r\nLENGTHS\r\n"),
       "undefined layer"},
      {"a text style the tables lack", replaceFirst(good, "7\r\n\xCC\xC7\xCA\xC7\r\n", "7\r\nLENGTHS\r\n"),
       "undefined text style"},
      {"a handle seed below the handles", replaceFirst(good, "$HANDSEED\r\n5\r\n10000", "$HANDSEED\r\n5\r\n3F0"),
       "HANDSEED"},
  };
  for (const auto& c : cases) {
    const std::string path = root.path() + "broken.dxf";
    ASSERT_TRUE(text::writeFileAtomic(path, c.bytes).ok());
    auto r = checkDxf(path);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.fault), std::string::npos) << c.what << "\n" << r.out;
  }
}

TEST(ExportFile, RefusalsAndFailuresLeaveTheOldFile) {
  TempRoot root;
  auto job = testing::makeJob(root.path(), "B", true, {{0, 0, "1"}, {1000, 1000, "2"}}, {});
  const std::string path = dxfPath(job);
  ASSERT_TRUE(text::writeFileAtomic(path, "an older export\r\n").ok());
  struct Case {
    const char* what;
    ExportRequest req;
    std::string message;
  } cases[] = {
      {"scale 0", {"0", false, false, ""}, kMsgScale},
      {"grid spacing 0", {"", false, true, "0"}, kMsgGridSpacing},
      {"grid too dense", {"", false, true, "1"}, kMsgGridTooDense},
  };
  for (const auto& c : cases) {
    auto st = exportDxf(job, c.req);
    ASSERT_FALSE(st.ok()) << c.what;
    EXPECT_EQ(st.message(), c.message) << c.what;
    EXPECT_EQ(bytesOf(path), "an older export\r\n") << c.what;
  }

  // A disk that fills up while writing: the old file stays whole, no temporary is left.
  text::gFailWriteForTesting = [](const std::string&) { return true; };
  auto st = exportDxf(job, {});
  text::gFailWriteForTesting = nullptr;
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ"), std::string::npos) << st.message();
  EXPECT_EQ(bytesOf(path), "an older export\r\n");
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(root.path() + "ZENKO/QKFILE/")) {
    (void)f;
    ++files;
  }
  EXPECT_EQ(files, 2);  // the job file and the old DXF

  // The template gone: a Greek message naming it, nothing written.
  ASSERT_TRUE(text::removeFile(jobs::templatePath(root.path())).ok());
  st = exportDxf(job, {});
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("ABMHTRA.DXF"), std::string::npos) << st.message();
  EXPECT_NE(st.message().find("ΔΕΝ ΒΡΕΘΗΚΕ"), std::string::npos) << st.message();
  EXPECT_EQ(bytesOf(path), "an older export\r\n");

  // Success replaces the old file.
  ASSERT_TRUE(jobs::initWorkspace(root.path()).ok());
  ASSERT_TRUE(exportDxf(job, {}).ok());
  EXPECT_NE(bytesOf(path), "an older export\r\n");
}

TEST(ExportFile, CliArgumentsAndJobNames) {
  TempRoot root;
  testing::makeJob(root.path(), "C", false, {{0, 0, ""}}, {});
  struct Case {
    std::string args;
    int status;
    std::string output;
  } cases[] = {
      {"export-dxf", 2, "usage: zenko-cli export-dxf NAME [--scale S] [--heights] [--grid D]\n"},
      {"export-dxf C --scale", 2, "usage: zenko-cli export-dxf NAME [--scale S] [--heights] [--grid D]\n"},
      {"export-dxf C --colour 3", 2, "usage: zenko-cli export-dxf NAME [--scale S] [--heights] [--grid D]\n"},
      {"export-dxf C --scale 0", 1, std::string(kMsgScale) + "\n"},
      {"export-dxf C --grid -5", 1, std::string(kMsgGridSpacing) + "\n"},
      {"export-dxf C --scale 250 --grid 2,5", 0, std::string(kMsgDone) + "\n"},
  };
  for (const auto& c : cases) {
    auto r = cli(root.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out, c.output) << c.args;
  }
  // A name that is no plain file name is refused before any path is built from it.
  auto r = cli(root.path(), "export-dxf ../C");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists(root.path() + "ZENKO/C.DXF"));
  EXPECT_FALSE(r.out.empty());
  // A job that does not exist.
  r = cli(root.path(), "export-dxf ΑΛΛΟ");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(text::fileExists(root.path() + "ZENKO/QKFILE/ΑΛΛΟ.DXF"));
}

}  // namespace
}  // namespace zenko::dxf
