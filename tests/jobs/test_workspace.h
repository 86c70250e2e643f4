#pragma once

#include <sys/wait.h>
// A root folder with the three job folders, made fresh for each test and removed after it,
// and helpers to write and read the files below it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/folders.h"
#include "text/files.h"
#include "text/iconv_ref.h"

// Asserts that a Status or Result is ok, naming the expression and its message.
#define ASSERT_OK(expr)                                      \
  do {                                                       \
    auto st_ = (expr);                                       \
    ASSERT_TRUE(st_.ok()) << #expr << ": " << st_.message(); \
  } while (0)

namespace zenko::testing {

namespace fs = std::filesystem;

// UTF-8 lines to the bytes of a Windows-1253 file with CR LF line ends.
inline std::string crlfFile(const std::vector<std::string>& lines) {
  std::string out;
  size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  out.reserve(size);
  for (const auto& l : lines) {
    // ASCII is the same in both: the many filler and number lines of the large fixtures.
    if (std::all_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      out += l;
    else
      out += cp1253(l);
    out += "\r\n";
  }
  return out;
}

// The catalogue's lock file holds no data: snapshots of a root leave it out.
inline bool isLockFile(const fs::path& p) { return p.extension() == ".LOCK"; }

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void spit(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines of a file, decoded to UTF-8 by iconv; CR LF must end every line.
inline std::vector<std::string> fileLines(const std::string& path) {
  std::string bytes = slurp(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t crlf = bytes.find("\r\n", start);
    if (crlf == std::string::npos) {
      ADD_FAILURE() << path << ": last line without CR LF";
      crlf = bytes.size();
    }
    lines.push_back(iconvConvert("UTF-8", "CP1253", bytes.substr(start, crlf - start)).value());
    start = crlf + 2;
  }
  return lines;
}

// A job file with bytes beyond the site data that any re-encoding would disturb.
inline std::string richJob(const std::string& name, const std::string& desc, const std::string& owners) {
  std::vector<std::string> lines = {
      "\"ZENKO ΕΚΔΟΣΗ 4 2007\"", "\"ΓΡΑΦΕΙΟ ΤΟΠΟΓΡΑΦΙΚΩΝ ΕΦΑΡΜΟΓΩΝ ZENKO\"",
      "\"" + name + "\"",        "\"<<ΘΕΣΗ ΣΤΟΙΧΕΙΑ\"",
      "\"" + desc + "\"",        "\"" + owners + "\"",
      "\">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ\"",     "\"<<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\""};
  for (int i = 0; i < 18; ++i) lines.push_back(i % 3 ? "#FALSE#" : "#TRUE#");
  for (int i = 0; i < 3; ++i) lines.push_back("");
  for (int i = 0; i < 23; ++i) lines.push_back(i == 2 ? "\"ΣΤΑΣΗ Σ1\"" : "\"\"");
  lines.push_back("\">>ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"");
  lines.push_back("\"<<VISIBLE ΔΕΔΟΜΕΝΩΝ\"");
  for (int i = 0; i < 71; ++i) lines.push_back(i < 4 ? "#TRUE#" : "#FALSE#");
  lines.push_back("\">>VISIBLE ΔΕΔΟΜΕΝΩΝ\"");
  lines.push_back("\"<<ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ\"");
  for (const char* f : {"\"100.50\"", "0200.0", "\"OXI\"", "\" 1e3\"", "-0", ""})
    lines.push_back(f);
  lines.push_back("\">>ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ\"");
  for (const char* s : {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ", "ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ",
                        "ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ", "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ"}) {
    lines.push_back("\"<<" + std::string(s) + "\"");
    lines.push_back("\">>" + std::string(s) + "\"");
  }
  lines.insert(lines.end(), {"\"<<ΣΗΜΕΙΑ\"", "1", "1", "10.25", "20.5", "\"OXI\"", "", "1", "2", "",
                             "", "\">>ΣΗΜΕΙΑ\"", "\"<<ΓΡΑΜΜΕΣ\"", "0", "\">>ΓΡΑΜΜΕΣ\"", "\"EOF\""});
  return crlfFile(lines);
}

// The lines of a new job file, spelled out field by field (UTF-8, one field a line).
inline std::vector<std::string> newJobLines(const std::string& name) {
  std::vector<std::string> l = {
      "\"ZENKO ΕΚΔΟΣΗ 4 2007\"",
      "\"ΓΡΑΦΕΙΟ ΤΟΠΟΓΡΑΦΙΚΩΝ ΕΦΑΡΜΟΓΩΝ ZENKO\"",
      "\"" + name + "\"",
      "\"<<ΘΕΣΗ ΣΤΟΙΧΕΙΑ\"",
      "\"\"",
      "\"\"",
      "\">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ\"",
      "\"<<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"",
  };
  for (int i = 0; i < 18; ++i) {
    bool set = i == 0 || i == 4 || i == 7 || i == 9 || i == 15;
    l.push_back(set ? "#TRUE#" : "#FALSE#");
  }
  l.push_back("\"OPMELONTIKO1\"");
  l.push_back("\"OPMELONTIKO2\"");
  l.push_back("\"OPMELONTIKO3\"");
  for (int i = 0; i < 23; ++i) l.push_back("\"\"");
  l.push_back("\">>ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"");
  l.push_back("\"<<VISIBLE ΔΕΔΟΜΕΝΩΝ\"");
  for (int i = 0; i < 71; ++i) l.push_back(i < 4 ? "#TRUE#" : "#FALSE#");
  l.push_back("\">>VISIBLE ΔΕΔΟΜΕΝΩΝ\"");
  for (const char* s :
       {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ", "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ", "ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ",
        "ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ", "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ"}) {
    l.push_back("\"<<" + std::string(s) + "\"");
    l.push_back("\">>" + std::string(s) + "\"");
  }
  for (const char* s : {"ΣΗΜΕΙΑ", "ΓΡΑΜΜΕΣ"}) {
    l.push_back("\"<<" + std::string(s) + "\"");
    l.push_back("0");
    l.push_back("\">>" + std::string(s) + "\"");
  }
  l.push_back("\"EOF\"");
  return l;
}

// Index (0-based) of the line that is exactly `line`; fails the test when there is none.
inline size_t lineIndex(const std::vector<std::string>& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  EXPECT_NE(it, lines.end()) << line;
  return static_cast<size_t>(it - lines.begin());
}

// Replaces the body between "<<name" and ">>name" with `body`.
inline std::vector<std::string> withBody(std::vector<std::string> lines, const std::string& name,
                                         const std::vector<std::string>& body) {
  size_t from = lineIndex(lines, "\"<<" + name + "\"") + 1;
  size_t to = lineIndex(lines, "\">>" + name + "\"");
  lines.erase(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to));
  lines.insert(lines.begin() + static_cast<long>(from), body.begin(), body.end());
  return lines;
}

// A new empty folder under the temporary folder; the caller removes it.
inline std::string makeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "zenko-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

struct CliRun {
  int rc = -1;
  std::string out, err;
};

// A word for the shell, whatever it holds.
inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a program with these arguments, `input` on its standard input; its output goes through
// files named after `scratch`, which are removed again.
inline CliRun runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratch, const std::string& input = "") {
  std::string cmd = quote(program);
  for (const auto& a : args) cmd += " " + quote(a);
  const std::string in = scratch + ".in", out = scratch + ".out", err = scratch + ".err";
  spit(in, input);
  cmd += " <" + quote(in) + " >" + quote(out) + " 2>" + quote(err);
  int status = std::system(cmd.c_str());
  CliRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  for (const auto& f : {in, out, err}) fs::remove(f);
  return r;
}

// Every file below `base` with its bytes (folders as "<dir>"), lock files left out: a refused
// operation must leave it equal.
inline std::vector<std::pair<std::string, std::string>> treeSnapshot(const fs::path& base) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::recursive_directory_iterator(base)) {
    if (isLockFile(e.path())) continue;
    files.emplace_back(e.path().string(), e.is_regular_file() ? slurp(e.path()) : "<dir>");
  }
  std::sort(files.begin(), files.end());
  return files;
}

class Workspace : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = makeTempDir();
    root_ = base_ + "/";
    for (const char* d : {"ZENKO/QKFILE", "ZENKO/QKJUST", "ZENKO/QKTXT"})
      fs::create_directories(root_ + d);
  }
  void TearDown() override {
    text::gFailWriteForTesting = nullptr;
    fs::remove_all(base_);
  }

  jobs::JobRef job(const std::string& name = "ΕΡΓΟ") const { return {root_, name}; }
  std::string jobPath(const std::string& name = "ΕΡΓΟ") const {
    return root_ + "ZENKO/QKFILE/" + name;
  }
  std::string catalogue() const { return root_ + "ZENKO/QKJUST/LISTFILES"; }
  // zenko-cli on this root.
  CliRun cli(const std::vector<std::string>& args, const std::string& input = "") const {
    std::vector<std::string> all = {"--root", root_};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(ZENKO_CLI, all, base_, input);
  }
  void writeCatalogue(const std::vector<std::string>& lines) const {
    spit(catalogue(), crlfFile(lines));
  }
  void writeJob(const std::vector<std::string>& lines, const std::string& name = "ΕΡΓΟ") const {
    spit(jobPath(name), crlfFile(lines));
  }
  // Every file below the root, with its bytes: to show that a refused operation changed nothing.
  std::vector<std::pair<std::string, std::string>> snapshot() const { return treeSnapshot(base_); }

  std::string base_;
  std::string root_;
};

}  // namespace zenko::testing
