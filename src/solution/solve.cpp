#include "solution/solve.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "jobs/drawing_tables.h"
#include "jobs/imported_lines.h"
#include "jobs/job_file.h"
#include "jobs/sections.h"
#include "text/number.h"

namespace zenko::solution {
namespace {

using jobs::PointsTable;
using jobs::Field;

// A count from the general data: a whole number from 0 up to the limit.
std::optional<int> wholeCount(const std::string& text, int limit) {
  double v = text::numberOr0(text);
  if (v < 0 || v > limit || v != std::floor(v)) return std::nullopt;
  return static_cast<int>(v);
}

// A vertex number typed in a record: whole, 0 (the origin) to `last`.
std::optional<int> vertexNumber(const Field& f, int last) {
  double v = f.num();
  if (v < 0 || v > last || v != std::floor(v)) return std::nullopt;
  return static_cast<int>(v);
}

// The height of a coordinate record: its number, or no height where the job has none or the
// record says "OXI" (a joined job keeps points without height among those with one).
Height recordHeight(const Field& z, bool heights) {
  if (!heights || z.isText("OXI")) return Height::none();
  return Height::of(z.num());
}

Height offsetHeight(const Height& base, double dz, bool heights) {
  if (!heights || base.isNone()) return Height::none();
  return Height::of(base.num() + dz);
}

Field heightField(const Height& h) {
  switch (h.kind) {
    case Height::Kind::Empty:
      return Field::empty();
    case Height::Kind::None:
      return Field::text("OXI");
    case Height::Kind::Value:
      return Field::number(h.value);
  }
  return Field::empty();
}

bool finiteHeight(const Height& h) {
  return h.kind != Height::Kind::Value || std::isfinite(h.value);
}

// Point N + 1 of the table; the caller has checked the capacity. A value beyond what a double
// holds is wrong data, not a point.
[[nodiscard]] bool addPoint(PointsTable& t, double x, double y, const Height& z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !finiteHeight(z)) return false;
  static const Field kOne = Field::number(1);
  auto& p = t.append();
  p.X = Field::number(x);
  p.Y = Field::number(y);
  p.Z = heightField(z);
  p.STATUS = kOne;  // live
  p.LABELPOS = kOne;
  return true;
}

template <size_t W>
const std::array<Field, W>& recordOrEmpty(const std::vector<std::array<Field, W>>& recs, int k) {
  static const std::array<Field, W> kEmpty{};
  return static_cast<size_t>(k) <= recs.size() ? recs[static_cast<size_t>(k) - 1] : kEmpty;
}

// A number field as the computation needs it. Required: one finite number and nothing else.
// Optional: that, or empty (a count of none). Height: that, empty or the no-height "OXI";
// heights and the instrument and target heights may be left out and count 0.
enum class Use { Required, Optional, Height };

// Where a field stands, for the message that refuses it.
struct Place {
  std::string_view section;
  std::string where;
};

Place generalField(int k) {
  return {jobs::sectionName(jobs::Section::General), "ΣΤΟ ΠΕΔΙΟ " + std::to_string(k)};
}
Place recordColumn(jobs::Section s, int k, int column) {
  return {jobs::sectionName(s),
          "ΣΤΗΝ ΕΓΓΡΑΦΗ " + std::to_string(k) + " , ΣΤΗΛΗ " + std::to_string(column)};
}
// The entry screen shows a branch record under the vertex number it makes.
Place branchColumn(int b, int vertex, int column) {
  return {jobs::sectionName(jobs::Section::Branch), "ΣΤΗΝ ΕΓΓΡΑΦΗ " + std::to_string(b) +
                                                        " (ΚΟΡΥΦΗ " + std::to_string(vertex) +
                                                        ") , ΣΤΗΛΗ " + std::to_string(column)};
}
// The header fields of a station block, named by their captions on the entry screen.
constexpr const char* kOrientation = "ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ";
constexpr const char* kReading = "ΓΩΝΙΑ ΣΚΟΠΕΥΣΗΣ ΠΡΟΣ ΤΗ ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ";
constexpr const char* kInstrument = "ΥΨΟΣ ΟΡΓΑΝΟΥ";
Place stationHeader(int s, const char* caption) {
  return {jobs::sectionName(jobs::Section::StationPoints),
          "ΣΤΗ ΣΤΑΣΗ " + std::to_string(s) + " , " + caption};
}
Place stationPoint(int s, int p, int column) {
  return {jobs::sectionName(jobs::Section::StationPoints),
          "ΣΤΗ ΣΤΑΣΗ " + std::to_string(s) + " , ΣΗΜΕΙΟ " + std::to_string(p) + " , ΣΤΗΛΗ " +
              std::to_string(column)};
}

enum class Fault { None, Empty, NotANumber };

// A text the program-wide rule would read as 0 or as part of itself is refused before
// anything is computed: a point put silently at 0 lies kilometres away from its place.
Fault fault(std::string_view s, Use use) {
  if (s.find_first_not_of(" \t") == std::string_view::npos)
    return use == Use::Required ? Fault::Empty : Fault::None;
  if (use == Use::Height && s == "OXI") return Fault::None;
  return text::readWholeNumber(s) ? Fault::None : Fault::NotANumber;
}
Fault fault(const Field& f, Use use) {
  return f.isFlag() ? Fault::NotANumber : fault(std::string_view(f.raw()), use);
}

// `at` makes the Place only for the message: most fields are fine.
template <class Value, class At>
Status check(const Value& value, Use use, At at) {
  Fault f = fault(value, use);
  if (f == Fault::None) return {};
  const Place p = at();
  return Error{"Η ΕΝΟΤΗΤΑ \"" + std::string(p.section) + "\" ΕΧΕΙ " +
               (f == Fault::Empty ? "ΚΕΝΗ" : "ΜΗ ΑΡΙΘΜΗΤΙΚΗ") + " ΤΙΜΗ " + p.where};
}

Status checkGeneral(const jobs::GeneralData& g, int k, Use use) {
  return check(std::string_view(g.texts[static_cast<size_t>(k)]), use,
               [k] { return generalField(k); });
}

// The fields of one record, column c at position c - 1, each checked for its use in turn.
template <size_t W, class At>
Status checkColumns(const std::array<Field, W>& rec, std::initializer_list<int> columns, Use use,
                    At at) {
  for (int c : columns)
    if (auto st = check(rec[static_cast<size_t>(c - 1)], use, [&] { return at(c); }); !st)
      return st;
  return {};
}

bool closedKind(TraverseKind k) {
  return k == TraverseKind::ClosedFree || k == TraverseKind::ClosedTied;
}

// The general data fields the setup of each kind reads: known coordinates and angles, then
// the heights it reads only with vertical constraints.
struct KindFields {
  std::vector<int> required, heights;
};

KindFields kindFields(TraverseKind k) {
  switch (k) {
    case TraverseKind::OpenFree:
      return {};
    case TraverseKind::OpenTiedWithOrientation:
      return {{3, 4, 5, 6, 8, 9, 11, 12, 13, 14}, {7, 10}};
    case TraverseKind::OpenTiedAtStart:
      return {{3, 4, 5, 6, 13}, {7}};
    case TraverseKind::OpenTiedNoOrientation:
      return {{5, 6, 8, 9}, {7, 10}};
    case TraverseKind::OpenTiedAtIJ:
      return {{15, 16, 17, 18, 20, 21}, {19, 22}};
    case TraverseKind::ClosedFree:
      return {{13}, {}};
    case TraverseKind::ClosedTied:
      return {{3, 4, 5, 6, 13, 14}, {7}};
  }
  return {};
}

// Every number the traverse of S stations reads. Station 1 takes its angle from the general
// data, so its two readings are never read (the entry screen hides them); an open traverse
// has rows 1 to S - 1, a closed one also the closing leg S -> 1. Kind 12's extensions read the
// legs and angles outside i..j, so every kind reads whole rows.
Status checkTraverse(const jobs::GeneralData& g, const std::vector<jobs::TraverseRecord>& recs,
                     int S) {
  auto kind = traverseKind(g);
  if (!kind) return {};  // the routine says what is wrong
  const bool heights = g.options[5];
  const KindFields f = kindFields(*kind);
  for (int k : f.required)
    if (auto st = checkGeneral(g, k, Use::Required); !st) return st;
  if (heights && g.options[16])
    for (int k : f.heights)
      if (auto st = checkGeneral(g, k, Use::Height); !st) return st;
  const int rows = closedKind(*kind) ? S : S - 1;
  for (int k = 1; k <= rows; ++k) {
    const auto& rec = recordOrEmpty(recs, k);
    for (int c = 1; c <= 6; ++c) {
      const bool height = c == 1 || c == 5 || c == 6;
      const bool angle = c == 2 || c == 3;
      if ((height && !heights) || (angle && k == 1)) continue;
      auto st = check(rec[static_cast<size_t>(c - 1)], height ? Use::Height : Use::Required,
                      [&] { return recordColumn(jobs::Section::TraverseObs, k, c); });
      if (!st) return st;
    }
  }
  return {};
}

// Steps 2 to 5 of the procedure. An error means no results, and the drawing is not touched:
// wrong data, a failed traverse routine, an unreadable number.
Status buildPoints(const jobs::JobRef& job, const std::vector<StationXY>& moved, PointsTable& out,
                   SolveResult& r) {
  auto general = jobs::READGENERAL(job);
  if (!general) return general.error();
  const jobs::GeneralData& g = *general;
  const bool heights = g.options[5];
  const Error noResults{kMsgNoResults};

  const bool observed = g.options[0] && !g.options[6] && !g.options[8];
  if (!moved.empty() && !observed) return noResults;

  if (!g.options[0]) {
    if (auto st = checkGeneral(g, 0, Use::Required); !st) return st;
    auto n = wholeCount(g.texts[0], jobs::kMaxPoints);
    if (!n) return noResults;
    auto recs = jobs::READPOINTCOORDS(job);
    if (!recs) return recs.error();
    out.rec.reserve(static_cast<size_t>(*n) + 1);
    for (int k = 1; k <= *n; ++k) {
      const auto& rec = recordOrEmpty(*recs, k);
      auto place = [k](int c) { return recordColumn(jobs::Section::PointCoords, k, c); };
      if (auto st = checkColumns(rec, {1, 2}, Use::Required, place); !st) return st;
      if (heights) {
        if (auto st = checkColumns(rec, {3}, Use::Height, place); !st) return st;
      }
      if (!addPoint(out, rec[0].num(), rec[1].num(), recordHeight(rec[2], heights)))
        return noResults;
    }
    return {};
  }

  VertexTable v;
  int V = 1;
  if (g.options[6] && !g.options[8]) {
    v.Z[1] = Height::of(0);
  } else {
    if (auto st = checkGeneral(g, 1, Use::Required); !st) return st;
    auto S = wholeCount(g.texts[1], kMaxVertex);
    if (!S) return noResults;
    V = *S;
    if (g.options[8]) {
      auto recs = jobs::READSTATIONCOORDS(job);
      if (!recs) return recs.error();
      for (int k = 1; k <= V; ++k) {
        const auto& rec = recordOrEmpty(*recs, k);
        auto place = [k](int c) { return recordColumn(jobs::Section::StationCoords, k, c); };
        if (auto st = checkColumns(rec, {1, 2}, Use::Required, place); !st) return st;
        if (heights) {
          if (auto st = checkColumns(rec, {3}, Use::Height, place); !st) return st;
        }
        v.X[k] = rec[0].num();
        v.Y[k] = rec[1].num();
        v.Z[k] = recordHeight(rec[2], heights);
      }
    } else {
      if (auto st = checkGeneral(g, 2, Use::Optional); !st) return st;
      auto B = wholeCount(g.texts[2], kMaxVertex);
      auto recs = jobs::READTRAVERSEOBS(job);
      if (!recs) return recs.error();
      if (auto st = checkTraverse(g, *recs, V); !st) return st;
      // A failed routine leaves vertices at whatever they held: nothing to draw from them.
      auto e = solveTraverse(g, ObservationLists::fromRecords(*recs), V, v);
      if (!e) return e.error();
      r.errors = *e;
      // Before the branch vertices and the points: all of them follow the stations.
      for (const StationXY& m : moved) {
        if (m.station < 1 || m.station > V || !std::isfinite(m.X) || !std::isfinite(m.Y))
          return noResults;
        v.X[m.station] = m.X;
        v.Y[m.station] = m.Y;
      }

      if (!B || V + *B > kMaxVertex) return noResults;
      if (*B > 0) {
        auto branch = jobs::READBRANCH(job);
        if (!branch) return branch.error();
        for (int b = 1; b <= *B; ++b) {
          const auto& rec = recordOrEmpty(*branch, b);
          const int last = V + b - 1;  // vertices computed so far
          auto place = [b, nv = V + b](int c) { return branchColumn(b, nv, c); };
          // Vertex numbers: an empty orientation vertex is the origin, as it always was.
          if (auto st = checkColumns(rec, {1, 3}, Use::Optional, place); !st) return st;
          auto st = vertexNumber(rec[0], last);
          auto ori = vertexNumber(rec[2], last);
          if (!st || *st == 0 || !ori) return noResults;
          if (auto chk = checkColumns(rec, {4, 5, 6}, Use::Required, place); !chk) return chk;
          if (heights) {
            if (auto chk = checkColumns(rec, {2, 7, 8}, Use::Height, place); !chk) return chk;
          }
          double T = reduceAzimuth(GVNIAT(v.X[*ori], v.X[*st], v.Y[*ori], v.Y[*st]) + rec[4].num() -
                                   rec[3].num() + 200);
          double d = rec[5].num();
          const int nv = V + b;
          v.X[nv] = v.X[*st] + d * std::sin(toRadians(T));
          v.Y[nv] = v.Y[*st] + d * std::cos(toRadians(T));
          v.Z[nv] = offsetHeight(v.Z[*st], rec[1].num() + rec[6].num() - rec[7].num(), heights);
        }
        V += *B;
      }
    }
  }

  auto blocks = jobs::readStationBlocks(job);
  if (!blocks) return blocks.error();
  size_t total = static_cast<size_t>(V);
  for (const auto& [s, block] : *blocks)
    if (s >= 1 && s <= V) total += block.points.size();
  if (total > static_cast<size_t>(jobs::kMaxPoints)) return noResults;
  out.rec.reserve(total + 1);

  for (int k = 1; k <= V; ++k)
    if (!addPoint(out, v.X[k], v.Y[k], v.Z[k])) return noResults;
  for (const auto& [s, block] : *blocks) {
    if (s < 1 || s > V) continue;
    const auto& pts = block.points;
    if (pts.empty()) continue;
    auto header = [&, station = s, &head = block.header](size_t i, Use use, const char* caption) {
      return check(head[i], use, [&] { return stationHeader(station, caption); });
    };
    double ox = 0, oy = 0, ao = 0;
    if (V == 1) {
      // One station: the first point defines the +X axis of a system centred on it.
      ox = pts[0][1].num();
      ao = pts[0][0].num();
    } else {
      // An empty orientation station is the origin, as it always was.
      if (auto st = header(0, Use::Optional, kOrientation); !st) return st;
      auto o = vertexNumber(block.header[0], V);
      if (!o) return noResults;
      if (auto st = header(1, Use::Required, kReading); !st) return st;
      ox = v.X[*o];
      oy = v.Y[*o];
      ao = block.header[1].num();
    }
    if (heights) {
      if (auto st = header(2, Use::Height, kInstrument); !st) return st;
    }
    for (size_t p = 0; p < pts.size(); ++p) {
      auto place = [station = s, p](int c) {
        return stationPoint(station, static_cast<int>(p) + 1, c);
      };
      if (auto st = checkColumns(pts[p], {1, 2}, Use::Required, place); !st) return st;
      if (heights) {
        if (auto st = checkColumns(pts[p], {3, 4}, Use::Height, place); !st) return st;
      }
    }
    const double az = GVNIAT(ox, v.X[s], oy, v.Y[s]);
    const double hi = block.header[2].num();
    for (const auto& p : pts) {
      double T = toRadians(reduceAzimuth(az - ao + p[0].num() + 200));
      double d = p[1].num();
      if (!addPoint(out, v.X[s] + d * std::sin(T), v.Y[s] + d * std::cos(T),
                    offsetHeight(v.Z[s], p[2].num() + hi - p[3].num(), heights)))
        return noResults;
    }
  }
  return {};
}

// A job of coordinates keeps the lines imported with its points (a DXF's): the solve starts
// the drawing afresh, and those lines are data of the job like its points.
Status importedLines(const jobs::JobRef& job, const PointsTable& points, jobs::LinesTable& out) {
  auto general = jobs::READGENERAL(job);
  if (!general) return general.error();
  if (general->options[0]) return {};
  auto kept = jobs::readImportedLines(job);
  if (!kept) return kept.error();
  out = jobs::importedDrawingLines(*kept, points);
  return {};
}

}  // namespace

SolveResult solveProcedure(const jobs::JobRef& job, const std::vector<StationXY>& stations) {
  SolveResult r;
  PointsTable points;
  auto st = buildPoints(job, stations, points, r);
  jobs::LinesTable lines;
  if (st) st = importedLines(job, points, lines);
  if (st) st = jobs::WRITEDRAWING(job, points, lines);
  if (!st) {
    // Wrong data gives the procedure's own message; a job file that cannot be read or written
    // is no fault of the data, and its message says what went wrong with the file.
    r.messages.push_back(st.message());
    r.errors = ClosureErrors();
    return r;
  }
  r.written = true;
  r.N = points.N;
  return r;
}

}  // namespace zenko::solution
