#pragma once
// Jobs written by the tests, and true geometry to derive exact observations from.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "jobs/drawing_tables.h"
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

// A kind-11 traverse of three legs with deliberate faults (one angle 0.006 too large, the end
// angle 0.002 short, the first leg 0.03 m long, the height chain 0.01 m high), and its known
// data: K1 = (1000, 2000, 50), K4 = (1200, 2100, 52), Ka = (1000, 1900), Kt = (1200, 2200).
using GeneralFields = std::vector<std::pair<int, const char*>>;
using ObservationRows = std::vector<std::array<const char*, 6>>;
inline const ObservationRows kThreeFaultyLegs = {
    {"1.5", "", "", "100.03", "1.0", "1.5"},
    {"1.45", "17.5", "117.506", "100.0", "1.64", "1.6"},
    {"1.52", "250.0", "150.0", "99.98", "-0.5", "1.5"}};
inline const GeneralFields kTiedKnownData = {
    {1, "4"},     {3, "1000"}, {4, "1900"},   {5, "1000"}, {6, "2000"},
    {7, "50"},    {8, "1200"}, {9, "2100"},   {10, "52"},  {11, "1200"},
    {12, "2200"}, {13, "300"}, {14, "99.998"}};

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

inline jobs::PointsTable readPoints(const jobs::JobRef& job) {
  auto p = jobs::READPOINTS(job);
  EXPECT_TRUE(p.ok());
  return p.ok() ? *p : jobs::PointsTable();
}

inline std::string fileBytes(const jobs::JobRef& job) {
  auto b = text::readFileBytes(job.path());
  return b.ok() ? *b : std::string();
}

}  // namespace zenko::solution::testing
