// What the entry screens take: a field that is not a number is refused where it is left, paged
// or stored, with a message naming the field; and one OK is one rewrite of the job file, whole
// or not at all, whichever write fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry/entry_fixture.h"
#include "text/files.h"

namespace zenko::testing {
namespace {

std::string notANumber(const std::string& field) {
  return "ΤΟ ΠΕΔΙΟ " + field + " ΘΕΛΕΙ ΑΡΙΘΜΟ";
}

TEST_F(Entry, LeavingAFieldTakesNumbersTheDecimalCommaAndTheAllowedEmpties) {
  generalData({1, 5}, {{0, "60"}});
  ASSERT_EQ(active(), kPoints);
  struct Case {
    int field;
    const char* typed;
    const char* refusedAs;  // nullptr: taken
    const char* kept;       // the text once left
  };
  const Case cases[] = {
      {0, "abc", "Χ ΣΤΗ ΓΡΑΜΜΗ 1", "abc"},
      {1, "1e400", "Υ ΣΤΗ ΓΡΑΜΜΗ 1", "1e400"},
      {0, "12,5x", "Χ ΣΤΗ ΓΡΑΜΜΗ 1", "12,5x"},
      {0, "1,234,56", "Χ ΣΤΗ ΓΡΑΜΜΗ 1", "1,234,56"},
      {5, "ΟΧΙ", "Ζ ΣΤΗ ΓΡΑΜΜΗ 2", "ΟΧΙ"},        // Greek letters: not the marker
      {3 * 27 + 1, "x", "Υ ΣΤΗ ΓΡΑΜΜΗ 28", "x"},  // the right-hand block
      {0, "1234,56", nullptr, "1234.56"},
      {1, " -12.5E2 ", nullptr, " -12.5E2 "},
      {2, "OXI", nullptr, "OXI"},
      {5, "", nullptr, ""},
      {3, "", nullptr, ""},  // not typed yet: OK refuses it, leaving does not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    port.messages.clear();
    std::string name = field("Text1", c.field);
    type(kPoints, c.field, c.typed);
    ASSERT_OK(d.leave(kPoints, name));
    if (c.refusedAs) {
      EXPECT_EQ(port.messages, std::vector<std::string>{notANumber(c.refusedAs)});
      EXPECT_EQ(focus(), std::string(kPoints) + "." + name);
      // Enter is refused the same way, and so is a click into another field.
      ASSERT_OK(d.enter(kPoints, name));
      ASSERT_OK(d.click(kPoints, "Text1(149)"));
      EXPECT_EQ(port.messages.size(), 3u);
      EXPECT_EQ(focus(), std::string(kPoints) + "." + name);
      type(kPoints, c.field, "");
    } else {
      EXPECT_TRUE(port.messages.empty()) << port.messages.front();
    }
    EXPECT_EQ(text(kPoints, name), c.refusedAs ? "" : c.kept);
  }
}

TEST_F(Entry, PagingAndOkRefuseWhatTheyWouldStore) {
  generalData({1, 5}, {{0, "60"}});
  fill(kPoints, 3, "1", {3});
  auto job0 = slurp(jobPath());
  auto scratch0 = slurp(scratchPath());
  type(kPoints, 4, "abc");
  for (const char* button : {"Command2", "Command1", "Command3"}) {
    SCOPED_TRACE(button);
    port.messages.clear();
    ASSERT_OK(d.click(kPoints, button));
    EXPECT_EQ(port.messages, std::vector<std::string>{notANumber("Υ ΣΤΗ ΓΡΑΜΜΗ 2")});
    EXPECT_EQ(caption(kPoints, "Label7"), "1");
    EXPECT_EQ(focus(), std::string(kPoints) + ".Text1(4)");
    EXPECT_EQ(active(), kPoints);
    EXPECT_EQ(slurp(scratchPath()), scratch0);
    EXPECT_EQ(slurp(jobPath()), job0);
  }
  // Mended with a decimal comma, the page goes; page 2 is not typed yet.
  type(kPoints, 4, "4,5");
  port.messages.clear();
  ASSERT_OK(d.click(kPoints, "Command2"));
  EXPECT_EQ(caption(kPoints, "Label7"), "2");
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
  // OK from page 1 finds the first empty required field on page 2 and shows it.
  ASSERT_OK(d.click(kPoints, "Command1"));
  type(kPoints, 2, "OXI");
  ASSERT_OK(d.click(kPoints, "Command3"));
  EXPECT_EQ(port.messages, std::vector<std::string>{notANumber("Χ ΣΤΗ ΓΡΑΜΜΗ 51")});
  EXPECT_EQ(caption(kPoints, "Label7"), "2");
  EXPECT_EQ(focus(), std::string(kPoints) + ".Text1(0)");
  EXPECT_EQ(active(), kPoints);
  EXPECT_EQ(slurp(jobPath()), job0);
  fill(kPoints, 3, "2", {3});
  port.messages.clear();
  ASSERT_OK(d.click(kPoints, "Command3"));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
  EXPECT_EQ(active(), "EPILOGES");
  auto r = records("ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ");
  ASSERT_EQ(r.size(), 180u);
  EXPECT_EQ(r[2], q("OXI"));
  EXPECT_EQ(r[4], q("4.5"));
  EXPECT_EQ(r[5], q(""));
  EXPECT_EQ(r[3 * 50], q("2"));
  EXPECT_EQ(r[3 * 59 + 2], q(""));
}

TEST_F(Entry, ObservationRowsAreNamedAsTheScreenNumbersThem) {
  generalData({0, 5, 7, 11}, {{1, "12"}, {2, "2"}});
  // The first station has no angles: nothing is asked of them. Heights may stay empty.
  fill(kObs, 6, "3", {1, 6});
  ASSERT_OK(d.click(kObs, "Command3"));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
  auto r = records("ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ");
  ASSERT_EQ(r.size(), 66u);
  EXPECT_EQ(r[0], q(""));
  EXPECT_EQ(r[1], q(""));
  EXPECT_EQ(r[3], q("3"));
  ASSERT_EQ(active(), kBranch);
  type(kBranch, 8, "δύο");
  ASSERT_OK(d.leave(kBranch, "Text1(8)"));
  EXPECT_EQ(port.messages, std::vector<std::string>{notANumber("ΣΤΑΣΗ ΟΡΓΑΝΟΥ ΣΤΗ ΓΡΑΜΜΗ 14")});
}

TEST_F(Entry, TheStationScreenNamesItsStationsAndWhatItRefuses) {
  generalData({0, 5, 8}, {{1, "2"}});
  fill(kVertices, 3);
  ASSERT_OK(d.click(kVertices, "Command3"));
  ASSERT_EQ(active(), kStation);
  // An empty station: page 1 of 1; it needs no orientation to be left.
  EXPECT_EQ(caption(kStation, "Label3"), "1 / 2");
  EXPECT_EQ(caption(kStation, "Label21"), "1");
  EXPECT_EQ(caption(kStation, "Label19"), "1");
  ASSERT_OK(d.click(kStation, "Command6"));
  EXPECT_EQ(caption(kStation, "Label3"), "2 / 2");
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
  auto stored = slurp(jobPath());

  ASSERT_OK(d.type(kStation, "Text5", "2"));
  ASSERT_OK(d.enter(kStation, "Text5"));
  EXPECT_EQ(caption(kStation, "Label19"), "1");
  type(kStation, 0, "10");
  type(kStation, 1, "5,5");
  type(kStation, 4, "20");
  type(kStation, 5, "abc");
  ASSERT_OK(d.leave(kStation, "Text1(5)"));
  struct Step {
    std::function<void()> mend;
    const char* button;
    const char* refusedAs;
    const char* focus;
  };
  const Step steps[] = {
      {[] {}, "Command5", "ΟΡΙΖ. ΑΠΟΣΤΑΣΗ ΣΤΗ ΓΡΑΜΜΗ 2", "Text1(5)"},
      {[] {}, "Command3", "ΟΡΙΖ. ΑΠΟΣΤΑΣΗ ΣΤΗ ΓΡΑΜΜΗ 2", "Text1(5)"},
      {[&] { type(kStation, 5, "7"); }, "Command4", "ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ", "Text2"},
      {[&] { ASSERT_OK(d.type(kStation, "Text2", "1")); }, "Command5",
       "ΓΩΝΙΑ ΣΚΟΠΕΥΣΗΣ ΠΡΟΣ ΤΗ ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ", "Text3"},
      {[&] { ASSERT_OK(d.type(kStation, "Text3", "0")); }, "Command5", "ΥΨΟΜ. ΔΙΑΦΟΡΑ ΣΤΗ ΓΡΑΜΜΗ 1",
       "Text1(2)"},
      // A count that is not a number, left by pressing a button: refused, the grid kept.
      {[&] { ASSERT_OK(d.type(kStation, "Text5", "δύο")); }, "Command3",
       "ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ", nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.refusedAs);
    port.messages.clear();
    s.mend();
    ASSERT_OK(d.click(kStation, s.button));
    ASSERT_FALSE(port.messages.empty());
    EXPECT_EQ(port.messages[0], notANumber(s.refusedAs));
    if (s.focus) {
      EXPECT_EQ(focus(), station(s.focus));
    }
    EXPECT_EQ(caption(kStation, "Label3"), "2 / 2");
    EXPECT_EQ(caption(kStation, "Label18"), "2");
    EXPECT_EQ(slurp(jobPath()), stored);
  }
  EXPECT_EQ(text(kStation, "Text5"), "2");
  EXPECT_EQ(text(kStation, "Text1(5)"), "7");
  type(kStation, 2, "0,5");
  type(kStation, 6, "-1");
  port.messages.clear();
  ASSERT_OK(d.click(kStation, "Command6"));
  EXPECT_EQ(port.messages, std::vector<std::string>{"ΔΕΝ ΥΠΑΡΧΕΙ ΕΠΟΜΕΝΗ ΣΤΑΣΗ"});
  EXPECT_EQ(caption(kStation, "Label3"), "2 / 2");
  auto blocks = jobs::readStationBlocks(job());
  ASSERT_OK(blocks);
  const auto& b2 = blocks->at(2);
  EXPECT_EQ(b2.header[0].str(), "1");
  ASSERT_EQ(b2.points.size(), 2u);
  EXPECT_EQ(b2.points[0][1].str(), "5.5");
  EXPECT_EQ(b2.points[0][2].str(), "0.5");
  EXPECT_EQ(b2.points[0][3].str(), "");  // the target height may stay empty
  EXPECT_EQ(b2.points[1][1].str(), "7");
}

// Every write of one OK made to fail in turn: the job file is either as it was (and the screen
// says so and stays) or holds the whole action (and no message calls it failed). One job a case.
class OneRewrite : public Entry, public ::testing::WithParamInterface<int> {};

TEST_P(OneRewrite, WhicheverWriteFails) {
  struct Case {
    const char* what;
    Ints options;
    Texts texts;
    std::function<void()> prepare;  // from the general data to the screen ready for its OK
    std::string screen, button;
    size_t writes;  // the job file once; the scratch file again where another station or
                    // screen opens after it
  };
  auto toStation = [&] {
    ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
    fill(kVertices, 3);
    ASSERT_OK(d.click(kVertices, "Command3"));
    ASSERT_OK(d.type(kStation, "Text2", "2"));
    ASSERT_OK(d.type(kStation, "Text3", "0"));
    ASSERT_OK(d.type(kStation, "Text5", "3"));
    ASSERT_OK(d.enter(kStation, "Text5"));
    fill(kStation, 4, "5");
  };
  const Case cases[] = {
      {"points",
       {1, 5},
       {{0, "3"}},
       [&] {
         ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
         fill(kPoints, 3, "4");
       },
       kPoints,
       "Command3",
       1},
      {"observations, then the branch opens",
       {0, 5, 7, 11},
       {{1, "3"}, {2, "2"}},
       [&] {
         ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
         fill(kObs, 6, "4");
       },
       kObs,
       "Command3",
       3},  // the branch opens: its table, then its page 0
      {"next station", {0, 5, 8}, {{1, "2"}}, toStation, kStation, "Command6", 2},
      {"station OK", {0, 5, 8}, {{1, "2"}}, toStation, kStation, "Command4", 1},
  };
  {
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    for (int o : c.options) ASSERT_OK(d.click("GENIKADEDOMENA", field("Option1", o)));
    for (const auto& [i, t] : c.texts) ASSERT_OK(d.type("GENIKADEDOMENA", field("Text1", i), t));
    std::string whole;
    for (int failing = 0;; ++failing) {
      SCOPED_TRACE(failing);
      c.prepare();
      ASSERT_EQ(active(), c.screen);
      auto before = slurp(jobPath());
      std::vector<std::string> writes;
      port.messages.clear();
      text::gFailWriteForTesting = [&](const std::string& path) {
        writes.push_back(path);
        return static_cast<int>(writes.size()) == failing;
      };
      ASSERT_OK(d.click(c.screen, c.button));
      text::gFailWriteForTesting = nullptr;
      auto after = slurp(jobPath());
      if (failing == 0) {
        whole = after;
        EXPECT_NE(whole, before);
        EXPECT_TRUE(port.messages.empty()) << port.messages.front();
        ASSERT_EQ(writes.size(), c.writes);
        EXPECT_EQ(writes[0], jobPath());
        for (size_t k = 1; k < writes.size(); ++k) EXPECT_EQ(writes[k], scratchPath());
      } else if (failing > static_cast<int>(writes.size())) {
        break;
      } else if (after == before) {
        EXPECT_EQ(writes[static_cast<size_t>(failing - 1)], jobPath());
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].find(jobPath()), std::string::npos) << port.messages[0];
        EXPECT_EQ(active(), c.screen);
      } else {
        EXPECT_EQ(after, whole);
        ASSERT_FALSE(port.messages.empty());
        for (const auto& m : port.messages) {
          EXPECT_EQ(m.find(jobPath()), std::string::npos) << m;
          EXPECT_NE(m.find("JUSTFILE"), std::string::npos) << m;
        }
      }
      // Back to the general data with the job file as it was before the OK.
      if (active() == "EPILOGES") {
        openGeneralData();
      } else if (active() != "GENIKADEDOMENA") {
        ASSERT_OK(d.close(active()));
      }
      ASSERT_EQ(active(), "GENIKADEDOMENA");
      spit(jobPath(), before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EntryOk, OneRewrite, ::testing::Range(0, 4));

}  // namespace
}  // namespace zenko::testing
