// The DXF import: foreign drawings written by ezdxf, our own export read back, bad files, the
// screen reached from the general data, and the lines the solve puts back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "dxf/export.h"
#include "dxf/import_dxf.h"
#include "jobs/imported_lines.h"
#include "jobs/road_fixture.h"
#include "solution/solve.h"

namespace zenko::testing {
namespace {

// Runs a python3 program that writes a DXF with ezdxf to `path`.
void ezdxf(const std::string& base, const std::string& path, const std::string& body) {
  // The body runs after an R2000 document and its modelspace m have been created. The file is
  // saved to the path given as the first argument.
  const std::string script = base + "/make.py";
  spit(script, "import ezdxf, sys\nd = ezdxf.new('R2000')\nm = d.modelspace()\n" + body +
                   "\nd.saveas(sys.argv[1])\n");
  // A nonzero exit, for example when ezdxf is missing or the body is bad, fails the test and
  // prints the body. Because this is a void helper, ASSERT only returns from it, and the caller
  // goes on with a file that may be missing.
  int rc = std::system(("/usr/bin/python3 " + quote(script) + " " + quote(path)).c_str());
  ASSERT_EQ(rc, 0) << body;
}

// A block with its own point (not part of the drawing), a point, an insertion, a closed
// polyline whose third vertex lies 0.4 mm from a LINE's start, an old-style POLYLINE, texts.
const char* kForeign = R"(
b = d.blocks.new('TRIG'); b.add_circle((0, 0), 0.5); b.add_point((7, 7))
d.layers.new('ΟΡΙΑ'); d.layers.new('ΣΗΜΕΙΑ'); d.layers.new('ΑΛΛΟ')
m.add_point((100.5, 200.25, 10.5), dxfattribs={'layer': 'ΣΗΜΕΙΑ'})
m.add_blockref('TRIG', (110, 200, 11), dxfattribs={'layer': 'ΣΗΜΕΙΑ'})
m.add_lwpolyline([(100.5, 200.25), (110, 200), (110, 210.0004)], close=True, dxfattribs={'layer': 'ΟΡΙΑ'})
m.add_line((110, 210), (120, 215), dxfattribs={'layer': 'ΟΡΙΑ'})
m.add_polyline2d([(130, 230), (140, 230)], dxfattribs={'layer': 'ΑΛΛΟ'})
m.add_text('Σ1', dxfattribs={'layer': 'ΣΗΜΕΙΑ', 'insert': (100.8, 200.5)})
m.add_mtext('Κ2', dxfattribs={'layer': 'ΣΗΜΕΙΑ', 'insert': (110.3, 200.4)})
m.add_text('ΜΑΚΡΙΑ', dxfattribs={'layer': 'ΣΗΜΕΙΑ', 'insert': (150, 250)})
)";

// txt builds a path inside the job root's QKTXT folder, snapshot records the job folder byte for
// byte, and mapped reads and maps a file with the given choices. mapped records any failure and
// then returns an empty DxfJob.
class DxfImport : public Road {
 protected:
  std::string txt(const std::string& name) const { return root_ + "ZENKO/QKTXT/" + name; }
  // The job folder's files with their bytes: a refused import must leave them as they were.
  std::vector<std::pair<std::string, std::string>> snapshot() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "ZENKO/QKFILE"))
      files.emplace_back(e.path().string(), slurp(e.path().string()));
    // Sorting by path makes two snapshots comparable whatever order the directory iteration gives.
    std::sort(files.begin(), files.end());
    return files;
  }
  dxf::DxfJob mapped(const std::string& file, const dxf::DxfImportChoices& c) {
    auto content = dxf::readDxfFile(root_, file);
    EXPECT_TRUE(content.ok()) << content.message();
    if (!content) return {};
    auto m = dxf::mapDxf(*content, c);
    EXPECT_TRUE(m.ok()) << m.message();
    return m ? *m : dxf::DxfJob{};
  }
};

struct Want {
  double x, y, z;
  std::string name;
};

// The points are compared in order within 1e-9. The trace number is one-based, so it matches the
// point numbers used in the line pairs.
void expectPoints(const dxf::DxfJob& m, const std::vector<Want>& want) {
  ASSERT_EQ(m.points.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_NEAR(m.points[k].x, want[k].x, 1e-9);
    EXPECT_NEAR(m.points[k].y, want[k].y, 1e-9);
    EXPECT_NEAR(m.points[k].z, want[k].z, 1e-9);
    EXPECT_EQ(m.points[k].name, want[k].name);
  }
}

