/*
 * Each test gets a drawing written into its own temporary root; zenko-cli runs there, and its PDF
 * is read back as words and page sizes in millimetres. SetUp must run first to set root_. Then job
 * writes the drawing and cli runs the program. pdf() and dxf() name the files it wrote, under the
 * same root, for pdfWords and slurp.
 */
#pragma once
// Tiny drawings written into a temporary root, zenko-cli run on them, and the PDF read back
// with poppler's tools.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "dxf/dxf_fixture.h"
#include "jobs/test_workspace.h"
#include "plot/sheet.h"

namespace zenko::plot::testing {

using zenko::testing::CliRun;
using zenko::testing::makeTempDir;
using zenko::testing::runProgram;
using zenko::testing::slurp;

using dxf::testing::L;
using dxf::testing::P;

// A word of `pdftotext -bbox`, in millimetres from the page's top left corner.
struct Word {
  std::string text;
  double x0, y0, x1, y1;
  int page;  // from 0
  double cx() const { return (x0 + x1) / 2; }
};

struct PdfPage {
  double w, h;  // mm
};

// Collects everything the command writes to stdout until end of file; stderr is not captured
// unless the command redirects it. A failed popen gives an empty string.
inline std::string runOut(const std::string& cmd) {
  std::string out;
  FILE* f = ::popen(cmd.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  ::pclose(f);
  return out;
}

inline double attr(const std::string& tag, const std::string& name) {
  std::smatch m;
  std::regex re(name + "=\"([-0-9.]+)\"");
  // A missing attribute gives -1e9 rather than throwing, so a word without that coordinate lands
  // far off the page and fails a distance check.
  return std::regex_search(tag, m, re) ? std::stod(m[1]) : -1e9;
}

// Every word of every page, and the pages' sizes.
inline std::vector<Word> pdfWords(const std::string& pdf, std::vector<PdfPage>* pages = nullptr) {
  std::string html = runOut("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::vector<Word> out;
  // PDF points are 1/72 inch: an A4 width of 595.28 pt × 25.4/72 gives 210 mm.
  constexpr double kMm = 25.4 / 72;
  int page = -1;
  std::regex pageRe("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
  std::regex wordRe("<word ([^>]*)>([^<]*)</word>");
  size_t pos = 0;
  std::string::const_iterator start = html.begin();
  (void)pos;
  // One alternation keeps page tags and words in document order. Each page tag advances the
  // counter, so words carry their page index from 0.
  std::regex any("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word ([^>]*)>([^<]*)</word>");
  for (std::sregex_iterator it(start, html.end(), any), end; it != end; ++it) {
    const auto& m = *it;
    if (m[1].matched) {
      ++page;
      if (pages) pages->push_back({std::stod(m[1]) * kMm, std::stod(m[2]) * kMm});
      continue;
    }
    std::string tag = m[3];
    out.push_back({m[4], attr(tag, "xMin") * kMm, attr(tag, "yMin") * kMm, attr(tag, "xMax") * kMm,
                   attr(tag, "yMax") * kMm, page});
  }
  return out;
}

class PlotJob : public ::testing::Test {
 public:
  void SetUp() override {
    root_ = makeTempDir();
    // The trailing slash lets the path helpers append "ZENKO/..." directly.
    if (root_.back() != '/') root_ += '/';
  }
  void TearDown() override {
    // ZENKO_KEEP_PLOTS keeps the sheets to look at.
    if (std::getenv("ZENKO_KEEP_PLOTS")) {
      std::printf("kept %s\n", root_.c_str());
      return;
    }
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(root_, ec);
  }
  jobs::JobRef job(const std::vector<P>& pts, const std::vector<L>& lines = {}, bool heights = true,
                   const std::string& name = "PLAN") {
    return dxf::testing::makeJob(root_, name, heights, pts, lines);
  }
  CliRun cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root_});
    return runProgram(ZENKO_CLI, args, root_);
  }
  std::string pdf(const std::string& name = "PLAN") { return root_ + "ZENKO/QKFILE/" + name + ".PDF"; }
  std::string dxf(const std::string& name = "PLAN") { return root_ + "ZENKO/QKFILE/" + name + ".DXF"; }

  std::string root_;
};

}  // namespace zenko::plot::testing
