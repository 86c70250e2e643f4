// The whole road of data entry through `zenko-cli script` alone, from a new job to the options
// screen; then `zenko-cli solve` solves the job as it was typed, and the job file holds exactly
// what was typed, decimal commas turned into points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "jobs/sections.h"

namespace zenko {
namespace {

using testing::CliRun;

// One typed field: control and text, as a user types it.
struct Typed {
  // Control name on the screen, such as Text1(3); typeAll puts the screen name in front.
  std::string control;
  // The text exactly as typed, decimal commas included.
  std::string text;
};

// The text a field holds once left: only the last comma becomes a point.
std::string stored(std::string t) {
  // Only the last comma turns into a point: "100,000" gives "100.000", "1,2,3" gives "1,2.3", and
  // a text with no comma, the empty one too, comes back unchanged.
  auto c = t.rfind(',');
  if (c != std::string::npos) t[c] = '.';
  return t;
}

// Builds one script by appending lines to script_ and runs it once, so the order of helper calls
// in a test is the order the program sees the events.
class EntryRoad : public testing::CliRoot {
 protected:
  std::string script_;
  void line(const std::string& l) { script_ += l + "\n"; }
  void click(const std::string& target) { line("click " + target); }
  void typeAll(const std::string& screen, const std::vector<Typed>& fields) {
    for (const auto& f : fields) line("type " + screen + "." + f.control + " " + f.text);
  }
  void newJob(const std::string& name) {
    line("show ANOIGMA");
    click("ANOIGMA.BUTTONNEA");
    line("type ANOIGMA.Text1 " + name);
    click("ANOIGMA.BUTTONOK");
    click("EPILOGES.Command1");
  }
  // Ends the script with state, whose output holds the active screen line the tests look for, then
  // runs the whole script.
  CliRun run() {
    line("state");
    return script(script_);
  }
  // Job reference under the fixture's base folder, the folder given with a trailing slash.
  jobs::JobRef job(const std::string& name) const { return {base_.string() + "/", name}; }
  // Names element i of the Text1 control array, so grid(4) is Text1(4).
  static std::string grid(int i) { return "Text1(" + std::to_string(i) + ")"; }
};

// The section's records, field by field, as texts.
template <class Records>
std::vector<std::string> texts(const Records& recs) {
  // Flattens records in order, every field of one record before the next, so the stored texts
  // compare in one step with the flat list that was typed.
  std::vector<std::string> out;
  for (const auto& r : recs)
    for (const auto& f : r) out.push_back(f.str());
  return out;
}

TEST_F(EntryRoad, AnOpenTraverseWithBranchAndTacheometricPointsIsTypedAndSolved) {
  newJob("ΟΔΕΥΣΗ 11");
  // Clicks five option buttons; after the run exactly these indices must be set.
  for (int o : {0, 5, 7, 11, 16}) click("GENIKADEDOMENA.Option1(" + std::to_string(o) + ")");
  // Stations 1 to 3 run east from (1000, 1000) to (1200, 1000); oriented on points south and east.
  const std::vector<Typed> general = {
      {"Text1(1)", "3"},        {"Text1(2)", "2"},      {"Text1(3)", "1000"},
      {"Text1(4)", "900"},      {"Text1(5)", "1000"},   {"Text1(6)", "1000"},
      {"Text1(7)", "100,000"},  {"Text1(8)", "1200"},   {"Text1(9)", "1000,01"},
      {"Text1(10)", "100,1"},   {"Text1(11)", "1300"},  {"Text1(12)", "1000"},
      {"Text1(13)", "300"},     {"Text1(14)", "200,0010"},
  };
  typeAll("GENIKADEDOMENA", general);
  click("GENIKADEDOMENA.Command2");
  // Two legs (an open traverse of three stations); the first row has no angles.
  const std::vector<std::string> obs = {"1,50", "", "", "100,00", "0,05", "1,50",
                                        "1,55", "0", "200,002", "99,98", "0,05", "1,60"};
  std::vector<Typed> obsTyped;
  for (size_t i = 0; i < obs.size(); ++i)
    if (i != 1 && i != 2) obsTyped.push_back({grid(static_cast<int>(i)), obs[i]});
  typeAll("DEDOMENAODEYSHSTAXYMETRIKES", obsTyped);
  click("DEDOMENAODEYSHSTAXYMETRIKES.Command3");
  // Vertex 4 from station 2 oriented on 1; vertex 5 from vertex 4 oriented on 2.
  const std::vector<std::string> branch = {"2", "1,5", "1", "0", "100", "50", "0,5", "1,5",
                                           "4", "1,45", "2", "0", "150", "30", "-0,2", "1,5"};
  std::vector<Typed> branchTyped;
  for (size_t i = 0; i < branch.size(); ++i) branchTyped.push_back({grid(static_cast<int>(i)), branch[i]});
  typeAll("DEDOMENAODEYSHSDIAKLADOSH", branchTyped);
  click("DEDOMENAODEYSHSDIAKLADOSH.Command3");
  // Each station: orientation, reading, instrument height, count, then its points.
  struct Station {
    std::vector<std::string> header;
    std::vector<std::string> points;
  };
  // Header texts go to Text2 to Text5, the last being the number of points; each point takes four
  // grid texts, so a count of 2 needs eight and a count of 0 none.
  const std::vector<Station> stations = {
      {{"2", "0", "1,5", "2"}, {"10", "20,5", "0,3", "1,5", "390", "15", "-0,2", "1,5"}},
      {{"3", "0", "1,55", "1"}, {"50", "10", "0", "1,55"}},
      {{"2", "0", "1,6", "0"}, {}},
      {{"2", "0", "1,5", "1"}, {"200", "12,25", "1", "1,5"}},
      {{"4", "0", "1,5", "2"}, {"100", "5", "0", "1,5", "300", "5", "0", "1,5"}},
  };
  const char* kStation = "DEDOMENATAXYMETRIKVNSHMEIVN";
  for (size_t s = 0; s < stations.size(); ++s) {
    const auto& st = stations[s];
    typeAll(kStation, {{"Text2", st.header[0]}, {"Text3", st.header[1]}, {"Text4", st.header[2]},
                       {"Text5", st.header[3]}});
    // Enter in the count field is sent after the header and before any grid row is typed.
    line("enter " + std::string(kStation) + ".Text5");
    std::vector<Typed> pts;
    for (size_t i = 0; i < st.points.size(); ++i) pts.push_back({grid(static_cast<int>(i)), st.points[i]});
    typeAll(kStation, pts);
    // Command6 after each station but the last, Command4 after the last, which must leave the
    // options screen EPILOGES active.
    click(std::string(kStation) + (s + 1 < stations.size() ? ".Command6" : ".Command4"));
  }
  CliRun r = run();
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("active: EPILOGES"), std::string::npos) << r.out;
  // A correct entry road writes nothing to stderr.
  EXPECT_EQ(r.err, "");