TEST_F(DxfImport, ForeignDrawingGivesPointsNamesAndLinesByLayer) {
  ezdxf(base_, txt("ΞΕΝΟ.DXF"), kForeign);
  dxf::DxfImportChoices all;
  all.lines = true;
  auto m = mapped("ΞΕΝΟ", all);  // a bare name gets its extension
  // The block's own point is not in the drawing; 110,210.0004 and 110,210 are one point.
  expectPoints(m, {{100.5, 200.25, 10.5, "Σ1"},
                   {110, 200, 11, "Κ2"},
                   {110, 210.0004, 0, ""},
                   {120, 215, 0, ""},
                   {130, 230, 0, ""},
                   {140, 230, 0, ""}});
  // Expected true here, where the point and the insertion carry z values of 10.5 and 11.
  EXPECT_TRUE(m.heights);
  using Pair = std::pair<int, int>;
  // The pairs use the point numbers above. The closed polyline gives 1-2, 2-3 and the closing 3-1.
  // The LINE joins 3 to 4 because its start merged into point 3. The old-style polyline gives 5-6.
  EXPECT_EQ(m.lines, (std::vector<Pair>{{1, 2}, {2, 3}, {3, 1}, {3, 4}, {5, 6}}));

  // names is the distance within which a text names a point. The first text lies (0.3, 0.25) from
  // point 1, about 0.39 away, so it names the point at 1.0 but not at 0.3. The second text lies
  // (0.3, 0.4) from point 2, exactly 0.5 away.
  struct Case {
    std::vector<std::string> layers;
    double names;
    std::vector<Want> points;
    size_t lines;
  };
  // With only the polyline-and-line layer, the points keep z 0 and no names, and only that layer's
  // four lines remain.
  const Case cases[] = {
      {{"ΣΗΜΕΙΑ"}, 1.0, {{100.5, 200.25, 10.5, "Σ1"}, {110, 200, 11, "Κ2"}}, 0},
      // Texts of a layer not taken name nothing; a distance below theirs names nothing either.
      {{"ΟΡΙΑ"}, 1.0, {{100.5, 200.25, 0, ""}, {110, 200, 0, ""}, {110, 210.0004, 0, ""},
                       {120, 215, 0, ""}}, 4},
      {{"ΣΗΜΕΙΑ"}, 0.3, {{100.5, 200.25, 10.5, ""}, {110, 200, 11, ""}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers[0] + " " + std::to_string(c.names));
    dxf::DxfImportChoices ch;
    ch.layers = c.layers;
    ch.lines = true;
    ch.nameDistance = c.names;
    auto r = mapped("ΞΕΝΟ.DXF", ch);
    expectPoints(r, c.points);
    EXPECT_EQ(r.lines.size(), c.lines);
  }
}

TEST_F(DxfImport, StoredAsKeyboardJobAndTheSolveKeepsItsLines) {
  ezdxf(base_, txt("A.DXF"), kForeign);
  openNewJob("ΑΓΡΟΣ");
  dxf::DxfImportChoices c;
  c.layers = {"ΟΡΙΑ", "ΣΗΜΕΙΑ"};
  c.lines = true;
  auto r = dxf::importDxf(job(), "A.DXF", c);
  ASSERT_TRUE(r.ok()) << r.message();
  auto g = jobs::READGENERAL(job());
  ASSERT_TRUE(g.ok());
  // Among the first 18 options, only 1 and 5 are set after the import.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(g->options[i], i == 1 || i == 5) << i;
  // The first general text holds the point count, 4.
  EXPECT_EQ(g->texts[0], "4");
  auto pts = jobs::READPOINTCOORDS(job());
  ASSERT_TRUE(pts.ok());
  ASSERT_EQ(pts->size(), 4u);
  // The merged point keeps the polyline's 210.0004, not the LINE's 210. The value is stored as
  // text with a leading space.
  EXPECT_EQ((*pts)[2][1].str(), " 210.0004");
  EXPECT_EQ((*pts)[3][2].str(), " 0");
  // Each row of the .PTS file holds the point number, the name (possibly empty) and an empty last
  // field.
  EXPECT_EQ(fileLines(jobPath() + ".PTS"),
            (std::vector<std::string>{"1,Σ1,", "2,Κ2,", "3,,", "4,,"}));

  // Two solves must give the same four live lines, so the imported lines are put back each time
  // and not added a second time.
  for (int run = 0; run < 2; ++run) {  // solving twice gives the same drawing
    auto s = solution::solveProcedure(job());
    ASSERT_TRUE(s.written) << (s.messages.empty() ? "" : s.messages[0]);
    jobs::PointsTable p;
    jobs::LinesTable l;
    ASSERT_OK(jobs::readDrawing(job(), p, l));
    ASSERT_EQ(p.N, 4);
    EXPECT_DOUBLE_EQ(p[1].Z.num(), 10.5);
    ASSERT_EQ(l.M, 4);
    const int ends[4][2] = {{1, 2}, {2, 3}, {3, 1}, {3, 4}};
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(l[i].START.num(), ends[i - 1][0]);
      EXPECT_EQ(l[i].END.num(), ends[i - 1][1]);
      EXPECT_TRUE(l[i].live());
    }
  }

  // Points retyped elsewhere: a line whose end moved is not put back.
  auto moved = *pts;
  moved[3][0] = jobs::Field::text(" 121");
  ASSERT_OK(jobs::WRITEPOINTCOORDS(job(), moved));
  ASSERT_TRUE(solution::solveProcedure(job()).written);
  jobs::LinesTable l;
  jobs::PointsTable p;
  ASSERT_OK(jobs::readDrawing(job(), p, l));
  EXPECT_EQ(l.M, 3);

  // Imported again without lines: the kept lines go.
  c.lines = false;
  ASSERT_TRUE(dxf::importDxf(job(), "A.DXF", c).ok());
  EXPECT_FALSE(std::filesystem::exists(jobs::importedLinesPath(job())));
  ASSERT_TRUE(solution::solveProcedure(job()).written);
  ASSERT_OK(jobs::readDrawing(job(), p, l));
  EXPECT_EQ(l.M, 0);
}

