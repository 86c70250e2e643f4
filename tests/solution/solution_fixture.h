#pragma once
// Jobs written by the tests, and true geometry to derive exact observations from.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/drawing_tables.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::solution::testing {

using jobs::Field;

// A fresh root folder with the job folders and one new job file.
class TempJob {
 public:
  explicit TempJob(const std::string& name = "JOB") {
    // Memory-backed where there is one: every atomic write syncs, which a disk makes slow.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "zenko-sol-XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
    root_ += "/";
    job_ = jobs::JobRef{root_, name};
    EXPECT_TRUE(jobs::initWorkspace(root_).ok());
    EXPECT_TRUE(jobs::NEWJOBFILE(job_).ok());
  }
  ~TempJob() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempJob(const TempJob&) = delete;
  TempJob& operator=(const TempJob&) = delete;
  const jobs::JobRef& job() const { return job_; }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  jobs::JobRef job_;
};

// Numbers as an entry screen would store them: texts that read back to the same double.
inline Field num(double v) { return Field::text(text::formatShortest(v)); }

struct P3 {
  double x = 0, y = 0, z = 0;
};

// True-geometry azimuth in grads, [0, 400), computed with the exact pi.
inline double trueAzimuth(const P3& a, const P3& b) {
  double t = std::atan2(b.x - a.x, b.y - a.y) * 200 / std::numbers::pi;
  return t < 0 ? t + 400 : t;
}
inline double mod400(double t) {
  t = std::fmod(t, 400);
  return t < 0 ? t + 400 : t;
}
inline double dist(const P3& a, const P3& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// The clockwise angle at `at` from `from` to `to`.
inline double trueAngle(const P3& from, const P3& at, const P3& to) {
  return mod400(trueAzimuth(at, to) - trueAzimuth(at, from));
}

// Everything a job of field observations holds, as the entry screens write it.
struct JobData {
  jobs::GeneralData general;
  std::vector<jobs::CoordRecord> pointCoords;
  std::vector<jobs::CoordRecord> stationCoords;
  std::vector<jobs::TraverseRecord> traverse;
  std::vector<jobs::BranchRecord> branch;
  std::map<int, jobs::StationBlock> blocks;

  void set(std::initializer_list<int> options) {
    general.options.fill(false);
    for (int o : options) general.options[static_cast<size_t>(o)] = true;
  }
  void field(int k, double v) { general.texts[static_cast<size_t>(k)] = text::formatShortest(v); }
};

inline void writeJob(const jobs::JobRef& job, const JobData& d) {
  ASSERT_TRUE(jobs::WRITEGENERAL(job, d.general).ok());
  ASSERT_TRUE(jobs::WRITEPOINTCOORDS(job, d.pointCoords).ok());
  ASSERT_TRUE(jobs::WRITESTATIONCOORDS(job, d.stationCoords).ok());
  ASSERT_TRUE(jobs::WRITETRAVERSEOBS(job, d.traverse).ok());
  ASSERT_TRUE(jobs::WRITEBRANCH(job, d.branch).ok());
  int S = d.blocks.empty() ? 0 : d.blocks.rbegin()->first;
  for (const auto& [s, b] : d.blocks) ASSERT_TRUE(jobs::WRITESTATIONPOINTS(job, S, s, b).ok());
}

inline drawing::PointsTable readPoints(const jobs::JobRef& job) {
  auto p = drawing::READPOINTS(job);
  EXPECT_TRUE(p.ok());
  return p.ok() ? *p : drawing::PointsTable();
}

inline std::string fileBytes(const jobs::JobRef& job) {
  auto b = text::readFileBytes(job.path());
  return b.ok() ? *b : std::string();
}

}  // namespace zenko::solution::testing
