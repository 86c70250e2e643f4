#pragma once
// A solved-job fixture for the editor scripts: a traverse of three legs with a branch vertex and
// tacheometric points on two stations, and zenko-cli run through the shell.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <sstream>

#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/test_workspace.h"
#include "solution/solution_fixture.h"

namespace zenko::drawing::testing {

using jobs::Field;
using solution::testing::num;

inline std::string run(const std::string& cmd, int& rc) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int st = pclose(p);
  rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// A traverse of three legs with a branch vertex and tacheometric points on two stations.
inline void writeTraverse(const jobs::JobRef& job) {
  solution::testing::JobData d;
  d.set({0, 5, 7, 11, 16});
  for (auto [f, t] : solution::testing::kTiedKnownData) d.general.texts[static_cast<size_t>(f)] = t;
  d.general.texts[2] = "1";
  for (const auto& r : solution::testing::kThreeFaultyLegs) {
    jobs::TraverseRecord t;
    for (size_t k = 0; k < 6; ++k) t[k] = Field::text(r[k]);
    d.traverse.push_back(t);
  }
  d.branch = {{num(2), num(1.55), num(1), num(35), num(135), num(40), num(0.8), num(1.3)}};
  jobs::StationBlock b3;
  b3.header = {num(2), num(10), num(1.6), num(6)};
  for (int k = 0; k < 6; ++k)
    b3.points.push_back({num(60 + 50 * k), num(12 + 4 * k), num(0.1 * k), num(1.5)});
  d.blocks[3] = b3;
  jobs::StationBlock b5;
  b5.header = {num(2), num(0), num(1.5), num(3)};
  for (int k = 0; k < 3; ++k)
    b5.points.push_back({num(150 + 60 * k), num(15 + 5 * k), num(0), num(1.5)});
  d.blocks[5] = b5;
  solution::testing::writeJob(job, d);
}


// The traverse solved as the catalogued job "ΟΔΕΥΣΗ", a copy of it "ΑΛΛΟ", the rows of both in
// the job manager's list, and zenko-cli ready to run on their root.
class TwoSolvedJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    writeTraverse(tj.job());
    zenko::testing::spit(jobs::cataloguePath(tj.root()),
                         zenko::testing::crlfFile({"ΟΔΕΥΣΗ", "EOF"}));
    cli = std::string("'") + ZENKO_CLI + "' --root '" + tj.root() + "' ";
    int rc = -1;
    std::string out = run(cli + "solve ΟΔΕΥΣΗ", rc);
    ASSERT_EQ(rc, 0) << out;
    out = run(cli + "copy ΟΔΕΥΣΗ ΑΛΛΟ", rc);
    ASSERT_EQ(rc, 0) << out;
    out = run(cli + "list", rc);
    ASSERT_EQ(rc, 0) << out;
    std::istringstream in(out);
    int row = 0;
    for (std::string line; std::getline(in, line);) {
      ++row;
      if (line.find("ΑΛΛΟ") != std::string::npos) otherRow = row;
      if (line.find("ΟΔΕΥΣΗ") != std::string::npos) firstRow = row;
    }
    ASSERT_GT(otherRow, 0);
    ASSERT_GT(firstRow, 0);
  }
  // From the job manager's title page into the editor of the job on that row.
  static std::string openJob(int row) {
    return "click ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 " + std::to_string(row) +
           "\nclick ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n";
  }

  solution::testing::TempJob tj{"ΟΔΕΥΣΗ"};
  std::string cli;
  int firstRow = 0, otherRow = 0;
};

}  // namespace zenko::drawing::testing