TEST_F(DxfImport, OurOwnExportReadBackGivesEveryLivePoint) {
  openNewJob("ΠΗΓΗ");
  struct Pt {
    double x, y, z;
    int status;
  };
  // The fifth point differs from the second by only 0.0005 in X, and the third has status 0.
  const std::vector<Pt> src = {{473512.347, 4205333.019, 12.5, 1}, {473530.001, 4205340.5, 13, 1},
                               {473500, 4205300, 0, 0},           {473490.123, 4205350.987, -1.25, 1},
                               {473530.0005, 4205340.5, 13, 1}};
  jobs::PointsTable p;
  for (const auto& s : src) {
    auto& r = p.append();
    r.X = jobs::Field::number(s.x);
    r.Y = jobs::Field::number(s.y);
    r.Z = jobs::Field::number(s.z);
    r.STATUS = jobs::Field::number(s.status);
    r.LABELPOS = jobs::Field::number(1);
  }
  jobs::LinesTable l;
  auto& line = l.append();
  line.START = jobs::Field::number(1);
  line.END = jobs::Field::number(4);
  line.COLOUR = jobs::Field::number(192);
  line.STATUS = jobs::Field::number(1);
  ASSERT_OK(jobs::WRITEDRAWING(job(), p, l));
  // The default request writes the job's .DXF. It is copied into the text folder so that mapped
  // finds it by name.
  ASSERT_OK(dxf::exportDxf(job(), dxf::ExportRequest{}));
  std::filesystem::copy_file(jobPath() + ".DXF", txt("ΠΙΣΩ.DXF"));

  dxf::DxfImportChoices c;
  c.layers = {"ΣΗΜΕΙΑ", "ΑΡΙΘΜΟΙ"};
  auto m = mapped("ΠΙΣΩ.DXF", c);
  // Point 5 lies 0.5 mm from point 2: one point. The deleted point 3 was not exported.
  ASSERT_EQ(m.points.size(), 3u);
  const int from[] = {1, 2, 4};
  for (size_t k = 0; k < 3; ++k) {
    const auto& s = src[static_cast<size_t>(from[k] - 1)];
    EXPECT_NEAR(m.points[k].x, s.x, 0.001);
    EXPECT_NEAR(m.points[k].y, s.y, 0.001);
    // The name comes from the exported number label of the source point.
    EXPECT_EQ(m.points[k].name, std::to_string(from[k]));  // the number label names it
  }
}

