// A text that reads back as a section marker or as the end of the file is refused by every
// writer and where it is typed: otherwise the save reports success and the section is lost.
#include <gtest/gtest.h>

#include <functional>

#include "app/all_screens.h"
#include "jobs/drawing_tables.h"
#include "jobs/catalogue.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "platform/desktop.h"

namespace zenko::jobs {
namespace {

using zenko::testing::slurp;

class StructureText : public zenko::testing::Workspace {};

const char* const kStructure[] = {"EOF", ">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ", "<<ΘΕΣΗ ΣΤΟΙΧΕΙΑ", "<<ΣΗΜΕΙΑ",
                                  ">>ΓΡΑΜΜΕΣ", ">>ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ"};
// Close to a marker, but not one: stored and read back as typed.
const char* const kPlain[] = {" EOF", "EOF ", "eof", "EOFS", "<<", ">>", "<<ΣΗΜΕΙΑ ", "<ΣΗΜΕΙΑ",
                              ">>ΑΛΛΗ ΕΝΟΤΗΤΑ", "<< ΣΗΜΕΙΑ"};

// Every writer, storing `t` in one of its text fields.
struct Writer {
  const char* what;
  std::function<Status(const JobRef&, const std::string&)> write;
  std::function<std::string(const JobRef&)> readBack;  // the stored text
};

std::vector<Writer> writers() {
  auto coord = [](const std::string& t) { return CoordRecord{Field::number(1), Field::number(2), Field::text(t)}; };
  return {
      {"WRITESITE", [](const JobRef& j, const std::string& t) { return WRITESITE(j, {"Α", t}); },
       [](const JobRef& j) { return READSITE(j)->owners; }},
      {"WRITEGENERAL",
       [](const JobRef& j, const std::string& t) {
         GeneralData g;
         g.texts[4] = t;
         return WRITEGENERAL(j, g);
       },
       [](const JobRef& j) { return READGENERAL(j)->texts[4]; }},
      // Four records, the structure text in the first: a record section must not lose three.
      {"WRITEPOINTCOORDS",
       [coord](const JobRef& j, const std::string& t) {
         return WRITEPOINTCOORDS(j, {coord(t), coord("A"), coord("B"), coord("C")});
       },
       [](const JobRef& j) {
         auto r = READPOINTCOORDS(j);
         return r->size() == 4 ? (*r)[0][2].str() : "lost records";
       }},
      {"WRITESTATIONCOORDS",
       [coord](const JobRef& j, const std::string& t) { return WRITESTATIONCOORDS(j, {coord(t)}); },
       [](const JobRef& j) { return (*READSTATIONCOORDS(j))[0][2].str(); }},
      {"WRITETRAVERSEOBS",
       [](const JobRef& j, const std::string& t) {
         TraverseRecord r;
         r[5] = Field::text(t);
         return WRITETRAVERSEOBS(j, {r});
       },
       [](const JobRef& j) { return (*READTRAVERSEOBS(j))[0][5].str(); }},
      {"WRITEBRANCH",
       [](const JobRef& j, const std::string& t) {
         BranchRecord r;
         r[7] = Field::text(t);
         return WRITEBRANCH(j, {r});
       },
       [](const JobRef& j) { return (*READBRANCH(j))[0][7].str(); }},
      {"WRITESTATIONPOINTS",
       [](const JobRef& j, const std::string& t) {
         StationBlock b;
         b.points.push_back({Field::number(1), Field::number(2), Field::number(3), Field::text(t)});
         return WRITESTATIONPOINTS(j, 1, 1, b);
       },
       [](const JobRef& j) { return (**READSTATIONPOINTS(j, 1)).points.at(0)[3].str(); }},
      {"WRITEDRAWING",
       [](const JobRef& j, const std::string& t) {
         jobs::PointsTable p;
         p.append().reserved4 = Field::text(t);
         jobs::LinesTable l;
         l.append().reserved6 = Field::text(t);
         return jobs::WRITEDRAWING(j, p, l);
       },
       [](const JobRef& j) {
         auto p = jobs::READPOINTS(j);
         auto l = jobs::READLINES(j);
         return p->N == 1 && l->M == 1 && p->rec[1].reserved4 == l->rec[1].reserved6
                    ? p->rec[1].reserved4.str()
                    : "lost records";
       }},
  };
}

TEST_F(StructureText, EveryWriterRefusesItAndChangesNothing) {
  for (const auto& w : writers()) {
    SCOPED_TRACE(w.what);
    ASSERT_TRUE(NEWJOBFILE(job()));
    const std::string before = slurp(jobPath());
    for (const char* t : kStructure) {
      SCOPED_TRACE(t);
      auto st = w.write(job(), t);
      ASSERT_FALSE(st.ok());
      EXPECT_EQ(st.message(), msgStructureText(t));
      EXPECT_EQ(slurp(jobPath()), before);
    }
    for (const char* t : kPlain) {
      SCOPED_TRACE(t);
      ASSERT_TRUE(w.write(job(), t).ok());
      EXPECT_EQ(w.readBack(job()), t);
    }
  }
}

TEST_F(StructureText, TheRuleKnowsExactlyTheMarkersAndEof) {
  for (const char* t : kStructure) EXPECT_TRUE(isStructureText(t)) << t;
  for (const char* t : kPlain) EXPECT_FALSE(isStructureText(t)) << t;
  for (int s = 0; s < kSectionCount; ++s) {
    EXPECT_TRUE(isStructureText(startMarker(static_cast<Section>(s))));
    EXPECT_TRUE(isStructureText(endMarker(static_cast<Section>(s))));
  }
}

// Typed into any field of any screen: refused when the field is left, the focus stays and
// the click that would have left it is not done.
class TypedStructureText : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    writeCatalogue({"ΕΡΓΟ", "EOF"});
    ASSERT_TRUE(NEWJOBFILE(job()));
    d.state.rootOverride = root_;
    app::registerAllScreens(d);
    d.start("ANOIGMA");
    ASSERT_TRUE(d.click("ANOIGMA", "BUTTONARXEIOY"));
    ASSERT_TRUE(d.select("ANOIGMA", "List1", 0));
    ASSERT_TRUE(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(d.active()->name(), "EPILOGES");
  }
  platform::RecordingPort port;
  platform::Desktop d{port};
};

TEST_F(TypedStructureText, IsRefusedWhereItIsTyped) {
  const std::string before = slurp(jobPath());
  const std::string msg = msgStructureText(">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ");
  ASSERT_TRUE(d.type("EPILOGES", "Text1", ">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ"));
  // Every way out of the field: another field, Enter, the field's loss of focus.
  ASSERT_TRUE(d.type("EPILOGES", "Text2", "ΑΛΛΟ"));
  ASSERT_TRUE(d.enter("EPILOGES", "Text1"));
  ASSERT_TRUE(d.leave("EPILOGES", "Text1"));
  EXPECT_EQ(port.messages, std::vector<std::string>(3, msg));
  EXPECT_EQ(d.focus()->name(), "Text1");
  EXPECT_EQ(d.screen("EPILOGES").control("Text1")->text, ">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ");
  EXPECT_EQ(d.screen("EPILOGES").control("Text2")->text, "");
  // A button is pressed, and the save refuses the text: the screen stays with it.
  ASSERT_TRUE(d.click("EPILOGES", "Command4"));
  EXPECT_EQ(port.messages, std::vector<std::string>(4, msg));
  EXPECT_EQ(d.active()->name(), "EPILOGES");
  EXPECT_EQ(slurp(jobPath()), before);

  // The close box saves: the writer refuses too, and the screen stays with the text.
  port.messages.clear();
  ASSERT_TRUE(d.close("EPILOGES"));
  EXPECT_EQ(port.messages, std::vector<std::string>{msg});
  EXPECT_EQ(d.active()->name(), "EPILOGES");
  EXPECT_EQ(slurp(jobPath()), before);

  // Mended, the text is saved and the job is listed again.
  port.messages.clear();
  ASSERT_TRUE(d.type("EPILOGES", "Text1", ">> ΘΕΣΗ"));
  ASSERT_TRUE(d.click("EPILOGES", "Command4"));
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(READSITE(job())->description, ">> ΘΕΣΗ");
  ASSERT_TRUE(d.click("ANOIGMA", "BUTTONARXEIOY"));
  EXPECT_EQ(d.screen("ANOIGMA").control("List1")->items,
            std::vector<std::string>{listRow("ΕΡΓΟ", ">> ΘΕΣΗ", "")});
}

}  // namespace
}  // namespace zenko::jobs
