// free-station, adjust: the least-squares library from the command line, one record a line.
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

#include "adjust/free_station.h"
#include "adjust/traverse_adjustment.h"
#include "cli/command.h"
#include "cogo/construction.h"
#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "jobs/job_lock.h"
#include "text/number.h"

namespace zenko::cli {
namespace {

// Full precision, the shortest text that reads back to the same double.
std::string num(double v) {
  return text::formatShortest(v);
}
// An absent value, such as sigma0 or a standardized residual nothing controls, prints as a single
// dash so each output line keeps its column count.
std::string num(const std::optional<double>& v) {
  return v ? num(*v) : "-";
}

// Rejects text that is not a whole number, and also infinities and NaN, so no option or
// observation carries a non-finite value into the adjustment.
std::optional<double> number(const std::string& s) {
  auto v = text::readWholeNumber(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// --sigma-angle, --sigma-dist, --ppm at args[i]; false when args[i] is none of them or its
// value is not a number.
bool sigmaOption(const std::vector<std::string>& args, size_t& i, adjust::Sigmas& s, bool& bad) {
  // Picks the Sigmas field to overwrite; an unknown option leaves s untouched and returns false so
  // the caller can try its own options.
  double* target = args[i] == "--sigma-angle"  ? &s.angleCc
                   : args[i] == "--sigma-dist" ? &s.distMm
                   : args[i] == "--ppm"        ? &s.ppm
                                               : nullptr;
  if (!target) return false;
  auto v = i + 1 < args.size() ? number(args[i + 1]) : std::nullopt;
  if (!v)
    bad = true;
  else
    *target = *v;
  // Steps over the value even when it was bad; the caller's ++i then moves past it, and a bad
  // value ends the caller's loop anyway.
  i += 1;
  return true;
}

struct TypedObs {
  double point = 0, hz = 0;
  std::optional<double> d, dh;
};

// P,HZ[,D[,DH]]; an empty D with a DH after it is a reading without distance.
std::optional<TypedObs> parseObs(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream ss(text);
  for (std::string p; std::getline(ss, p, ',');) parts.push_back(p);
  // getline drops an empty last field, so a trailing comma adds it back: "5,100.5," becomes three
  // parts with an empty D, which means no distance.
  if (!text.empty() && text.back() == ',') parts.push_back("");
  // Two to four fields: "5,100" is a bare direction, and "5,100,,1.2" is a reading with a height
  // difference but no distance.
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  TypedObs o;
  auto p = number(parts[0]);
  auto hz = number(parts[1]);
  if (!p || !hz) return std::nullopt;
  o.point = *p;
  o.hz = *hz;
  if (parts.size() >= 3 && !parts[2].empty()) {
    o.d = number(parts[2]);
    if (!o.d) return std::nullopt;
  }
  if (parts.size() == 4) {
    o.dh = number(parts[3]);
    if (!o.dh) return std::nullopt;
  }
  return o;
}

std::string msgNoPoint(double p) {
  return "ΤΟ ΣΗΜΕΙΟ " + text::formatShortest(p) + " ΔΕΝ ΥΠΑΡΧΕΙ ΣΤΟ ΣΧΕΔΙΟ";
}

int runFreeStation(Context& ctx, const std::vector<std::string>& args) {
  if (args.empty()) return usageError(ctx, "free-station");
  adjust::Sigmas sigmas;
  std::vector<TypedObs> typed;
  bool store = false, bad = false;
  // Options start at args[1] because args[0] is the job name; the first bad option stops the loop,
  // and the whole command becomes a usage error.
  for (size_t i = 1; i < args.size() && !bad; ++i) {
    if (sigmaOption(args, i, sigmas, bad)) continue;
    if (args[i] == "--store") {
      store = true;
    } else if (args[i] == "--obs" && i + 1 < args.size()) {
      auto o = parseObs(args[++i]);
      if (!o)
        bad = true;
      else
        typed.push_back(*o);
    } else {
      bad = true;
    }
  }
  if (bad) return usageError(ctx, "free-station");
  // The name is checked only after the options parse, so a usage error is reported ahead of a bad
  // name.
  if (auto name = jobs::checkJobName(args[0]); !name) return fail(ctx, name.message());

  const jobs::JobRef job{ctx.root, args[0]};
  // A store reads and rewrites the drawing: no other program may have the job open meanwhile.
  jobs::JobLockHandle lock;
  // The lock is taken before the drawing is read, so the point appended later goes into the same
  // drawing that is written back; the handle stays in lock for the rest of the function.
  if (store) {
    auto held = jobs::lockJobForChange(job);
    if (!held) return fail(ctx, held.message());
    lock = std::move(*held);
  }
  jobs::PointsTable points;
  jobs::LinesTable lines;
  if (auto st = jobs::readDrawing(job, points, lines); !st) return fail(ctx, st.message());
  if (points.missing()) return fail(ctx, jobs::msgJobMissing(job));

  std::vector<adjust::FreeStationObs> obs;
  for (const auto& t : typed) {
    // A point number must be a whole number from 1 to the table's count N and must name a live
    // record: 3.5, 0 and N+1 all fail with the same message.
    if (t.point != std::floor(t.point) || t.point < 1 || t.point > points.N ||
        !points[static_cast<int>(t.point)].live())
      return fail(ctx, msgNoPoint(t.point));
    const auto& rec = points[static_cast<int>(t.point)];
    adjust::FreeStationObs o;
    o.point = static_cast<int>(t.point);
    o.X = rec.X.num();
    o.Y = rec.Y.num();
    // A Z held as the text OXI, or left empty, means no height; only a Z that is neither leaves
    // o.Z set.
    if (!rec.Z.isText("OXI") && !rec.Z.isEmpty()) o.Z = rec.Z.num();
    o.hz = t.hz;
    o.d = t.d;
    // A height difference needs the target's height, while a reading without DH can use a point
    // that has none.
    if (t.dh) {
      if (!o.Z) return fail(ctx, "ΤΟ ΣΗΜΕΙΟ " + std::to_string(o.point) + " ΔΕΝ ΕΧΕΙ ΥΨΟΜΕΤΡΟ");
      o.dh = t.dh;
    }
    obs.push_back(o);
  }
  auto r = adjust::freeStation(obs, sigmas);
  if (!r) return fail(ctx, r.message());

  int stored = 0;
  if (store) {
    // The capacity check comes before append, so a full table fails without writing; after append
    // the new point is number N, which is reported as POINT.
    if (points.N >= cogo::kPointCapacity) return fail(ctx, cogo::kMsgFull);
    auto& p = points.append();
    p.X = jobs::Field::number(r->X);
    p.Y = jobs::Field::number(r->Y);
    // A station computed without Z is stored with the same OXI text that the reader above treats
    // as no height.
    p.Z = r->Z ? jobs::Field::number(*r->Z) : jobs::Field::text("OXI");
    p.STATUS = jobs::Field::number(1);
    p.LABELPOS = jobs::Field::number(1);
    // WRITEDRAWING writes points and lines together, which is why the lines were read even though
    // only the points change.
    if (auto st = jobs::WRITEDRAWING(job, points, lines); !st) return fail(ctx, st.message());
    stored = points.N;
  }

  ctx.out << "X " << num(r->X) << "\n"
          << "Y " << num(r->Y) << "\n";
  if (r->Z) ctx.out << "Z " << num(*r->Z) << "\n";
  ctx.out << "ORIENT " << num(r->orientation) << "\n"
          << "SIGMA0 " << num(r->sigma0) << "\n";
  // One RES line per residual: the point, then the direction residual in cc and the distance and
  // third residual in mm, each printed as a dash when absent.
  for (const auto& res : r->residuals)
    ctx.out << "RES " << res.point << " " << num(res.hzCc) << " " << num(res.dMm) << " "
            << num(res.qMm) << "\n";
  if (store) ctx.out << "POINT " << stored << "\n";
  return 0;
}

int runAdjust(Context& ctx, const std::vector<std::string>& args) {
  if (args.empty()) return usageError(ctx, "adjust");
  adjust::Sigmas sigmas;
  bool bad = false;
  // adjust accepts only the sigma options; anything else after the job name is a usage error.
  for (size_t i = 1; i < args.size() && !bad; ++i)
    if (!sigmaOption(args, i, sigmas, bad)) bad = true;
  if (bad) return usageError(ctx, "adjust");
  if (auto name = jobs::checkJobName(args[0]); !name) return fail(ctx, name.message());
  const jobs::JobRef job{ctx.root, args[0]};
  auto r = adjust::adjustTraverse(job, sigmas);
  if (!r) return fail(ctx, r.message());

  // chi2Pass has three states: PASS, FAIL, or a dash when no test result is set.
  ctx.out << "SIGMA0 " << num(r->sigma0) << "\n"
          << "DOF " << r->dof << "\n"
          << "CHI2 " << (r->chi2Pass ? (*r->chi2Pass ? "PASS" : "FAIL") : "-") << "\n";
  for (const auto& p : r->stations)
    ctx.out << "POINT " << p.station << " " << num(p.X) << " " << num(p.Y) << " " << num(p.SX)
            << " " << num(p.SY) << "\n";
  for (const auto& o : r->observations) {
    // Residuals are printed only when there are degrees of freedom; at dof 0 every observation is
    // fitted exactly, so the column shows a dash.
    const bool angle = o.kind == adjust::TraverseObsKind::Angle;
    ctx.out << (angle ? "ANGLE " : "DIST ") << o.station << " "
            << (r->dof > 0 ? num(o.residual) : "-") << " " << num(o.w) << "\n";
  }
  return 0;
}

const Registrar kFreeStation({"free-station",
                              "NAME [--sigma-angle CC] [--sigma-dist MM] [--ppm P] --obs "
                              "P,HZ[,D[,DH]] --obs ... [--store]",
                              runFreeStation});
const Registrar kAdjust({"adjust", "NAME [--sigma-angle CC] [--sigma-dist MM] [--ppm P]",
                         runAdjust});

}  // namespace
}  // namespace zenko::cli
