// Several zenko-cli processes on one root at the same time: the catalogue takes their changes
// one after the other, so it lists every job that exists and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "cli/cli_fixture.h"
#include "text/codec.h"
#include "text/files.h"

namespace zenko {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::quote;
using testing::slurp;

class SharedCatalogue : public testing::CliRoot {
 public:
  std::string cliCall(const std::string& args) {
    return quote(ZENKO_CLI) + " --root " + quote(base_.string()) + " " + args + " >/dev/null 2>&1";
  }

  std::set<std::string> catalogued() {
    std::set<std::string> names;
    auto bytes = text::readFileBytes(catalogue_.string());
    EXPECT_TRUE(bytes.ok());
    if (!bytes) return names;
    for (auto line : text::splitLines(*bytes))
      if (line != "EOF") EXPECT_TRUE(names.insert(text::decodeCp1253(line).value_or("?")).second) << "twice";
    return names;
  }

  std::set<std::string> jobFiles() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(jobs_)) names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(SharedCatalogue, ParallelCreatesCopiesDeletesAndJoinsLoseNoJob) {
  ASSERT_EQ(cli({"new", "ΒΑΣΗ"}).rc, 0);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(cli({"new", "Δ" + std::to_string(i)}).rc, 0);
  // Four programs at once: two creating, one copying and joining, one deleting.
  std::string script = "( for i in $(seq 1 30); do " + cliCall("new \"A$i\"") + "; done ) & " +
                       "( for i in $(seq 1 30); do " + cliCall("new \"B$i\"") + "; done ) & " +
                       "( for i in $(seq 1 15); do " + cliCall("copy ΒΑΣΗ \"C$i\"") + "; " +
                       cliCall("join ΒΑΣΗ ΒΑΣΗ \"J$i\"") + "; done ) & " +
                       "( for i in $(seq 0 9); do " + cliCall("delete \"Δ$i\"") + "; done ) & wait";
  ASSERT_EQ(std::system(("bash -c " + quote(script)).c_str()), 0);
  std::set<std::string> files = jobFiles();
  EXPECT_EQ(files.size(), 1u + 30 + 30 + 15 + 15);
  EXPECT_EQ(catalogued(), files);
  EXPECT_FALSE(fs::exists(jobs_ / "Δ3"));
}

}  // namespace
}  // namespace zenko