TEST_F(DxfImport, BadFilesAreRefusedAndChangeNothing) {
  openNewJob("ΑΓΡΟΣ");
  ezdxf(base_, txt("ΚΥΚΛΟΙ.DXF"), "m.add_circle((1, 1), 2)\nm.add_text('Α', dxfattribs={'insert': (1, 1)})");
  ezdxf(base_, txt("ΕΝΑ.DXF"), "m.add_point((1, 2))");
  // The length argument of 22 keeps the \x1a and the NUL: the 18 characters of text plus CR LF
  // make 20, and those two bytes make 22. A plain C-string constructor would stop at the NUL.
  spit(txt("BIN.DXF"), std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk");
  spit(txt("JUNK.DXF"), "this is not a drawing\nat all\n");
  struct Case {
    std::string file;
    std::vector<std::string> layers;
    std::string message;
  };
  const Case cases[] = {
      {"BIN.DXF", {}, "ΔΥΑΔΙΚΟ (BINARY) DXF"},
      {"JUNK.DXF", {}, "ΔΕΝ ΕΙΝΑΙ ΑΡΧΕΙΟ DXF"},
      {"ΚΥΚΛΟΙ.DXF", {}, "ΔΕΝ ΒΡΕΘΗΚΕ ΚΑΝΕΝΑ ΣΗΜΕΙΟ ΣΤΟ ΑΡΧΕΙΟ"},
      {"ΕΝΑ.DXF", {"ΟΡΙΑ"}, "ΤΟ ΣΤΡΩΜΑ (LAYER) \"ΟΡΙΑ\" ΔΕΝ ΥΠΑΡΧΕΙ ΣΤΟ ΑΡΧΕΙΟ"},
      {"ΚΑΝΕΝΑ.DXF", {}, "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ"},
  };
  // One snapshot is taken before all the cases and compared after each one, so none of the refused
  // imports may touch the job's files.
  const auto before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dxf::DxfImportChoices ch;
    ch.layers = c.layers;
    auto r = dxf::importDxf(job(), c.file, ch);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message().find(c.message), std::string::npos) << r.message();
    EXPECT_EQ(snapshot(), before);
  }
  // The command-line import into a new job names a layer the file lacks. It must exit with 1 and
  // create no job folder.
  auto cli = runProgram(ZENKO_CLI, {"--root", root_, "import-dxf", "ΝΕΟ", "ΕΝΑ", "--layers", "Χ"},
                        base_ + "/run");
  EXPECT_EQ(cli.rc, 1);
  EXPECT_FALSE(std::filesystem::exists(root_ + "ZENKO/QKFILE/ΝΕΟ"));  // no job left behind
}

