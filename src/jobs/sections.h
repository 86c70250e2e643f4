#pragma once
// Readers and writers of the job file's sections 1 to 8 and of the scratch file.
// Readers return fields as read; callers convert numbers with the program-wide rule.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "jobs/field.h"
#include "jobs/folders.h"
#include "jobs/job_file.h"

namespace zenko::jobs {

inline constexpr int kOptionCount = 18;
inline constexpr int kGeneralTextCount = 23;
inline constexpr int kPictureCount = 7;
inline constexpr int kMaxCoordRecords = 100000;   // sections 4 and 5
inline constexpr int kMaxTraverseRecords = 1000;  // section 6
inline constexpr int kMaxBranchRecords = 1000;    // section 7
inline constexpr int kMaxStation = 2000;          // section 8 station numbers 0 to 2000
inline constexpr int kMaxStationPoints = 10000;
// All the stations of section 8 together: no more shots than the solve can draw as points.
inline constexpr int kMaxAllStationPoints = 100000;

struct SiteData {
  std::string description;
  std::string owners;
};

struct GeneralData {
  std::array<bool, kOptionCount> options{};
  std::array<std::string, kGeneralTextCount> texts{};
};

struct VisibleData {
  std::array<bool, kOptionCount> options{};
  std::array<bool, kGeneralTextCount> labels{};
  std::array<bool, kGeneralTextCount> texts{};
  std::array<bool, kPictureCount> pictures{};  // pictures 1, 2, 3, 4, 5, 6 and 8
};

using CoordRecord = std::array<Field, 3>;     // X, Y, Z
using TraverseRecord = std::array<Field, 6>;  // instr. height, back angle, fore angle, dist, dh, target h
using BranchRecord = std::array<Field, 8>;
using StationPoint = std::array<Field, 4>;    // angle, distance, height difference, target height

struct StationBlock {
  // orientation station, angle to it, instrument height, point count
  std::array<Field, 4> header;
  std::vector<StationPoint> points;
};

Status NEWJOBFILE(const JobRef& job);

Result<SiteData> READSITE(const JobRef& job);
Status WRITESITE(const JobRef& job, const SiteData& site);

Result<GeneralData> READGENERAL(const JobRef& job);
// The same from a job file already loaded, for a reader that takes more than one section.
Result<GeneralData> READGENERAL(const JobRef& job, const JobFileImage& img);
Status WRITEGENERAL(const JobRef& job, const GeneralData& general);

Result<VisibleData> READVISIBLE(const JobRef& job);
Status WRITEVISIBLE(const JobRef& job, const VisibleData& visible);

// The general data and the visibility of their screen, sections 2 and 3, in one rewrite: the
// screen's OK stores both or neither.
Status writeGeneralAndVisible(const JobRef& job, const GeneralData& general,
                              const VisibleData& visible);

// The bodies WRITEGENERAL and WRITEVISIBLE write, for writers that rewrite more than one section.
std::vector<Field> generalFields(const GeneralData& general);
std::vector<Field> visibleFields(const VisibleData& visible);

// Record k of the section is element k-1.
Result<std::vector<CoordRecord>> READPOINTCOORDS(const JobRef& job);
Status WRITEPOINTCOORDS(const JobRef& job, const std::vector<CoordRecord>& records);
Result<std::vector<CoordRecord>> READSTATIONCOORDS(const JobRef& job);
Status WRITESTATIONCOORDS(const JobRef& job, const std::vector<CoordRecord>& records);
Result<std::vector<TraverseRecord>> READTRAVERSEOBS(const JobRef& job);
Status WRITETRAVERSEOBS(const JobRef& job, const std::vector<TraverseRecord>& records);
Result<std::vector<BranchRecord>> READBRANCH(const JobRef& job);
Status WRITEBRANCH(const JobRef& job, const std::vector<BranchRecord>& records);

// Every block of section 8, by station number.
Result<std::map<int, StationBlock>> readStationBlocks(const JobRef& job);
// The block of station s, or nullopt when section 8 has none (the caller keeps its values).
Result<std::optional<StationBlock>> READSTATIONPOINTS(const JobRef& job, int s);
// Replaces the block of station s and writes the blocks of stations 1 to S (to s when s is
// above S, so the block given is never dropped); s below 1 is refused.
Status WRITESTATIONPOINTS(const JobRef& job, int S, int s, const StationBlock& block);

using ScratchRow = std::array<Field, 8>;
Result<std::vector<ScratchRow>> READSCRATCH(const std::string& root, int n);
// Writes rows 1 to n; rows the list does not hold are written as empty fields.
Status WRITESCRATCH(const std::string& root, int n, const std::vector<ScratchRow>& rows);

// The point count of a station block's header, as the block is cut: whole points only.
int stationPointCount(const StationBlock& block);

}  // namespace zenko::jobs
