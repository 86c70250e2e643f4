#pragma once
// Records onto a job: one pure mapping (records and the user's choices to the job's sections
// and the list of point names) that a preview can show and the import stores whole.

#include <string>
#include <vector>

#include "instruments/records.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::instruments {

enum class UseData { Coords, Obs };

struct MapChoices {
  UseData use = UseData::Coords;
};

// A job point and the file's name and code for it.
struct PointName {
  int number = 0;
  std::string name;
  std::string code;
  bool operator==(const PointName&) const = default;
};

struct JobMapping {
  UseData use = UseData::Coords;
  jobs::GeneralData general;  // coordinates by keyboard, the count in text 0; or one station
  std::vector<jobs::CoordRecord> points;
  jobs::StationBlock station;  // observations: the block of station 1
  std::vector<PointName> names;
  bool heights = false;
  std::vector<Warning> warnings;  // what the file holds and the job does not take
};

// Every record with X and Y, in file order, becomes the next work point; a record repeating an
// earlier one's name and coordinates (a set-up on a point already listed) adds none. Without a
// height the Z is "OXI"; the job has heights when any point has one. Refused, with the line
// named where there is one: no coordinates, too many points, a coordinate out of range, a name
// or code the point list cannot hold.
// Observations: one set-up becomes a single-station job, its shots in file order the points of
// station 1 (the station is job point 1, the shots 2 on, as the solve numbers them). A backsight
// has no place in a single-station job and is left out, with a warning naming its line. The job has heights when every shot
// has a height difference; a missing instrument or target height then counts as 0. Refused:
// more than one set-up, no shots, a shot without angle or distance, too many shots.
Result<JobMapping> mapToJob(const std::vector<Record>& records, const MapChoices& choices);

// The point list beside the job: `number,name,code` a line, CR LF, Windows-1253.
std::string ptsBytes(const JobMapping& m);

// Where the point list of a job is kept: NAME.PTS in the job folder.
std::string ptsPath(const jobs::JobRef& job);

// Refused when NAME.PTS is itself a catalogued job, which the point list must never overwrite.
Status pointListFree(const jobs::JobRef& job);

// Whether the job holds data an import would replace: work points, traverse or station data.
Result<bool> jobHasData(const jobs::JobRef& job);

// Stores the mapping in the job (sections 2 to 4, or 2 to 8 for a station, in one rewrite),
// then its point list. A job
// with data is refused unless `replace`; a refusal changes nothing.
Status storeMapping(const jobs::JobRef& job, const JobMapping& m, bool replace);

}  // namespace zenko::instruments
