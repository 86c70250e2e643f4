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

inline std::string quote(const std::string& s) {
  return "'" + s + "'";
}

struct CliRun {
  int rc = -1;
  std::string out, err;
};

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

  // Runs zenko-cli on this root; `input` goes to its standard input.
  CliRun cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all = {"--root", base_.string()};
    all.insert(all.end(), args.begin(), args.end());
    return run(ZENKO_CLI, all, input);
  }
  // Runs a program of ours with these arguments; `input` goes to its standard input.
  CliRun run(const std::string& program, const std::vector<std::string>& args,
             const std::string& input = "") {
    std::string cmd = quote(program);
    for (const auto& a : args) cmd += " " + quote(a);
    fs::path in = base_.string() + ".in", out = base_.string() + ".out",
             err = base_.string() + ".err";
    spit(in, input);
    cmd += " <" + quote(in) + " >" + quote(out) + " 2>" + quote(err);
    int status = std::system(cmd.c_str());
    CliRun r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    for (const auto& p : {in, out, err}) fs::remove(p);
    return r;
  }
  CliRun script(const std::string& text) { return cli({"script", "-"}, text); }

  fs::path base_, jobs_, catalogue_;
};

}  // namespace zenko::testing
