#pragma once
// The editor's own commands run as the user runs them: arm, type, OK.

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace zenko::drawing::testing {

class Commands : public Editor {
 protected:
  // Types the given fields (Text1 on; an empty text leaves its field alone) and presses OK.
  void ok(const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i)
      if (!fields[i].empty()) type("Text" + std::to_string(i + 1), fields[i]);
    click("OKBUTTON");
  }
  void run(const std::string& button, const std::vector<std::string>& fields) {
    click(button);
    ok(fields);
  }
  std::string file() { return zenko::testing::slurp(jobPath()); }
  LinesTable lines() { return *READLINES(job()); }
  bool undoEnabled() { return ed().control("UNDO")->enabled; }
  void setHeights(const std::vector<std::string>& z) {
    PointsTable p = points();
    LinesTable l = lines();
    for (size_t k = 0; k < z.size(); ++k)
      p[static_cast<int>(k) + 1].Z = z[k] == "OXI"  ? jobs::Field::text("OXI")
                                     : z[k].empty() ? jobs::Field::empty()
                                                    : jobs::Field::number(std::stod(z[k]));
    ASSERT_TRUE(WRITEDRAWING(job(), p, l).ok());
  }
};

}  // namespace zenko::drawing::testing