  auto g = jobs::READGENERAL(job("ΟΔΕΥΣΗ 11"));
  ASSERT_TRUE(g.ok()) << g.message();
  // Of the 18 options, exactly the five clicked are set.
  for (int o = 0; o < 18; ++o) EXPECT_EQ(g->options[o], o == 0 || o == 5 || o == 7 || o == 11 || o == 16) << o;
  for (const auto& f : general) {
    // "Text1(10)".substr(6) is "10)", and stoi stops at the bracket, giving index 10.
    int i = std::stoi(f.control.substr(6));
    EXPECT_EQ(g->texts[i], stored(f.text)) << f.control;
  }
  auto o = jobs::READTRAVERSEOBS(job("ΟΔΕΥΣΗ 11"));
  ASSERT_TRUE(o.ok()) << o.message();
  std::vector<std::string> wantObs;
  for (const auto& t : obs) wantObs.push_back(stored(t));
  EXPECT_EQ(texts(*o), wantObs);
  auto b = jobs::READBRANCH(job("ΟΔΕΥΣΗ 11"));
  ASSERT_TRUE(b.ok()) << b.message();
  std::vector<std::string> wantBranch;
  for (const auto& t : branch) wantBranch.push_back(stored(t));
  EXPECT_EQ(texts(*b), wantBranch);
  // Blocks are keyed from 1, so station s of the list is block s + 1.
  auto blocks = jobs::readStationBlocks(job("ΟΔΕΥΣΗ 11"));
  ASSERT_TRUE(blocks.ok()) << blocks.message();
  ASSERT_EQ(blocks->size(), 5u);
  for (size_t s = 0; s < stations.size(); ++s) {
    SCOPED_TRACE(s + 1);
    const auto& blk = blocks->at(static_cast<int>(s + 1));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(blk.header[k].str(), stored(stations[s].header[k]));
    std::vector<std::string> want;
    for (const auto& t : stations[s].points) want.push_back(stored(t));
    EXPECT_EQ(texts(blk.points), want);
  }

