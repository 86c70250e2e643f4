#pragma once
// A new job on the general data screen, and the entry screens reached from it as a user
// reaches them; shared by the entry screen tests.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "jobs/road_fixture.h"

namespace zenko::testing {

using Ints = std::vector<int>;
using Texts = std::vector<std::pair<int, std::string>>;

inline constexpr const char* kPoints = "DEDOMENASYNTETAGMENES";
inline constexpr const char* kVertices = "DEDOMENAODEYSHSSYNTETAGMENES";
inline constexpr const char* kObs = "DEDOMENAODEYSHSTAXYMETRIKES";
inline constexpr const char* kBranch = "DEDOMENAODEYSHSDIAKLADOSH";
inline constexpr const char* kStation = "DEDOMENATAXYMETRIKVNSHMEIVN";

class Entry : public Road {
 protected:
  void SetUp() override {
    Road::SetUp();
    openNewJob();
    openGeneralData();
  }
  // General data by the screen: the options clicked in order, the fields typed, then OK.
  void generalData(const Ints& clicks, const Texts& texts) {
    for (int o : clicks) ASSERT_OK(d.click("GENIKADEDOMENA", field("Option1", o)));
    for (const auto& [i, t] : texts) ASSERT_OK(d.type("GENIKADEDOMENA", field("Text1", i), t));
    ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  }
  void type(const std::string& screen, int i, const std::string& t) {
    ASSERT_OK(d.type(screen, field("Text1", i), t));
  }
  // Types `value` into every shown empty grid field of the page, in order, except the columns
  // (1-based, of F a row) named in `keepEmpty`.
  void fill(const std::string& screen, int F, const std::string& value = "1",
            const std::set<int>& keepEmpty = {}) {
    for (int i = 0;; ++i) {
      auto* c = d.screen(screen).control(field("Text1", i));
      if (!c) break;
      if (c->shown() && c->text.empty() && !keepEmpty.count(i % F + 1)) type(screen, i, value);
    }
  }
  // The texts of a section's records, one a field, as the job file holds them.
  std::vector<std::string> records(const std::string& section) { return body(section); }
  static std::string q(const std::string& s) { return "\"" + s + "\""; }
  std::string scratchPath() const { return jobs::scratchPath(root_); }
  std::string station(const std::string& name) { return std::string(kStation) + "." + name; }
};

}  // namespace zenko::testing
