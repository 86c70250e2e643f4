// The general data screen driven through the Desktop: the layout rule, what it stores, where
// its OK leads, and the counts it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "jobs/road_fixture.h"

namespace zenko::testing {
namespace {

using Ints = std::vector<int>;

class GeneralData : public Road {
 protected:
  void SetUp() override {
    Road::SetUp();
    openNewJob();
    openGeneralData();
  }
  // Clicks the options in order, as a user reaches them.
  void choose(const Ints& options) {
    for (int o : options) ASSERT_OK(d.click("GENIKADEDOMENA", field("Option1", o)));
  }
  std::set<int> shownIndexes(const std::string& array, int count) {
    std::set<int> out;
    for (int i = 0; i < count; ++i)
      if (shown("GENIKADEDOMENA", field(array, i))) out.insert(i);
    return out;
  }
  std::set<int> shownPictures() {
    std::set<int> out;
    for (int k = 1; k <= 8; ++k)
      if (shown("GENIKADEDOMENA", "Picture" + std::to_string(k))) out.insert(k);
    return out;
  }
  std::vector<std::string> generalBody() { return body("ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ"); }
};

TEST_F(GeneralData, ANewJobShowsTheKindsOfDataOnly) {
  EXPECT_EQ(caption("GENIKADEDOMENA", "Label2"), "ELEYUERO");
  EXPECT_EQ(shownIndexes("Option1", 18), (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(shownIndexes("Text1", 23), std::set<int>{});
  EXPECT_EQ(shownPictures(), std::set<int>{});
  EXPECT_FALSE(shown("GENIKADEDOMENA", "Check1"));
  EXPECT_EQ(ctl("GENIKADEDOMENA", "Option1(0)").value, 1);
  EXPECT_EQ(caption("GENIKADEDOMENA", "Option1(0)"), " ΜΕΤΡΗΣΕΙΣ ΕΔΑΦΟΥΣ (ΤΑΧΥΜΕΤΡΙΑ)");
  EXPECT_EQ(caption("GENIKADEDOMENA", "Command2"), "OK  /  ΣΥΝΕΧΕΙΑ");
  EXPECT_EQ(shownScreens(), (std::vector<std::string>{"FONTO", "GENIKADEDOMENA"}));

  choose({0});
  EXPECT_EQ(shownIndexes("Option1", 18),
            (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17}));
  EXPECT_EQ(shownIndexes("Text1", 23), (std::set<int>{1, 2}));
  EXPECT_EQ(shownIndexes("Label1", 23), (std::set<int>{1, 2}));
  EXPECT_EQ(shownPictures(), std::set<int>{1});
  EXPECT_TRUE(shown("GENIKADEDOMENA", "Check1"));
  EXPECT_EQ(focus(), "GENIKADEDOMENA.Command2");

  // The check box shows the branch picture while it is checked.
  ASSERT_OK(d.click("GENIKADEDOMENA", "Check1"));
  EXPECT_EQ(shownPictures(), (std::set<int>{1, 7}));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Check1"));
  EXPECT_EQ(shownPictures(), std::set<int>{1});
}

TEST_F(GeneralData, TheLayoutRuleShowsWhatTheChoicesCallFor) {
  struct Case {
    Ints clicks;
    std::set<int> fields;
    std::set<int> pictures;
    bool constraints;  // options 15 and 16 shown
  };
  const Case cases[] = {
      {{1}, {0}, {}, false},
      {{2}, {}, {}, false},
      {{3}, {}, {}, false},
      {{0, 8}, {1}, {}, false},
      {{0, 6}, {}, {}, false},
      {{0, 7, 9}, {1, 2}, {1}, false},
      {{0, 7, 10}, {1, 2, 5, 6, 8, 9}, {2}, false},
      {{0, 5, 7, 10, 16}, {1, 2, 5, 6, 7, 8, 9, 10}, {2}, true},
      {{0, 5, 7, 11, 16}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {3}, true},
      {{0, 5, 7, 11, 15}, {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 14}, {3}, true},
      {{0, 5, 7, 12, 16}, {1, 2, 15, 16, 17, 18, 19, 20, 21, 22}, {4}, true},
      {{0, 5, 7, 12, 15}, {1, 2, 15, 16, 17, 18, 20, 21}, {4}, true},
      {{0, 5, 7, 13}, {1, 2, 13}, {5}, false},
      {{0, 5, 7, 14, 16}, {1, 2, 3, 4, 5, 6, 7, 13, 14}, {6}, true},
      {{0, 4, 7, 17}, {1, 2, 3, 4, 5, 6, 13}, {8}, false},
      {{0, 5, 7, 17, 16}, {1, 2, 3, 4, 5, 6, 7, 13}, {8}, true},
      // Plan only: the height fields stay hidden whatever the constraints say.
      {{0, 5, 7, 11, 16, 4}, {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 14}, {3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks));
    choose({0, 5, 7, 10, 15, 4, 9});  // back to a new job's choices
    choose(c.clicks);
    EXPECT_EQ(shownIndexes("Text1", 23), c.fields);
    EXPECT_EQ(shownIndexes("Label1", 23), c.fields);
    EXPECT_EQ(shownPictures(), c.pictures);
    EXPECT_EQ(shown("GENIKADEDOMENA", "Option1(15)"), c.constraints);
    EXPECT_EQ(shown("GENIKADEDOMENA", "Option1(16)"), c.constraints);
    EXPECT_EQ(shown("GENIKADEDOMENA", "Check1"), c.fields.count(2) == 1);
  }
}

TEST_F(GeneralData, HiddenOptionsKeepTheirStateAndAreStored) {
  choose({0, 5, 7, 11, 16, 3});
  EXPECT_FALSE(shown("GENIKADEDOMENA", "Option1(16)"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  auto b = generalBody();
  ASSERT_EQ(b.size(), 44u);
  const std::set<int> set = {3, 5, 7, 11, 16};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(b[i], set.count(i) ? "#TRUE#" : "#FALSE#") << i;
  EXPECT_EQ(active(), "DEDOMENADXF");  // option 3 leads to the DXF import
}

TEST_F(GeneralData, TheLastCommaBecomesAPointWhenAFieldIsLeft) {
  choose({0, 5, 7, 11, 16});
  struct Case {
    const char* typed;
    const char* kept;
    bool refused;  // not a number once its last comma is a point: the field keeps the focus
  };
  const Case cases[] = {{"1234,56", "1234.56", false},  {"-0,5", "-0.5", false},
                        {"12.5", "12.5", false},        {"", "", false},
                        {"1,234,56", "1,234,56", true}, {",", ",", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    port.messages.clear();
    ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(5)", c.typed));
    ASSERT_OK(d.leave("GENIKADEDOMENA", "Text1(5)"));
    EXPECT_EQ(text("GENIKADEDOMENA", "Text1(5)"), c.kept);
    if (c.refused) {
      EXPECT_EQ(port.messages, std::vector<std::string>{"ΤΟ ΠΕΔΙΟ X(Κ1) ΘΕΛΕΙ ΑΡΙΘΜΟ"});
      EXPECT_EQ(focus(), "GENIKADEDOMENA.Text1(5)");
      ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(5)", ""));
    } else {
      EXPECT_TRUE(port.messages.empty());
    }
  }
}

TEST_F(GeneralData, TheScreenReopensAsItWasLeft) {
  choose({0, 5, 7, 12, 16});
  ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(1)", "1"));  // one station: nothing opens
  ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(15)", "3"));
  ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(19)", "101,25"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  ASSERT_EQ(active(), "GENIKADEDOMENA");
  auto fieldsBefore = shownControls("GENIKADEDOMENA");

  ASSERT_OK(d.click("GENIKADEDOMENA", "Command1"));
  ASSERT_EQ(active(), "EPILOGES");
  openGeneralData();
  EXPECT_EQ(shownControls("GENIKADEDOMENA"), fieldsBefore);
  EXPECT_EQ(text("GENIKADEDOMENA", "Text1(15)"), "3");
  EXPECT_EQ(text("GENIKADEDOMENA", "Text1(19)"), "101.25");
  EXPECT_EQ(shownPictures(), std::set<int>{4});

  // Section 3: options, labels, boxes, pictures 1 to 6 and 8, in that order.
  auto v = body("VISIBLE ΔΕΔΟΜΕΝΩΝ");
  ASSERT_EQ(v.size(), 71u);
  const std::set<int> options = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  const std::set<int> fields = {1, 2, 15, 16, 17, 18, 19, 20, 21, 22};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(v[i], options.count(i) ? "#TRUE#" : "#FALSE#");
  for (int i = 0; i < 23; ++i) {
    EXPECT_EQ(v[18 + i], fields.count(i) ? "#TRUE#" : "#FALSE#") << i;
    EXPECT_EQ(v[41 + i], fields.count(i) ? "#TRUE#" : "#FALSE#") << i;
  }
  for (int k = 0; k < 7; ++k) EXPECT_EQ(v[64 + k], k == 3 ? "#TRUE#" : "#FALSE#") << k;

  // Closing by the close box starts the screen afresh, with the same result.
  ASSERT_OK(d.close("GENIKADEDOMENA"));
  openGeneralData();
  EXPECT_EQ(shownControls("GENIKADEDOMENA"), fieldsBefore);
}

TEST_F(GeneralData, CancelAndTheCloseBoxStoreNothing) {
  auto before = slurp(jobPath());
  for (bool closeBox : {false, true}) {
    choose({1});
    ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(0)", "12"));
    if (closeBox) {
      ASSERT_OK(d.close("GENIKADEDOMENA"));
    } else {
      ASSERT_OK(d.click("GENIKADEDOMENA", "Command1"));
    }
    EXPECT_EQ(active(), "EPILOGES");
    EXPECT_EQ(shownScreens(), (std::vector<std::string>{"FONTO", "EPILOGES"}));
    EXPECT_EQ(slurp(jobPath()), before);
    openGeneralData();
    EXPECT_EQ(ctl("GENIKADEDOMENA", "Option1(1)").value, 0);
    EXPECT_EQ(text("GENIKADEDOMENA", "Text1(0)"), "");
  }
}

TEST_F(GeneralData, OkOpensTheScreenTheChoicesCallFor) {
  struct Case {
    Ints clicks;
    std::vector<std::pair<int, const char*>> texts;
    const char* opens;
  };
  const Case cases[] = {
      {{1}, {{0, "120"}}, "DEDOMENASYNTETAGMENES"},
      {{1}, {{0, "0"}}, "GENIKADEDOMENA"},
      {{1}, {{0, ""}}, "GENIKADEDOMENA"},
      {{0, 8}, {{1, "4"}}, "DEDOMENAODEYSHSSYNTETAGMENES"},
      {{0, 7, 11}, {{1, "3"}, {2, "2"}}, "DEDOMENAODEYSHSTAXYMETRIKES"},
      {{0, 7, 11}, {{1, "1"}}, "GENIKADEDOMENA"},
      {{0, 6}, {}, "DEDOMENATAXYMETRIKVNSHMEIVN"},
      {{3}, {}, "DEDOMENADXF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks));
    choose(c.clicks);
    for (auto [i, t] : c.texts) ASSERT_OK(d.type("GENIKADEDOMENA", field("Text1", i), t));
    ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
    EXPECT_EQ(active(), c.opens);
    EXPECT_TRUE(port.messages.empty()) << port.messages.front();
    auto b = generalBody();
    for (auto [i, t] : c.texts) EXPECT_EQ(b[21 + i], "\"" + std::string(t) + "\"");
    if (active() != "GENIKADEDOMENA") {
      EXPECT_FALSE(d.isShown("GENIKADEDOMENA"));
      ASSERT_OK(d.close(c.opens));
      ASSERT_EQ(active(), "GENIKADEDOMENA");
    }
  }
}

TEST_F(GeneralData, ASingleStationStoresOneStationAndOpensItsPoints) {
  choose({0, 6});
  ASSERT_OK(d.click("GENIKADEDOMENA", "Option1(0)"));  // fields 1 and 2 hold what a user typed
  choose({7});
  ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(1)", "7"));
  ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(2)", "3"));
  choose({6});
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  EXPECT_EQ(active(), "DEDOMENATAXYMETRIKVNSHMEIVN");
  auto b = generalBody();
  EXPECT_EQ(b[21], "\"\"");
  EXPECT_EQ(b[22], "\"1\"");
  EXPECT_EQ(b[23], "\"\"");
  // No background between the two: the station screen opens straight over the general data.
  EXPECT_EQ(shownScreens(), (std::vector<std::string>{"FONTO", "DEDOMENATAXYMETRIKVNSHMEIVN"}));
}

TEST_F(GeneralData, CountsBeyondWhatTheScreensHoldAreRefusedAndStored) {
  struct Case {
    Ints clicks;
    std::vector<std::pair<int, const char*>> texts;
    bool refused;
  };
  const Case cases[] = {
      {{1}, {{0, "100001"}}, true},  // the job file keeps 100000
      {{1}, {{0, "100000"}}, false},
      {{1}, {{0, "12.5"}}, true},
      {{1}, {{0, "-3"}}, true},
      {{0, 8}, {{1, "1001"}}, true},
      {{0, 8}, {{1, "1000"}}, false},
      {{0, 7, 11}, {{1, "1001"}, {2, ""}}, true},
      {{0, 7, 11}, {{1, "1000"}, {2, ""}}, false},
      // Stations and branch vertices together fill section 8's station numbers.
      {{0, 7, 11}, {{1, "1000"}, {2, "1000"}}, false},
      {{0, 7, 13}, {{1, "5"}, {2, "1001"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks) + c.texts[0].second);
    port.messages.clear();
    choose(c.clicks);
    for (auto [i, t] : c.texts) ASSERT_OK(d.type("GENIKADEDOMENA", field("Text1", i), t));
    ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
    auto b = generalBody();
    for (auto [i, t] : c.texts) EXPECT_EQ(b[21 + i], "\"" + std::string(t) + "\"");
    if (c.refused) {
      ASSERT_EQ(port.messages.size(), 1u);
      EXPECT_NE(port.messages[0].find("ΑΠΟΘΗΚΕΥΤΗΚΑΝ"), std::string::npos) << port.messages[0];
      EXPECT_EQ(active(), "GENIKADEDOMENA");
    } else {
      EXPECT_TRUE(port.messages.empty());
      EXPECT_NE(active(), "GENIKADEDOMENA");
      ASSERT_OK(d.close(active()));
    }
  }
}

TEST_F(GeneralData, ATextThatIsNotANumberIsRefusedOnLeavingAndOnOk) {
  struct Case {
    Ints clicks;
    std::vector<std::pair<int, const char*>> texts;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {{1}, {{0, "abc"}}, "ΤΟ ΠΕΔΙΟ ΑΡΙΘΜΟΣ ΣΗΜΕΙΩΝ ΘΕΛΕΙ ΑΡΙΘΜΟ"},
      {{1}, {{0, "12α"}}, "ΤΟ ΠΕΔΙΟ ΑΡΙΘΜΟΣ ΣΗΜΕΙΩΝ ΘΕΛΕΙ ΑΡΙΘΜΟ"},
      {{0, 7, 11},
       {{1, "5"}, {2, "δυο"}},
       "ΤΟ ΠΕΔΙΟ ΑΡΙΘΜΟΣ ΕΠΙ ΠΛΕΟΝ ΣΤΑΣΕΩΝ ΣΕ ΔΙΑΚΛΑΔΩΣΗ ΘΕΛΕΙ ΑΡΙΘΜΟ"},
      {{0, 7, 11}, {{1, "1"}, {3, "1,234,5"}}, "ΤΟ ΠΕΔΙΟ Χ(Κα) ΘΕΛΕΙ ΑΡΙΘΜΟ"},
      {{0, 7, 11}, {{1, "1"}, {13, "100g"}}, "ΤΟ ΠΕΔΙΟ Bα(grand) ΘΕΛΕΙ ΑΡΙΘΜΟ"},
      {{0, 5, 7, 12, 16}, {{1, "1"}, {19, "OXI"}}, "ΤΟ ΠΕΔΙΟ Z (i) ΘΕΛΕΙ ΑΡΙΘΜΟ"},
      // Numbers with a decimal comma, blanks and empty fields are taken.
      {{0, 7, 11}, {{1, "1"}, {2, ""}, {3, " 1234,5"}, {13, "-2E-1"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.back().second);
    choose(c.clicks);
    for (auto [i, t] : c.texts) ASSERT_OK(d.type("GENIKADEDOMENA", field("Text1", i), t));
    const std::string bad = field("Text1", c.texts.back().first);
    auto before = slurp(jobPath());
    port.messages.clear();
    ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
    if (*c.message) {
      // OK stores nothing and puts the cursor where the number is wanted.
      EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(slurp(jobPath()), before);
      EXPECT_EQ(active(), "GENIKADEDOMENA");
      EXPECT_EQ(focus(), "GENIKADEDOMENA." + bad);
      // Leaving the field, or Enter in it, is refused the same way.
      port.messages.clear();
      ASSERT_OK(d.leave("GENIKADEDOMENA", bad));
      ASSERT_OK(d.enter("GENIKADEDOMENA", bad));
      EXPECT_EQ(port.messages, (std::vector<std::string>{c.message, c.message}));
      EXPECT_EQ(focus(), "GENIKADEDOMENA." + bad);
      ASSERT_OK(d.type("GENIKADEDOMENA", bad, ""));
    } else {
      EXPECT_TRUE(port.messages.empty()) << port.messages.front();
      auto b = generalBody();
      EXPECT_EQ(b[21 + 3], "\" 1234.5\"");
      EXPECT_EQ(b[21 + 13], "\"-2E-1\"");
    }
  }
}

TEST_F(GeneralData, HiddenFieldsAreStoredAsReadWithoutBeingChecked) {
  // A file written elsewhere may hold anything in a field the screen does not show.
  writeGeneral({3, 4, 7, 9, 15}, {{5, "ΧΩΡΙΣ ΑΡΙΘΜΟ"}});
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command1"));
  openGeneralData();
  EXPECT_FALSE(shown("GENIKADEDOMENA", "Text1(5)"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
  EXPECT_EQ(generalBody()[21 + 5], "\"ΧΩΡΙΣ ΑΡΙΘΜΟ\"");
}

// The general data and their screen's visibility are one store: a failure of any one write of
// an OK leaves both sections as they were or both as they became, never one of each.
TEST_F(GeneralData, OkUnderAFailingWriteLeavesSectionsTwoAndThreeTogether) {
  auto sections = [&] { return std::make_pair(generalBody(), body("VISIBLE ΔΕΔΟΜΕΝΩΝ")); };
  auto oldJob = slurp(jobPath());
  auto oldSections = sections();
  // OK opens the vertex coordinates screen, which writes the scratch file.
  std::vector<std::string> written;
  auto pressOk = [&](size_t failing) {
    spit(jobPath(), oldJob);
    // Back to the options screen from wherever the last OK led, then in afresh.
    for (int k = 0; k < 3 && active() != "EPILOGES"; ++k) ASSERT_OK(d.close(active()));
    openGeneralData();
    choose({0, 8});
    ASSERT_OK(d.type("GENIKADEDOMENA", "Text1(1)", "4"));
    port.messages.clear();
    written.clear();
    text::gFailWriteForTesting = [&](const std::string& path) {
      written.push_back(path);
      return written.size() == failing;
    };
    auto st = d.click("GENIKADEDOMENA", "Command2");
    text::gFailWriteForTesting = nullptr;
    ASSERT_OK(st);
  };
  pressOk(0);
  ASSERT_EQ(active(), "DEDOMENAODEYSHSSYNTETAGMENES");
  EXPECT_TRUE(port.messages.empty());
  auto newSections = sections();
  ASSERT_NE(newSections.first, oldSections.first);
  ASSERT_NE(newSections.second, oldSections.second);
  // The job file once, then the scratch file.
  const auto writes = written;
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[0], jobPath());
  EXPECT_EQ(std::count(writes.begin(), writes.end(), jobPath()), 1);

  for (size_t failing = 1; failing <= writes.size(); ++failing) {
    SCOPED_TRACE(writes[failing - 1]);
    pressOk(failing);
    auto now = sections();
    ASSERT_EQ(port.messages.size(), 1u);
    if (writes[failing - 1] == jobPath()) {
      // The job file itself: nothing stored, the screen stays with what was typed.
      EXPECT_EQ(now, oldSections);
      EXPECT_EQ(port.messages[0], "ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ ΤΟΥ ΑΡΧΕΙΟΥ " + jobPath());
      EXPECT_EQ(active(), "GENIKADEDOMENA");
      EXPECT_EQ(text("GENIKADEDOMENA", "Text1(1)"), "4");
    } else {
      // Only the scratch file of the next screen: the general data are stored, and the message
      // names the scratch file, not the job.
      EXPECT_EQ(now, newSections);
      EXPECT_NE(port.messages[0].find("JUSTFILE"), std::string::npos) << port.messages[0];
      EXPECT_EQ(port.messages[0].find(jobPath()), std::string::npos) << port.messages[0];
    }
  }
}

TEST_F(GeneralData, ADamagedJobSaysSoOnceAndGoesBack) {
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command1"));
  auto lines = withBody(jobLines(), "VISIBLE ΔΕΔΟΜΕΝΩΝ", {"#TRUE#"});
  spit(jobPath(), crlfFile(lines));
  auto before = slurp(jobPath());
  ASSERT_OK(d.click("EPILOGES", "Command1"));
  EXPECT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(active(), "EPILOGES");
  EXPECT_EQ(slurp(jobPath()), before);
}

}  // namespace
}  // namespace zenko::testing
