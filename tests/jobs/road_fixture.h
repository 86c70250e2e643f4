#pragma once
// A workspace with every screen registered and a new job opened the way a user opens one:
// job manager -> new job -> options screen. Shared by the road tests of the data entry.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "jobs/desktop_probe.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "platform/desktop.h"

namespace zenko::testing {

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = makeTempDir();
    root_ = base_ + "/";
    ASSERT_OK(jobs::initWorkspace(root_));
    app::registerAllScreens(d);
    d.state.rootOverride = root_;
  }
  void TearDown() override {
    text::gFailWriteForTesting = nullptr;
    std::filesystem::remove_all(base_);
  }

  jobs::JobRef job() const { return {root_, name_}; }
  std::string jobPath() const { return root_ + "ZENKO/QKFILE/" + name_; }
  std::vector<std::string> jobLines() const { return fileLines(jobPath()); }
  // The lines between "<<name" and ">>name".
  std::vector<std::string> body(const std::string& section) const {
    auto lines = jobLines();
    size_t from = lineIndex(lines, "\"<<" + section + "\"") + 1;
    size_t to = lineIndex(lines, "\">>" + section + "\"");
    return {lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to)};
  }

  // A new job, the options screen open over the background.
  void openNewJob(const std::string& name = "ΑΓΡΟΣ") {
    name_ = name;
    d.start("ANOIGMA");
    ASSERT_OK(d.click("ANOIGMA", "BUTTONNEA"));
    ASSERT_OK(d.type("ANOIGMA", "Text1", name));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(active(), "EPILOGES");
  }
  // Options screen -> general data.
  void openGeneralData() {
    ASSERT_OK(d.click("EPILOGES", "Command1"));
    ASSERT_EQ(active(), "GENIKADEDOMENA");
  }
  // Sets general data and visibility in the file as the general data screen would store them.
  void writeGeneral(const std::vector<int>& options, const std::vector<std::pair<int, std::string>>& texts) {
    jobs::GeneralData g;
    for (int o : options) g.options[static_cast<size_t>(o)] = true;
    for (const auto& [i, t] : texts) g.texts[static_cast<size_t>(i)] = t;
    ASSERT_OK(jobs::WRITEGENERAL(job(), g));
  }

  platform::Control& ctl(const std::string& screen, const std::string& name) {
    return zenko::testing::controlOf(d, screen, name);
  }
  std::string text(const std::string& screen, const std::string& name) {
    return ctl(screen, name).text;
  }
  std::string caption(const std::string& screen, const std::string& name) {
    return ctl(screen, name).caption;
  }
  bool shown(const std::string& screen, const std::string& name) {
    return ctl(screen, name).shown();
  }
  std::string active() const { return zenko::testing::activeName(d); }
  std::string focus() const { return zenko::testing::focusName(d); }
  std::vector<std::string> shownScreens() const { return zenko::testing::shownScreenNames(d); }
  std::set<std::string> shownControls(const std::string& screen, const std::string& prefix = "") {
    std::set<std::string> names;
    for (auto* c : d.screen(screen).controls())
      if (c->shown() && c->fullName().rfind(prefix, 0) == 0) names.insert(c->fullName());
    return names;
  }
  static std::string field(const std::string& name, int i) {
    return name + "(" + std::to_string(i) + ")";
  }

  std::string base_, root_, name_;
  platform::RecordingPort port;
  platform::Desktop d{port};
};

}  // namespace zenko::testing
