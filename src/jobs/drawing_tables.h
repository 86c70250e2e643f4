#pragma once
// The drawing: the points table and the lines table of sections 9 and 10 of the job file.

#include <array>
#include <memory>
#include <vector>

#include "jobs/field.h"
#include "jobs/folders.h"
#include "jobs/job_file.h"
#include "jobs/shared_records.h"
#include "text/result.h"

namespace zenko::jobs {

// Room for the points a solution can make; the editor shares the same limit.
inline constexpr int kMaxPoints = 100000;
inline constexpr int kMaxLines = 100000;

struct PointRecord {
  Field X, Y, Z, reserved4, STATUS, LABELPOS, reserved7, reserved8;
  bool live() const { return STATUS.num() == 1; }
};

struct LineRecord {
  Field START, END, COLOUR, STATUS, reserved5, reserved6;
  bool live() const { return STATUS.num() == 1; }
};

// Records are numbered from 1: rec[k] is point k; rec[0] exists and is never used.
struct PointsTable {
  int N = 0;
  SharedRecords<PointRecord> rec = SharedRecords<PointRecord>(1);
  PointRecord& operator[](int k) { return rec[static_cast<size_t>(k)]; }
  const PointRecord& operator[](int k) const { return rec[static_cast<size_t>(k)]; }
  // Appends point N + 1 and returns it.
  PointRecord& append();
  // "NO" in reserved field 8 of record 1: the job file could not be opened.
  bool missing() const;
};

struct LinesTable {
  int M = 0;
  SharedRecords<LineRecord> rec = SharedRecords<LineRecord>(1);
  LineRecord& operator[](int k) { return rec[static_cast<size_t>(k)]; }
  const LineRecord& operator[](int k) const { return rec[static_cast<size_t>(k)]; }
  LineRecord& append();
  bool missing() const;
};

// A job file that cannot be opened gives empty tables with the "NO" signal; a damaged or
// over-capacity file is an error.
Result<PointsTable> READPOINTS(const JobRef& job);
Result<LinesTable> READLINES(const JobRef& job);
// Both tables at once, from one read of the file.
Status readDrawing(const JobRef& job, PointsTable& points, LinesTable& lines);
// Both tables from a job file already loaded, for a reader that takes other sections too.
Status readDrawing(const JobRef& job, const JobFileImage& img, PointsTable& points,
                   LinesTable& lines);

// The numbers of the drawing without the texts of its fields, for a reader that needs no more:
// the DXF export of the largest drawing then touches a tenth of the memory. Each value is its
// field's num(); numbered from 1 like the tables.
struct PointValues {
  double X = 0, Y = 0, Z = 0, STATUS = 0, LABELPOS = 0;
  bool noHeight = false;  // Z is the text "OXI"
  bool operator==(const PointValues&) const = default;
};
struct LineValues {
  double START = 0, END = 0, COLOUR = 0, STATUS = 0;
  bool operator==(const LineValues&) const = default;
};
struct DrawingValues {
  std::vector<PointValues> points = std::vector<PointValues>(1);
  std::vector<LineValues> lines = std::vector<LineValues>(1);
  bool missing = false;  // as PointsTable::missing()
  int N() const { return static_cast<int>(points.size()) - 1; }
  int M() const { return static_cast<int>(lines.size()) - 1; }
  static DrawingValues of(const PointsTable& points, const LinesTable& lines);
  // The same, with the values of the records `points` and `lines` share a block with `before`
  // (whose values are `was`) taken from `was` instead of read again.
  static DrawingValues of(const PointsTable& points, const LinesTable& lines,
                          const PointsTable& before, const LinesTable& linesBefore,
                          const DrawingValues& was);
  bool operator==(const DrawingValues&) const = default;
};
// Read by the same rules as readDrawing, with the same errors.
Status readDrawingValues(const JobRef& job, const JobFileImage& img, DrawingValues& v);

// Rewrites sections 9 and 10 together; refuses tables over capacity.
Status WRITEDRAWING(const JobRef& job, const PointsTable& points, const LinesTable& lines);

// Both tables as this process last read or wrote them, shared for as long as the job file
// stays as it was then: the editor reads the drawing several times a command, and a large one
// is parsed once. A file that cannot be opened gives the "NO" signal, as readDrawing does.
struct Drawing {
  PointsTable points;
  LinesTable lines;
  // The job file is what WRITEDRAWING makes of these tables: writing them again changes no byte.
  bool asWritten = false;
  // What a reader built from these tables and keeps with them (the editor's fingerprint and
  // index): set once, by that reader only.
  mutable std::shared_ptr<void> derived;
};
Result<std::shared_ptr<const Drawing>> sharedDrawing(const JobRef& job);

}  // namespace zenko::jobs
