// The paged entry screens driven through the Desktop from the general data, as a user types:
// paging, the Enter and focus rules, what OK and cancel leave in the job file, the station walk.
#include <gtest/gtest.h>

#include "entry/entry_fixture.h"
#include "jobs/genikadedomena.h"

namespace zenko::testing {
namespace {

TEST_F(Entry, TwentySixStationsMakeTwoPagesAndEnterCarriesOnToTheSecond) {
  generalData({0, 5, 8}, {{1, "26"}});
  ASSERT_EQ(active(), kVertices);
  EXPECT_FALSE(d.isShown("GENIKADEDOMENA"));
  EXPECT_EQ(caption(kVertices, "Label7"), "1");
  EXPECT_EQ(caption(kVertices, "Label9"), "2");
  EXPECT_EQ(caption(kVertices, "Label10"), "26");
  EXPECT_FALSE(shown(kVertices, "Label10"));
  EXPECT_EQ(shownControls(kVertices, "Text1(").size(), 75u);
  EXPECT_EQ(caption(kVertices, "Label5(24)"), "25");
  EXPECT_EQ(focus(), std::string(kVertices) + ".Text1(0)");

  // Enter through the last field of page 1 stores it and shows page 2; heights may stay empty.
  fill(kVertices, 3, "1", {3});
  type(kVertices, 74, "1234,56");
  ASSERT_OK(d.enter(kVertices, "Text1(74)"));
  EXPECT_EQ(caption(kVertices, "Label7"), "2");
  EXPECT_EQ(shownControls(kVertices, "Text1("),
            (std::set<std::string>{"Text1(0)", "Text1(1)", "Text1(2)"}));
  EXPECT_EQ(shownControls(kVertices, "Label5("), std::set<std::string>{"Label5(0)"});
  EXPECT_EQ(caption(kVertices, "Label5(0)"), "26");
  EXPECT_EQ(focus(), std::string(kVertices) + ".Text1(0)");
  // Next on the last page only stores it.
  type(kVertices, 0, "5");
  type(kVertices, 1, "6");
  ASSERT_OK(d.click(kVertices, "Command2"));
  EXPECT_EQ(caption(kVertices, "Label7"), "2");
  ASSERT_OK(d.click(kVertices, "Command1"));
  EXPECT_EQ(caption(kVertices, "Label7"), "1");
  EXPECT_EQ(text(kVertices, "Text1(74)"), "1234.56");  // left by Enter: the comma rule ran
  ASSERT_OK(d.click(kVertices, "Command1"));
  EXPECT_EQ(caption(kVertices, "Label7"), "1");

  ASSERT_OK(d.click(kVertices, "Command3"));
  EXPECT_EQ(active(), kStation);
  auto r = records("ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ");
  ASSERT_EQ(r.size(), 78u);
  EXPECT_EQ(r[74], q("1234.56"));
  EXPECT_EQ(r[75], q("5"));
  EXPECT_EQ(r[0], q("1"));
  EXPECT_EQ(r[2], q(""));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
}

TEST_F(Entry, CancelAfterPagingLeavesTheJobFileAsItWas) {
  ASSERT_OK(jobs::WRITEPOINTCOORDS(job(), {{jobs::Field::text("1"), jobs::Field::numberText("2.50"),
                                            jobs::Field::text("OXI")}}));
  generalData({1}, {{0, "60"}});
  ASSERT_EQ(active(), kPoints);
  auto before = slurp(jobPath());
  EXPECT_EQ(text(kPoints, "Text1(1)"), "2.50");
  fill(kPoints, 3);
  type(kPoints, 0, "999");
  ASSERT_OK(d.click(kPoints, "Command2"));
  fill(kPoints, 3);
  type(kPoints, 0, "888");
  ASSERT_OK(d.click(kPoints, "Command1"));
  ASSERT_OK(d.click(kPoints, "Command4"));
  EXPECT_EQ(active(), "GENIKADEDOMENA");
  EXPECT_EQ(slurp(jobPath()), before);
  // Reopened, the screen shows the old values again.
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  ASSERT_EQ(active(), kPoints);
  EXPECT_EQ(text(kPoints, "Text1(0)"), "1");
  // The close box cancels the same way, even from a field that holds no number.
  type(kPoints, 0, "777x");
  ASSERT_OK(d.close(kPoints));
  EXPECT_EQ(active(), "GENIKADEDOMENA");
  EXPECT_EQ(slurp(jobPath()), before);
}

TEST_F(Entry, OkOnPageTwoOfThreeStoresEveryPoint) {
  std::vector<jobs::CoordRecord> old;
  for (int k = 1; k <= 120; ++k)
    old.push_back({jobs::Field::numberText(std::to_string(k)),
                   jobs::Field::text(" " + std::to_string(k) + ".50"), jobs::Field::empty()});
  ASSERT_OK(jobs::WRITEPOINTCOORDS(job(), old));
  generalData({1, 4}, {{0, "120"}});
  ASSERT_EQ(active(), kPoints);
  EXPECT_EQ(caption(kPoints, "Label9"), "3");
  // Plan only: no Z column, no Z captions.
  EXPECT_FALSE(shown(kPoints, "Text1(2)"));
  EXPECT_FALSE(shown(kPoints, "Label4"));
  EXPECT_FALSE(shown(kPoints, "Label14"));
  ASSERT_OK(d.click(kPoints, "Command2"));
  EXPECT_EQ(caption(kPoints, "Label5(0)"), "51");
  EXPECT_EQ(caption(kPoints, "Label5(25)"), "76");
  type(kPoints, 3, "52,5");
  ASSERT_OK(d.click(kPoints, "Command3"));
  EXPECT_EQ(active(), "EPILOGES");
  auto r = records("ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ");
  ASSERT_EQ(r.size(), 360u);
  // Untouched values keep their form; the typed one is a text with a point.
  EXPECT_EQ(r[0], "1");
  EXPECT_EQ(r[1], q(" 1.50"));
  EXPECT_EQ(r[2], q(""));
  EXPECT_EQ(r[3 * 51], q("52.5"));
  EXPECT_EQ(r[3 * 119], "120");
  EXPECT_EQ(r[3 * 119 + 1], q(" 120.50"));
}

TEST_F(Entry, PageThreeOfOneHundredAndTwentyPointsShowsTwentyRows) {
  generalData({1, 5}, {{0, "120"}});
  fill(kPoints, 3);
  ASSERT_OK(d.click(kPoints, "Command2"));
  fill(kPoints, 3);
  ASSERT_OK(d.click(kPoints, "Command2"));
  EXPECT_EQ(caption(kPoints, "Label7"), "3");
  EXPECT_EQ(shownControls(kPoints, "Label5(").size(), 20u);
  EXPECT_EQ(caption(kPoints, "Label5(19)"), "120");
  EXPECT_FALSE(shown(kPoints, "Label5(20)"));
  EXPECT_FALSE(shown(kPoints, "Text1(60)"));
  EXPECT_TRUE(shown(kPoints, "Text1(59)"));  // Z shown with heights
  EXPECT_TRUE(shown(kPoints, "Label4"));
}

TEST_F(Entry, ObservationsHaveNoAnglesAtTheFirstStationAndLeadToTheBranch) {
  struct Case {
    Ints clicks;
    std::string stations, branch;
    size_t rows;
    const char* next;
  };
  const Case cases[] = {
      {{0, 5, 7, 11}, "5", "", 4, kStation},
      {{0, 5, 7, 13}, "5", "0", 5, kStation},
      {{0, 5, 7, 14}, "5", "3", 5, kBranch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stations + "/" + c.branch);
    generalData(c.clicks, {{1, c.stations}, {2, c.branch}});
    ASSERT_EQ(active(), kObs);
    EXPECT_EQ(shownControls(kObs, "Label9(").size(), c.rows);
    EXPECT_FALSE(shown(kObs, "Text1(1)"));
    EXPECT_FALSE(shown(kObs, "Text1(2)"));
    EXPECT_TRUE(shown(kObs, "Text1(0)"));
    EXPECT_TRUE(shown(kObs, "Text1(7)"));
    if (&c == &cases[0]) {
      EXPECT_EQ(focus(), std::string(kObs) + ".Text1(0)");
    }
    fill(kObs, 6);
    ASSERT_OK(d.click(kObs, "Command3"));
    EXPECT_EQ(active(), c.next);
    EXPECT_EQ(records("ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ").size(), 6 * c.rows);
    ASSERT_OK(d.close(c.next));
  }
  // Plan only: row 1 shows the distance alone, the others angles and distance.
  generalData({0, 4, 7, 11}, {{1, "3"}});
  EXPECT_EQ(shownControls(kObs, "Text1("),
            (std::set<std::string>{"Text1(3)", "Text1(7)", "Text1(8)", "Text1(9)"}));
  EXPECT_FALSE(shown(kObs, "Label2"));
  EXPECT_FALSE(shown(kObs, "Label7"));
  EXPECT_TRUE(shown(kObs, "Label6"));
}

TEST_F(Entry, BranchRowsAreNumberedAfterTheTraverseStations) {
  generalData({0, 5, 7, 11}, {{1, "12"}, {2, "27"}});
  fill(kObs, 6);
  ASSERT_OK(d.click(kObs, "Command3"));
  ASSERT_EQ(active(), kBranch);
  EXPECT_FALSE(d.isShown(kObs));
  EXPECT_EQ(caption(kBranch, "Label9(0)"), "13");
  EXPECT_EQ(caption(kBranch, "Label13"), "2");
  fill(kBranch, 8);
  ASSERT_OK(d.click(kBranch, "Command2"));
  EXPECT_EQ(caption(kBranch, "Label9(0)"), "38");
  EXPECT_EQ(shownControls(kBranch, "Label9(").size(), 2u);
  // Heights may stay empty: stored as empty texts.
  fill(kBranch, 8, "7", {2, 8});
  ASSERT_OK(d.click(kBranch, "Command3"));
  EXPECT_EQ(active(), kStation);
  auto r = records("ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ");
  ASSERT_EQ(r.size(), 27u * 8);
  for (size_t i = 0; i < r.size(); ++i)
    EXPECT_EQ(r[i], q(i < 25 * 8 ? "1" : i % 8 == 1 || i % 8 == 7 ? "" : "7")) << i;
}

TEST_F(Entry, TheStationWalkStoresEachStationAsItIsLeft) {
  generalData({0, 5, 7, 11}, {{1, "3"}, {2, "2"}});
  fill(kObs, 6);
  ASSERT_OK(d.click(kObs, "Command3"));
  fill(kBranch, 8);
  ASSERT_OK(d.click(kBranch, "Command3"));
  ASSERT_EQ(active(), kStation);
  EXPECT_EQ(caption(kStation, "Label3"), "1 / 5");
  EXPECT_EQ(focus(), station("Text2"));
  EXPECT_EQ(shownControls(kStation, "Text1(").size(), 0u);

  // Station 1: ten points, then seventy, then fifty.
  ASSERT_OK(d.type(kStation, "Text2", "2"));
  ASSERT_OK(d.enter(kStation, "Text2"));
  EXPECT_EQ(focus(), station("Text3"));
  ASSERT_OK(d.type(kStation, "Text3", "0"));
  ASSERT_OK(d.enter(kStation, "Text3"));
  ASSERT_OK(d.type(kStation, "Text4", "1,55"));
  ASSERT_OK(d.enter(kStation, "Text4"));
  EXPECT_EQ(text(kStation, "Text4"), "1.55");
  ASSERT_OK(d.type(kStation, "Text5", "10"));
  ASSERT_OK(d.enter(kStation, "Text5"));
  EXPECT_EQ(shownControls(kStation, "Label9(").size(), 10u);
  EXPECT_EQ(focus(), station("Text1(0)"));
  for (int k = 0; k < 10; ++k) type(kStation, 4 * k, "1" + std::to_string(k));
  fill(kStation, 4);
  ASSERT_OK(d.type(kStation, "Text5", "70"));
  ASSERT_OK(d.enter(kStation, "Text5"));
  EXPECT_EQ(caption(kStation, "Label21"), "1");
  EXPECT_EQ(caption(kStation, "Label19"), "2");
  EXPECT_EQ(text(kStation, "Text1(36)"), "19");
  EXPECT_EQ(text(kStation, "Text1(40)"), "");
  EXPECT_EQ(focus(), station("Text1(40)"));
  fill(kStation, 4, "2");
  ASSERT_OK(d.click(kStation, "Command3"));
  EXPECT_EQ(shownControls(kStation, "Label9(").size(), 10u);
  EXPECT_EQ(caption(kStation, "Label9(0)"), "61");
  type(kStation, 0, "69");  // point 61, dropped below
  ASSERT_OK(d.type(kStation, "Text5", "50"));
  ASSERT_OK(d.leave(kStation, "Text5"));
  EXPECT_EQ(caption(kStation, "Label21"), "1");
  EXPECT_EQ(caption(kStation, "Label19"), "1");
  ASSERT_OK(d.click(kStation, "Command6"));
  EXPECT_EQ(caption(kStation, "Label3"), "2 / 5");
  EXPECT_EQ(text(kStation, "Text5"), "");
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();

  // Through stations 2 to 5 (traverse stations and branch vertices), none with points; past 5
  // it stays and says so.
  for (int s = 2; s <= 5; ++s) ASSERT_OK(d.click(kStation, "Command6"));
  EXPECT_EQ(caption(kStation, "Label3"), "5 / 5");
  EXPECT_EQ(port.messages, std::vector<std::string>{"ΔΕΝ ΥΠΑΡΧΕΙ ΕΠΟΜΕΝΗ ΣΤΑΣΗ"});
  for (int s = 5; s > 1; --s) ASSERT_OK(d.click(kStation, "Command5"));
  EXPECT_EQ(caption(kStation, "Label3"), "1 / 5");
  EXPECT_EQ(text(kStation, "Text5"), "50");
  EXPECT_EQ(text(kStation, "Text4"), "1.55");
  EXPECT_EQ(text(kStation, "Text1(36)"), "19");
  port.messages.clear();
  ASSERT_OK(d.click(kStation, "Command5"));
  EXPECT_EQ(port.messages, std::vector<std::string>{"ΔΕΝ ΥΠΑΡΧΕΙ ΠΡΟΗΓΟΥΜΕΝΗ ΣΤΑΣΗ"});
  EXPECT_EQ(caption(kStation, "Label3"), "1 / 5");
  ASSERT_OK(d.click(kStation, "Command4"));
  EXPECT_EQ(active(), "EPILOGES");

  auto blocks = jobs::readStationBlocks(job());
  ASSERT_OK(blocks);
  ASSERT_EQ(blocks->size(), 5u);
  const auto& b1 = blocks->at(1);
  EXPECT_EQ(b1.header[0].str(), "2");
  EXPECT_EQ(b1.header[2].str(), "1.55");
  EXPECT_EQ(b1.header[3].str(), "50");
  ASSERT_EQ(b1.points.size(), 50u);
  EXPECT_EQ(b1.points[9][0].str(), "19");
  EXPECT_EQ(b1.points[9][1].str(), "1");
  EXPECT_EQ(b1.points[49][0].str(), "2");
  EXPECT_TRUE(b1.points[49][0].isText());
  EXPECT_TRUE(blocks->at(5).points.empty());
}

TEST_F(Entry, StationPointCountsBeyondTheCapacityAreRefused) {
  // The station holds one point less than its capacity already, written straight into the job
  // file: typing them all through the screen would only repeat the paging tested elsewhere.
  const int most = jobs::kMaxStationPoints;
  const int perPage = 60;  // three blocks of twenty rows
  jobs::StationBlock held;
  held.header = {jobs::Field(), jobs::Field(), jobs::Field(),
                 jobs::Field::number(most - 1)};
  for (int j = 1; j < most; ++j)
    held.points.push_back({jobs::Field::number(j), jobs::Field::number(j), jobs::Field(),
                           jobs::Field()});
  ASSERT_OK(jobs::WRITESTATIONPOINTS(job(), 1, 1, held));
  generalData({0, 6}, {});
  ASSERT_EQ(active(), kStation);
  // A single station has nothing to orient on.
  EXPECT_FALSE(shown(kStation, "Text2"));
  EXPECT_FALSE(shown(kStation, "Text3"));
  EXPECT_FALSE(shown(kStation, "Label4"));
  EXPECT_EQ(text(kStation, "Text5"), std::to_string(most - 1));
  ASSERT_OK(d.type(kStation, "Text5", std::to_string(most)));
  ASSERT_OK(d.enter(kStation, "Text5"));
  EXPECT_EQ(caption(kStation, "Label19"), std::to_string((most + perPage - 1) / perPage));
  const std::string notWhole =
      "Ο ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΚΕΡΑΙΟΣ ΚΑΙ ΟΧΙ ΑΡΝΗΤΙΚΟΣ";
  const std::pair<std::string, std::string> refused[] = {
      {std::to_string(most + 1),
       "Ο ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ ΜΙΑΣ ΣΤΑΣΗΣ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " +
           std::to_string(most)},
      {"-1", notWhole},
      {"7.5", notWhole},
  };
  for (const auto& [bad, message] : refused) {
    SCOPED_TRACE(bad);
    port.messages.clear();
    ASSERT_OK(d.type(kStation, "Text5", bad));
    ASSERT_OK(d.enter(kStation, "Text5"));
    EXPECT_EQ(port.messages, std::vector<std::string>{message});
    EXPECT_EQ(text(kStation, "Text5"), std::to_string(most));
    EXPECT_EQ(caption(kStation, "Label18"), std::to_string(most));
  }
  // OK stores every point, so the new last one is typed first: reached by its row number.
  port.messages.clear();
  ASSERT_OK(d.type(kStation, "TextRow", std::to_string(most)));
  ASSERT_OK(d.enter(kStation, "TextRow"));
  const int last = (most - 1) % perPage * 4;
  EXPECT_EQ(focus(), station(field("Text1", last)));
  for (int c = 0; c < 4; ++c)
    if (shown(kStation, field("Text1", last + c))) type(kStation, last + c, "0.5");
  ASSERT_OK(d.click(kStation, "Command4"));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
  auto blocks = jobs::readStationBlocks(job());
  ASSERT_OK(blocks);
  const auto& points = blocks->at(1).points;
  ASSERT_EQ(points.size(), static_cast<size_t>(most));
  EXPECT_EQ(points[0][1].num(), 1);
  EXPECT_EQ(points[most - 2][1].num(), most - 1);
  EXPECT_EQ(points[most - 1][0].str(), "0.5");
  EXPECT_EQ(points[most - 1][1].str(), "0.5");
}

// A long table is reached by its row number: the page is stored as by paging, the row's page
// shown, the focus on its first field; a number that names no row is refused.
TEST_F(Entry, TheRowFieldJumpsToAnyRowOfTheLargestTable) {
  generalData({1}, {{0, "100000"}});
  ASSERT_EQ(active(), kPoints);
  EXPECT_EQ(caption(kPoints, "Label9"), "2000");
  type(kPoints, 0, "11");
  ASSERT_OK(d.type(kPoints, "TextRow", "99999"));
  ASSERT_OK(d.enter(kPoints, "TextRow"));
  EXPECT_EQ(caption(kPoints, "Label7"), "2000");
  // Row 99999 is the 49th of the page's 50: the second block's 24th row.
  EXPECT_EQ(caption(kPoints, "Label5(48)"), "99999");
  EXPECT_EQ(focus(), std::string(kPoints) + ".Text1(144)");
  type(kPoints, 144, "22");

  ASSERT_OK(d.type(kPoints, "TextRow", "1"));
  ASSERT_OK(d.click(kPoints, "CommandRow"));
  EXPECT_EQ(caption(kPoints, "Label7"), "1");
  EXPECT_EQ(text(kPoints, "Text1(0)"), "11");
  ASSERT_OK(d.type(kPoints, "TextRow", "99999"));
  ASSERT_OK(d.click(kPoints, "CommandRow"));
  EXPECT_EQ(text(kPoints, "Text1(144)"), "22");
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();

  for (const char* bad : {"0", "100001", "2.5", "ΑΒΓ", ""}) {
    SCOPED_TRACE(bad);
    port.messages.clear();
    ASSERT_OK(d.type(kPoints, "TextRow", bad));
    ASSERT_OK(d.enter(kPoints, "TextRow"));
    EXPECT_EQ(port.messages,
              std::vector<std::string>{
                  "Η ΓΡΑΜΜΗ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΚΕΡΑΙΟΣ ΑΡΙΘΜΟΣ ΑΠΟ 1 ΕΩΣ 100000"});
    EXPECT_EQ(caption(kPoints, "Label7"), "2000");
  }
  // A page with a text that is not a number is not left by a jump either. (The row is typed
  // first: leaving the bad field for the row field would be refused on its own.)
  ASSERT_OK(d.type(kPoints, "TextRow", "5"));
  type(kPoints, 144, "x");
  port.messages.clear();
  ASSERT_OK(d.click(kPoints, "CommandRow"));
  EXPECT_EQ(caption(kPoints, "Label7"), "2000");
  EXPECT_EQ(port.messages, std::vector<std::string>{"ΤΟ ΠΕΔΙΟ Χ ΣΤΗ ΓΡΑΜΜΗ 99999 ΘΕΛΕΙ ΑΡΙΘΜΟ"});
  EXPECT_EQ(focus(), std::string(kPoints) + ".Text1(144)");
}

// The station screen jumps the same way within the station shown.
TEST_F(Entry, TheRowFieldJumpsWithinAStation) {
  generalData({0, 6}, {});
  ASSERT_EQ(active(), kStation);
  ASSERT_OK(d.type(kStation, "Text5", "120"));
  ASSERT_OK(d.enter(kStation, "Text5"));
  fill(kStation, 4, "3");
  // Sixty rows a page: row 101 is the 41st of the second, the first of its third block.
  ASSERT_OK(d.type(kStation, "TextRow", "101"));
  ASSERT_OK(d.enter(kStation, "TextRow"));
  EXPECT_EQ(caption(kStation, "Label21"), "2");
  EXPECT_EQ(caption(kStation, "Label9(0)"), "61");
  EXPECT_EQ(caption(kStation, "Label9(40)"), "101");
  EXPECT_EQ(focus(), station("Text1(160)"));
  ASSERT_OK(d.type(kStation, "TextRow", "2"));
  ASSERT_OK(d.click(kStation, "CommandRow"));
  EXPECT_EQ(caption(kStation, "Label21"), "1");
  EXPECT_EQ(text(kStation, "Text1(4)"), "3");
  EXPECT_EQ(focus(), station("Text1(4)"));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
}

TEST_F(Entry, ReturnFromTheStationScreenKeepsOnlyStationsAlreadyLeft) {
  generalData({0, 4, 8}, {{1, "2"}});
  fill(kVertices, 3);
  ASSERT_OK(d.click(kVertices, "Command3"));
  ASSERT_EQ(active(), kStation);
  // Plan only: no instrument height, no height columns.
  EXPECT_FALSE(shown(kStation, "Text4"));
  ASSERT_OK(d.type(kStation, "Text5", "1"));
  ASSERT_OK(d.enter(kStation, "Text5"));
  EXPECT_EQ(shownControls(kStation, "Text1("), (std::set<std::string>{"Text1(0)", "Text1(1)"}));
  ASSERT_OK(d.type(kStation, "Text2", "2"));
  ASSERT_OK(d.type(kStation, "Text3", "0"));
  type(kStation, 0, "100");
  type(kStation, 1, "10");
  ASSERT_OK(d.click(kStation, "Command6"));
  ASSERT_OK(d.type(kStation, "Text5", "3"));
  ASSERT_OK(d.click(kStation, "Command1"));
  EXPECT_EQ(active(), "GENIKADEDOMENA");
  auto blocks = jobs::readStationBlocks(job());
  ASSERT_OK(blocks);
  EXPECT_EQ(blocks->at(1).points.size(), 1u);
  EXPECT_EQ(blocks->at(2).header[3].str(), "");
}

}  // namespace
}  // namespace zenko::testing

