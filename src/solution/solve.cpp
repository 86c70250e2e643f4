#include "solution/solve.h"

#include <cmath>
#include <optional>

#include "drawing/drawing_tables.h"
#include "jobs/sections.h"
#include "text/number.h"

namespace zenko::solution {
namespace {

using drawing::PointsTable;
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

bool finiteHeight(const Height& h) { return h.kind != Height::Kind::Value || std::isfinite(h.value); }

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

// Steps 2 to 5 of the procedure. An error means no results; a failed traverse routine is
// reported through `messages` and the procedure goes on.
Status buildPoints(const jobs::JobRef& job, PointsTable& out, SolveResult& r) {
  auto general = jobs::READGENERAL(job);
  if (!general) return general.error();
  const jobs::GeneralData& g = *general;
  const bool heights = g.options[5];
  const Error noResults{kMsgNoResults};

  if (!g.options[0]) {
    auto n = wholeCount(g.texts[0], drawing::kMaxPoints);
    if (!n) return noResults;
    auto recs = jobs::READPOINTCOORDS(job);
    if (!recs) return recs.error();
    out.rec.reserve(static_cast<size_t>(*n) + 1);
    for (int k = 1; k <= *n; ++k) {
      const auto& rec = recordOrEmpty(*recs, k);
      if (!addPoint(out, rec[0].num(), rec[1].num(), recordHeight(rec[2], heights)))
        return noResults;
    }
    return {};
  }

  VertexTable v;
  int V = 1;
  auto S = wholeCount(g.texts[1], kMaxVertex);
  if (g.options[6] && !g.options[8]) {
    v.Z[1] = Height::of(0);
  } else if (!S) {
    return noResults;
  } else if (g.options[8]) {
    V = *S;
    auto recs = jobs::READSTATIONCOORDS(job);
    if (!recs) return recs.error();
    for (int k = 1; k <= V; ++k) {
      const auto& rec = recordOrEmpty(*recs, k);
      v.X[k] = rec[0].num();
      v.Y[k] = rec[1].num();
      v.Z[k] = recordHeight(rec[2], heights);
    }
  } else {
    V = *S;
    auto recs = jobs::READTRAVERSEOBS(job);
    if (!recs) return recs.error();
    auto e = solveTraverse(g, ObservationLists::fromRecords(*recs), V, v);
    if (e) {
      r.errors = *e;
    } else {
      r.messages.push_back(e.message());
      r.traverseFailed = true;
    }

    auto B = wholeCount(g.texts[2], kMaxVertex);
    if (!B || V + *B > kMaxVertex) return noResults;
    if (*B > 0) {
      auto branch = jobs::READBRANCH(job);
      if (!branch) return branch.error();
      for (int b = 1; b <= *B; ++b) {
        const auto& rec = recordOrEmpty(*branch, b);
        const int last = V + b - 1;  // vertices computed so far
        auto st = vertexNumber(rec[0], last);
        auto ori = vertexNumber(rec[2], last);
        if (!st || *st == 0 || !ori) return noResults;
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

  auto blocks = jobs::readStationBlocks(job);
  if (!blocks) return blocks.error();
  size_t total = static_cast<size_t>(V);
  for (const auto& [s, block] : *blocks)
    if (s >= 1 && s <= V) total += block.points.size();
  if (total > static_cast<size_t>(drawing::kMaxPoints)) return noResults;
  out.rec.reserve(total + 1);

  for (int k = 1; k <= V; ++k)
    if (!addPoint(out, v.X[k], v.Y[k], v.Z[k])) return noResults;
  for (const auto& [s, block] : *blocks) {
    if (s < 1 || s > V) continue;
    const auto& pts = block.points;
    if (pts.empty()) continue;
    double ox = 0, oy = 0, ao = 0;
    if (V == 1) {
      // One station: the first point defines the +X axis of a system centred on it.
      ox = pts[0][1].num();
      ao = pts[0][0].num();
    } else {
      auto o = vertexNumber(block.header[0], V);
      if (!o) return noResults;
      ox = v.X[*o];
      oy = v.Y[*o];
      ao = block.header[1].num();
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

}  // namespace

SolveResult solveProcedure(const jobs::JobRef& job) {
  SolveResult r;
  PointsTable points;
  auto st = buildPoints(job, points, r);
  if (st) st = drawing::WRITEDRAWING(job, points, drawing::LinesTable());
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