TEST_F(DxfImport, GeneralDataOptionThreeLeadsToTheImportScreen) {
  ezdxf(base_, txt("ΣΧΕΔΙΟ.DXF"), kForeign);
  openNewJob("ΑΓΡΟΣ");
  openGeneralData();
  ASSERT_OK(d.click("GENIKADEDOMENA", "Option1(3)"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  ASSERT_EQ(active(), "DEDOMENADXF");
  ASSERT_OK(d.type("DEDOMENADXF", "Text1", "ΣΧΕΔΙΟ.DXF"));
  ASSERT_OK(d.leave("DEDOMENADXF", "Text1"));
  // Each item shows the layer, two spaces and its count of modelspace entities. The first layer
  // has the polyline and the LINE (2), the second has the point, the insertion and three texts
  // (5), and the third has one polyline. The block's own point is not counted.
  EXPECT_EQ(ctl("DEDOMENADXF", "List1").items,
            (std::vector<std::string>{"ΟΡΙΑ  (2)", "ΣΗΜΕΙΑ  (5)", "ΑΛΛΟ  (1)"}));
  ASSERT_OK(d.select("DEDOMENADXF", "List1", 0));
  ASSERT_OK(d.select("DEDOMENADXF", "List1", 2));
  // Picking item 2 a second time deselects it, so Text2 holds only the first layer.
  ASSERT_OK(d.select("DEDOMENADXF", "List1", 2));  // picked twice: taken away again
  EXPECT_EQ(text("DEDOMENADXF", "Text2"), "ΟΡΙΑ");
  // With Check1 clicked, the import keeps four lines: the three polyline sides and the LINE.
  ASSERT_OK(d.click("DEDOMENADXF", "Check1"));
  ASSERT_OK(d.click("DEDOMENADXF", "Command2"));
  ASSERT_FALSE(port.messages.empty());
  EXPECT_TRUE(port.messages.back().starts_with(" 4 ΣΗΜΕΙA ΒΡΕΘΗΚΑΝ")) << port.messages.back();
  EXPECT_EQ(active(), "GENIKADEDOMENA");
  // Control returns to the general data screen, with option 1 chosen and Text1(0) showing the
  // point count.
  EXPECT_EQ(ctl("GENIKADEDOMENA", "Option1(1)").value, 1);
  EXPECT_EQ(ctl("GENIKADEDOMENA", "Text1(0)").text, "4");
  auto lines = jobs::readImportedLines(job());
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines->size(), 4u);
}

TEST_F(DxfImport, SearchButtonFillsTheFieldFromTheFileDialog) {
  ezdxf(base_, txt("ΣΧΕΔΙΟ.DXF"), kForeign);
  const std::string elsewhere = base_ + "/ΑΛΛΟΥ/ΑΠΟΤΥΠΩΣΗ.dxf";
  std::filesystem::create_directories(base_ + "/ΑΛΛΟΥ");
  ezdxf(base_, elsewhere, "m.add_point((1, 2, 3), dxfattribs={'layer': 'Κ'})");
  openNewJob("ΑΓΡΟΣ");
  openGeneralData();
  ASSERT_OK(d.click("GENIKADEDOMENA", "Option1(3)"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  ASSERT_EQ(active(), "DEDOMENADXF");
  EXPECT_EQ(ctl("DEDOMENADXF", "Command3").caption, "ΑΝΑΖΗΤΗΣΗ...");

  // A file of the text folder is shown by its bare name, as if typed; the dialog opens there.
  d.fileAnswers.answers = {txt("ΣΧΕΔΙΟ.DXF")};
  // The dialog opens in the text folder with a *.dxf filter. The chosen file from that folder is
  // shown by its bare name, and its layers are listed just as after typing it.
  ASSERT_OK(d.click("DEDOMENADXF", "Command3"));
  ASSERT_EQ(d.fileAnswers.asked.size(), 1u);
  EXPECT_EQ(d.fileAnswers.asked[0].folder, root_ + "ZENKO/QKTXT/");
  EXPECT_NE(d.fileAnswers.asked[0].filter.find("*.dxf"), std::string::npos);
  EXPECT_EQ(text("DEDOMENADXF", "Text1"), "ΣΧΕΔΙΟ.DXF");
  EXPECT_EQ(ctl("DEDOMENADXF", "List1").items,
            (std::vector<std::string>{"ΟΡΙΑ  (2)", "ΣΗΜΕΙΑ  (5)", "ΑΛΛΟ  (1)"}));

  // Cancelled: the field and the layers stay as they were.
  ASSERT_OK(d.click("DEDOMENADXF", "Command3"));
  EXPECT_EQ(d.fileAnswers.asked.size(), 2u);
  EXPECT_EQ(text("DEDOMENADXF", "Text1"), "ΣΧΕΔΙΟ.DXF");
  EXPECT_EQ(ctl("DEDOMENADXF", "List1").items.size(), 3u);

  // A file elsewhere keeps its whole path and is the one read.
  d.fileAnswers.answers = {elsewhere};
  // A file outside the text folder keeps its full path in Text1. Its single layer is listed with
  // one entity, and that file is the one the import reads.
  ASSERT_OK(d.click("DEDOMENADXF", "Command3"));
  EXPECT_EQ(text("DEDOMENADXF", "Text1"), elsewhere);
  EXPECT_EQ(ctl("DEDOMENADXF", "List1").items, (std::vector<std::string>{"Κ  (1)"}));
  ASSERT_OK(d.click("DEDOMENADXF", "Command2"));
  ASSERT_FALSE(port.messages.empty());
  EXPECT_TRUE(port.messages.back().starts_with(" 1 ΣΗΜΕΙA ΒΡΕΘΗΚΑΝ")) << port.messages.back();
  auto pts = jobs::READPOINTCOORDS(job());
  ASSERT_TRUE(pts.ok());
  ASSERT_EQ(pts->size(), 1u);
  EXPECT_DOUBLE_EQ((*pts)[0][0].num(), 1);
  EXPECT_DOUBLE_EQ((*pts)[0][1].num(), 2);
}

}  // namespace
}  // namespace zenko::testing