  // 11 matches 3 stations, 2 branch vertices and 2 + 1 + 0 + 1 + 2 = 6 tacheometric points.
  CliRun solved = cli({"solve", "ΟΔΕΥΣΗ 11"});
  EXPECT_EQ(solved.rc, 0) << solved.err;
  EXPECT_NE(solved.out.find("N 11\n"), std::string::npos) << solved.out;
}

TEST_F(EntryRoad, OneHundredAndTwentyKeyboardPointsOverThreePages) {
  newJob("ΣΗΜΕΙΑ");
  click("GENIKADEDOMENA.Option1(1)");
  click("GENIKADEDOMENA.Option1(5)");
  // Text1(0) holds the number of points, 120.
  typeAll("GENIKADEDOMENA", {{"Text1(0)", "120"}});
  click("GENIKADEDOMENA.Command2");
  // Coordinate c of point k is 1000c + k, a comma, k mod 10, and a trailing 5 for c = 2; point 120
  // gives "120,0", "1120,0" and "2120,05".
  auto value = [](int k, int c) {
    return std::to_string(1000 * c + k) + "," + std::to_string(k % 10) + (c == 2 ? "5" : "");
  };
  for (int page = 0; page < 3; ++page) {
    std::vector<Typed> fields;
    // Page p holds points 50p + 1 to 50p + 50, capped at 120, so the third page has 20; each row
    // takes three grid slots, and point 51 starts again at Text1(0).
    for (int k = page * 50 + 1; k <= std::min(120, page * 50 + 50); ++k)
      for (int c = 0; c < 3; ++c) fields.push_back({grid(3 * (k - 1 - page * 50) + c), value(k, c)});
    typeAll("DEDOMENASYNTETAGMENES", fields);
    // Command2 turns the page after the first two pages; the third is finished by Command3 after
    // the dump.
    if (page < 2) click("DEDOMENASYNTETAGMENES.Command2");
  }
  line("dump DEDOMENASYNTETAGMENES");
  click("DEDOMENASYNTETAGMENES.Command3");
  CliRun r = run();
  ASSERT_EQ(r.rc, 0) << r.err;
  // The dump shows the third page: Label7 reads 3, the row label at index 19 reads 120 (101 + 19),
  // and index 20 is hidden.
  EXPECT_NE(r.out.find("DEDOMENASYNTETAGMENES.Label7 shown enabled caption=\"3\""),
            std::string::npos);
  EXPECT_NE(r.out.find("DEDOMENASYNTETAGMENES.Label5(19) shown enabled caption=\"120\""),
            std::string::npos);
  EXPECT_NE(r.out.find("DEDOMENASYNTETAGMENES.Label5(20) hidden"), std::string::npos);
  EXPECT_NE(r.out.find("active: EPILOGES"), std::string::npos);

  auto pts = jobs::READPOINTCOORDS(job("ΣΗΜΕΙΑ"));
  ASSERT_TRUE(pts.ok()) << pts.message();
  ASSERT_EQ(pts->size(), 120u);
  for (int k = 1; k <= 120; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ((*pts)[k - 1][c].str(), stored(value(k, c))) << k;
  CliRun solved = cli({"solve", "ΣΗΜΕΙΑ"});
  EXPECT_EQ(solved.rc, 0) << solved.err;
  EXPECT_NE(solved.out.find("N 120\n"), std::string::npos) << solved.out;
  CliRun table = cli({"points", "ΣΗΜΕΙΑ"});
  // Point 120's row as printed: the stored "120.0" and "1120.0" come out as 120 and 1120, while
  // "2120.05" keeps its decimals.
  EXPECT_NE(table.out.find("\n120,120,1120,2120.05,,1,"), std::string::npos) << table.out.substr(0, 300);
}

TEST_F(EntryRoad, ASingleStationGoesStraightToItsPoints) {
  newJob("ΣΤΑΣΗ");
  click("GENIKADEDOMENA.Option1(0)");
  click("GENIKADEDOMENA.Option1(5)");
  click("GENIKADEDOMENA.Option1(6)");
  // With one station the general screen's Command2 leads straight to the station screen, with no
  // traverse screens between.
  click("GENIKADEDOMENA.Command2");
  const char* kStation = "DEDOMENATAXYMETRIKVNSHMEIVN";
  line(std::string("dump ") + kStation);
  // Text4 takes the instrument height and Text5 the count, three points of four texts each.
  typeAll(kStation, {{"Text4", "1,52"}, {"Text5", "3"}});
  line("enter " + std::string(kStation) + ".Text5");
  const std::vector<std::string> points = {"0",   "10",   "0,5", "1,5", "100", "20,25",
                                           "-1",  "1,5",  "250", "7,5", "0",   "1,7"};
  std::vector<Typed> typed;
  for (size_t i = 0; i < points.size(); ++i) typed.push_back({grid(static_cast<int>(i)), points[i]});
  typeAll(kStation, typed);
  click(std::string(kStation) + ".Command4");
  CliRun r = run();
  ASSERT_EQ(r.rc, 0) << r.err;
  // Text2, where the traverse test types the orientation point, is hidden for a single station.
  EXPECT_NE(r.out.find(std::string(kStation) + ".Text2 hidden"), std::string::npos);
  EXPECT_NE(r.out.find("active: EPILOGES"), std::string::npos);
  auto g = jobs::READGENERAL(job("ΣΤΑΣΗ"));
  ASSERT_TRUE(g.ok());
  // General text 1, the number of stations, is stored as 1 though it was never typed.
  EXPECT_EQ(g->texts[1], "1");
  auto blocks = jobs::readStationBlocks(job("ΣΤΑΣΗ"));
  ASSERT_TRUE(blocks.ok()) << blocks.message();
  ASSERT_EQ(blocks->size(), 1u);
  // Text4 is header field 2, and its typed 1,52 is stored as 1.52.
  EXPECT_EQ(blocks->at(1).header[2].str(), "1.52");
  std::vector<std::string> want;
  for (const auto& t : points) want.push_back(stored(t));
  EXPECT_EQ(texts(blocks->at(1).points), want);
  CliRun solved = cli({"solve", "ΣΤΑΣΗ"});
  EXPECT_EQ(solved.rc, 0) << solved.err;
  // 4 matches the one station plus its three points.
  EXPECT_NE(solved.out.find("N 4\n"), std::string::npos) << solved.out;
}

}  // namespace
}  // namespace zenko
