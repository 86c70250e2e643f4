#pragma once
// Runs zenko-cli as a user would, on a fresh root of its own.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jobs/test_workspace.h"

namespace zenko::testing {

namespace fs = std::filesystem;

// A root made by `zenko-cli init` for each test, and zenko-cli run on it.
class CliRoot : public ::testing::Test {
 public:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zenko-script-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    base_ = tmpl;
    CliRun init = cli({"init"});
    ASSERT_EQ(init.rc, 0) << init.err;
    jobs_ = base_ / "ZENKO" / "QKFILE";
    catalogue_ = base_ / "ZENKO" / "QKJUST" / "LISTFILES";
    ASSERT_TRUE(fs::is_directory(jobs_));
    ASSERT_EQ(slurp(catalogue_), "");
  }
  void TearDown() override { fs::remove_all(base_); }

  // Every file below the root with its bytes, lock files left out.
  std::vector<std::pair<std::string, std::string>> snapshot() const { return treeSnapshot(base_); }

  // Runs zenko-cli on this root; `input` goes to its standard input.
  CliRun cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all = {"--root", base_.string()};
    all.insert(all.end(), args.begin(), args.end());
    return run(ZENKO_CLI, all, input);
  }
  // Runs a program of ours with these arguments; `input` goes to its standard input.
  CliRun run(const std::string& program, const std::vector<std::string>& args,
             const std::string& input = "") {
    return runProgram(program, args, base_.string(), input);
  }
  CliRun script(const std::string& text) { return cli({"script", "-"}, text); }

  fs::path base_, jobs_, catalogue_;
};

}  // namespace zenko::testing