namespace zenko::testing {
namespace {

// A count the general data would refuse, written into the file by other means: each screen
// refuses it too rather than cut the table.
TEST_F(Entry, AGridScreenRefusesACountBeyondItsCapacity) {
  struct Case {
    Ints options;
    int field;
    int count;
    const char* screen;
    std::string message;
  };
  const std::string rows = std::to_string(jobs::kMaxEntryRows);
  const Case cases[] = {
      {{1, 5}, 0, jobs::kMaxWorkPoints + 1, kPoints,
       "Ο ΑΡΙΘΜΟΣ ΣΗΜΕΙΩΝ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " + std::to_string(jobs::kMaxWorkPoints)},
      {{0, 5, 8}, 1, jobs::kMaxEntryRows + 1, kVertices,
       "Ο ΑΡΙΘΜΟΣ ΣΤΑΣΕΩΝ ΤΗΣ ΟΔΕΥΣΗΣ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " + rows},
      // A closed traverse has a row a station.
      {{0, 5, 7, 13}, 1, jobs::kMaxEntryRows + 1, kObs,
       "ΟΙ ΓΡΑΜΜΕΣ ΤΩΝ ΤΑΧΥΜΕΤΡΙΚΩΝ ΔΕΔΟΜΕΝΩΝ ΔΕΝ ΜΠΟΡΟΥΝ ΝΑ ΞΕΠΕΡΑΣΟΥΝ ΤΙΣ " + rows},
      {{0, 5, 7, 11}, 2, jobs::kMaxEntryRows + 1, kBranch,
       "Ο ΑΡΙΘΜΟΣ ΤΩΝ ΕΠΙ ΠΛΕΟΝ ΣΤΑΣΕΩΝ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " + rows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    port.messages.clear();
    writeGeneral(c.options, {{1, "3"}, {c.field, std::to_string(c.count)}});
    auto before = slurp(jobPath());
    d.show("FONTO");
    d.show(c.screen);
    EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(active(), "GENIKADEDOMENA");
    EXPECT_EQ(slurp(jobPath()), before);
  }
}

}  // namespace
}  // namespace zenko::testing
