#pragma once
// Records onto a job: one pure mapping (records and the user's choices to the job's sections
// and the list of point names) that a preview can show and the import stores whole.

#include <string>
#include <vector>

#include "instruments/records.h"
#include "instruments/reduce.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::instruments {

enum class UseData { Coords, Obs };

struct MapChoices {
  UseData use = UseData::Coords;
  // Observations: collimation and index differences of the two faces above this are warned of.
  double faceTolerance = kDefaultFaceTolerance;
  // Observations from several set-ups without coordinates: the traverse kind, 9 to 14 or 17
  // (general data options); 0 when the user chose none.
  int traverse = 0;
};

// What the observations became: one station, a traverse by vertex coordinates, or a traverse
// by observations.
enum class ObsKind { Station, Vertices, Traverse };

// A job point and the file's name and code for it.
struct PointName {
  int number = 0;
  std::string name;
  std::string code;
  bool operator==(const PointName&) const = default;
};

struct JobMapping {
  UseData use = UseData::Coords;
  ObsKind obsKind = ObsKind::Station;
  jobs::GeneralData general;  // coordinates by keyboard, the count in text 0; or one station
  jobs::VisibleData visible;  // observations: what the general data screen shows for them
  std::vector<jobs::CoordRecord> points;
  jobs::StationBlock station;  // observations: the block of station 1
  std::vector<jobs::CoordRecord> vertices;     // section 5
  std::vector<jobs::TraverseRecord> traverse;  // section 6
  std::vector<jobs::BranchRecord> branch;      // section 7
  std::vector<jobs::StationBlock> blocks;      // section 8, station s at s - 1
  std::vector<PointName> names;
  bool heights = false;
  std::vector<Warning> warnings;  // what the file holds and the job does not take
};

// Every record with X and Y, in file order, becomes the next work point; a record repeating an
// earlier one's name and coordinates (a set-up on a point already listed) adds none. Without a
// height the Z is "OXI"; the job has heights when any point has one. Refused, with the line
// named where there is one: no coordinates, too many points, a coordinate out of range, a name
// or code the point list cannot hold.
// Observations are first reduced (faces and repeats averaged, reduce.h). One set-up becomes a
// single-station job, its shots in file order the points of station 1 (the station is job
// point 1, the shots 2 on, as the solve numbers them); a single station has no orientation,
// so a set-up with coordinates that sights a point of known coordinates becomes a traverse
// by vertex coordinates of those two vertices instead, and a backsight without a known point
// is left out with a warning naming its line.
// Several set-ups, all with coordinates and no traverse kind chosen: a traverse by vertex
// coordinates, each station oriented on its backsight (or the first vertex it sights).
// Several set-ups with a traverse kind chosen: a traverse by observations. The traverse runs
// through the set-ups in file order, each linked with the one before it (one sights the
// other); a set-up sighted from one station only, which the traverse can go on without, is a
// branch vertex. Station-to-station sights give section 6 (distances averaged over both ways),
// sights to branch vertices section 7, every other shot the station blocks. Known
// coordinates and orientations the kind needs come from set-ups with coordinates and from
// points of the file; refused, naming what is missing, when the file cannot give them.
// The job has heights when every shot and leg has a height difference; a missing instrument
// or target height then counts as 0. Refused: no shots, a shot without angle or distance,
// too many shots or stations.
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
