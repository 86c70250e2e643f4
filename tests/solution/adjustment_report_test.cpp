// The texts of the least-squares report: rounding as the program rounds, and every row's
// figures standing under their headers whatever the Greek words around them.
#include "solution/adjustment_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zenko::solution {
namespace {

TEST(AdjustmentReport, FixedTextRoundsHalvesUpwardsAndKeepsItsDecimals) {
  struct Case {
    double v;
    int d;
    const char* text;
  } const kCases[] = {{2.5, 1, "2.5"},        {1.0006, 3, "1.001"},  {-1.2345, 2, "-1.23"},
                      {-0.00004, 3, "0.000"}, {-0.0005, 3, "0.000"}, {100, 4, "100.0000"},
                      {-17.04, 1, "-17.0"},   {0.125, 2, "0.13"},    {-2.5, 0, "-2"}};
  for (const auto& c : kCases) EXPECT_EQ(fixedText(c.v, c.d), c.text) << c.v << " " << c.d;
}

// Where each blank-separated word of a text ends, in characters.
std::vector<size_t> wordEnds(const std::string& s) {
  std::vector<size_t> ends;
  size_t col = 0;
  bool in = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;  // the rest of a Greek letter
    const bool blank = c == ' ';
    if (in && blank) ends.push_back(col);
    in = !blank;
    ++col;
  }
  if (in) ends.push_back(col);
  return ends;
}

TEST(AdjustmentReport, RowsNameTheStationsAsTheSurveyorKnowsThemUnderTheirHeaders) {
  // A closed traverse of 3 stations: the closing angle at 1 (the routine's 4) and the closing
  // leg 3 -> 1; the angle the test points at is marked.
  adjust::TraverseAdjustment a;
  a.dof = 1;
  a.sigma0 = 1.23456;
  a.chi2 = 6.1;
  a.chi2Low = 0.000982;
  a.chi2High = 5.02389;
  a.chi2Pass = false;
  using K = adjust::TraverseObsKind;
  a.observations = {{K::Angle, 2, 66.6712, 10, -12.34, 1.5, false},
                    {K::Angle, 4, 66.6655, 10, 3.06, std::nullopt, true},
                    {K::Distance, 3, 123.4567, 3.25, -0.04, -0.25, false}};
  a.stations = {
      {2, 1234.56789, -98.7654, 0.0021, 0.00306, adjust::Ellipse{0.0031, 0.002, 12.3456}}};
  auto t = adjustmentTexts(a, 3);
  EXPECT_EQ(t.sigma0, "1.235");
  EXPECT_EQ(t.dof, "1");
  EXPECT_EQ(t.chi2Result, kChi2Fail);
  EXPECT_EQ(t.chi2Interval, "ΤΙΜΗ 6.100   ΔΙΑΣΤΗΜΑ 0.001 - 5.024");
  ASSERT_EQ(t.observations.size(), 3u);
  EXPECT_EQ(t.observations[0].rfind("ΓΩΝΙΑ ", 0), 0u);
  EXPECT_EQ(t.observations[1].rfind("ΓΩΝΙΑ ΚΛΕΙΣ. ", 0), 0u);
  EXPECT_EQ(t.observations[2].rfind("ΑΠΟΣΤΑΣΗ ", 0), 0u);

  // The figures end where their headers end: value, sigma, v and w.
  const auto head = wordEnds(observationsHeader());
  ASSERT_EQ(head.size(), 6u);
  const std::vector<std::vector<std::string>> kWords = {
      {"ΓΩΝΙΑ", "2", "66.6712 gon", "10.0 cc", "-12.3 cc", "1.50"},
      {"ΓΩΝΙΑ ΚΛΕΙΣ.", "1", "66.6655 gon", "10.0 cc", "3.1 cc", "-"},
      {"ΑΠΟΣΤΑΣΗ", "3-1", "123.457 m", "3.3 mm", "0.0 mm", "-0.25"}};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& row = t.observations[i];
    SCOPED_TRACE(row);
    for (size_t k = 2; k < 6; ++k) {
      const size_t at = row.find(" " + kWords[i][k] + (k == 5 ? "" : " "));
      ASSERT_NE(at, std::string::npos) << kWords[i][k];
      auto ends = wordEnds(row.substr(0, at + 1 + kWords[i][k].size()));
      EXPECT_EQ(ends.back(), head[k]) << kWords[i][k];
    }
    EXPECT_EQ(row.find(kFlagMark) != std::string::npos, i == 1);
  }

  ASSERT_EQ(t.stations.size(), 1u);
  auto w = [](const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string s; in >> s;) out.push_back(s);
    return out;
  };
  EXPECT_EQ(w(t.stations[0]), (std::vector<std::string>{"2", "1234.568", "-98.765", "2.1", "3.1",
                                                        "3.1", "2.0", "12.35"}));
  // Header words: ΣΤΑΣΗ X Y SX mm SY mm a mm b mm ΑΖ. a gon; each figure ends under the last
  // word of its column.
  const auto shead = wordEnds(stationsHeader());
  const auto srow = wordEnds(t.stations[0]);
  ASSERT_EQ(shead.size(), 14u);
  ASSERT_EQ(srow.size(), 8u);
  const size_t kUnder[] = {0, 1, 2, 4, 6, 8, 10, 13};
  for (size_t k = 1; k < 8; ++k) EXPECT_EQ(srow[k], shead[kUnder[k]]) << k;
}

}  // namespace
}  // namespace zenko::solution
