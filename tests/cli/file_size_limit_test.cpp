// Under a file-size limit (ulimit -f) a rewrite fails as on a full disk: the program is not
// killed half way, the old files stay whole and no temporary is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "jobs/sections.h"

namespace zenko {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::slurp;
using testing::spit;

class FileSizeLimit : public testing::CliRoot {
 public:
  // A solved job of 900 points (about 80 kB) and an empty one.
  void SetUp() override {
    CliRoot::SetUp();
    ASSERT_EQ(cli({"new", "ΜΕΓΑΛΟ"}).rc, 0);
    ASSERT_EQ(cli({"new", "ΜΙΚΡΟ"}).rc, 0);
    std::string text;
    for (int i = 0; i < 900; ++i)
      text += "P" + std::to_string(i) + "," + std::to_string(1000 + i) + ".123456," +
              std::to_string(2000 + i) + ".654321\r\n";
    spit(base_ / "ZENKO" / "QKTXT" / "P.TXT", text);
    ASSERT_EQ(cli({"import-txt", "ΜΕΓΑΛΟ", "P"}).rc, 0);
    ASSERT_EQ(cli({"solve", "ΜΕΓΑΛΟ"}).rc, 0);
    ASSERT_GT(fs::file_size(jobs_ / "ΜΕΓΑΛΟ"), 60u * 1024);
  }

  // zenko-cli under a limit of `kib` kibibytes a file.
  CliRun limited(int kib, const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all = {"-c", "ulimit -f " + std::to_string(kib) + "; exec \"$0\" \"$@\"",
                                    ZENKO_CLI, "--root", base_.string()};
    all.insert(all.end(), args.begin(), args.end());
    return run("/bin/bash", all, input);
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(base_))
      names.push_back(e.path().lexically_relative(base_).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileSizeLimit, AJoinPastTheLimitFailsWithItsMessageAndLeavesNothing) {
  auto before = files();
  std::string catalogue = slurp(catalogue_);
  CliRun r = limited(40, {"join", "ΜΕΓΑΛΟ", "ΜΙΚΡΟ", "ΕΝΩΣΗ"});
  EXPECT_EQ(r.rc, 1);  // not killed by the signal
  EXPECT_NE(r.err.find("ΕΝΩΣΗ"), std::string::npos) << r.err;
  EXPECT_EQ(files(), before);  // no new job, no temporary
  EXPECT_EQ(slurp(catalogue_), catalogue);
}

TEST_F(FileSizeLimit, AnEditorStorePastTheLimitLeavesTheJobAsItWas) {
  const std::string open =
      "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 ΜΕΓΑΛΟ\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n";
  // Opened once without a limit, so the label places are stored before the limit is set.
  ASSERT_EQ(script(open + "click SXEDIOOUONHS.ESC\n").rc, 0);
  // The job padded to a few bytes below a whole kibibyte: opening the editor rewrites it at the
  // same size, one more line does not fit.
  jobs::JobRef ref{base_.string() + "/", "ΜΕΓΑΛΟ"};
  auto g = jobs::READGENERAL(ref);
  ASSERT_TRUE(g.ok()) << g.message();
  size_t size = fs::file_size(jobs_ / "ΜΕΓΑΛΟ");
  size_t kib = size / 1024 + 2;
  const size_t target = kib * 1024 - 8;
  g->texts[22] = std::string(target - size, 'A');
  ASSERT_TRUE(jobs::WRITEGENERAL(ref, *g).ok());
  // The rewrite may spell other fields of the section anew: correct by what it made.
  auto now = static_cast<long>(fs::file_size(jobs_ / "ΜΕΓΑΛΟ"));
  g->texts[22].resize(static_cast<size_t>(static_cast<long>(g->texts[22].size()) +
                                          static_cast<long>(target) - now), 'A');
  ASSERT_TRUE(jobs::WRITEGENERAL(ref, *g).ok());
  ASSERT_EQ(fs::file_size(jobs_ / "ΜΕΓΑΛΟ"), kib * 1024 - 8);
  auto before = files();
  CliRun r = limited(static_cast<int>(kib), {"script", "-"},
                     open + "click SXEDIOOUONHS.EYUEIANAI\ntype SXEDIOOUONHS.Text1 1\n"
                            "type SXEDIOOUONHS.Text2 3\nclick SXEDIOOUONHS.OKBUTTON\nstate\n"
                            "dump SXEDIOOUONHS\n");
  EXPECT_EQ(r.rc, 0) << r.err;  // the script ran to its end
  EXPECT_NE(r.out.find("active: SXEDIOOUONHS"), std::string::npos) << r.out;
  // The failure is told in the information bar.
  EXPECT_NE(r.out.find("SXEDIOOUONHS.Label8 shown enabled caption=\"ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ"),
            std::string::npos) << r.out;
  // Opening may store the label places again, within the limit; the line is not stored.
  EXPECT_LE(fs::file_size(jobs_ / "ΜΕΓΑΛΟ"), kib * 1024);
  CliRun lines = cli({"lines", "ΜΕΓΑΛΟ"});
  EXPECT_EQ(lines.rc, 0);
  EXPECT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 1) << lines.out;  // the header
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace zenko
