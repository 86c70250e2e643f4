// solve, points, lines: the solve procedure and the drawing tables from the command line.
#include <ostream>

#include "cli/command.h"
#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "jobs/job_file.h"
#include "jobs/job_lock.h"
#include "solution/closure_report.h"
#include "solution/solve.h"

namespace zenko::cli {
namespace {

int runSolve(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError(ctx, "solve");
  // The procedure turns every failure into its own message; a bad name deserves its own.
  if (auto name = jobs::checkJobName(args[0]); !name) return fail(ctx, name.message());
  // Held until the command ends: another program that has the job open is not overwritten.
  auto lock = jobs::lockJobForChange(jobs::JobRef{ctx.root, args[0]});
  if (!lock) return fail(ctx, lock.message());
  auto r = solution::solveProcedure(jobs::JobRef{ctx.root, args[0]});
  for (const auto& m : r.messages) ctx.err << m << "\n";
  // Any message means the drawing was left as it was.
  if (!r.written) return 1;
  auto e = solution::roundErrors(r.errors);
  auto c = solution::linearClosure(r.errors);
  ctx.out << "FB " << solution::formatRounded(e.FB, 4) << "\n"
          << "FX " << solution::formatRounded(e.FX, 3) << "\n"
          << "FY " << solution::formatRounded(e.FY, 3) << "\n"
          << "FZ " << solution::formatRounded(e.FZ, 3) << "\n"
          << "FS " << c.FS << "\n"
          << "L " << c.L << "\n"
          << "RATIO " << c.RATIO << "\n"
          << "N " << r.N << "\n";
  return 0;
}

// Texts as stored; a comma inside one would split the row, so such a text is quoted.
std::string csv(const jobs::Field& f) {
  std::string s = f.str();
  if (s.find(',') != std::string::npos) return "\"" + s + "\"";
  return s;
}

void row(std::ostream& os, int k, std::initializer_list<const jobs::Field*> fields) {
  os << k;
  for (const auto* f : fields) os << "," << csv(*f);
  os << "\n";
}

int loadDrawing(Context& ctx, const std::vector<std::string>& args, const char* cmd,
                jobs::PointsTable& points, jobs::LinesTable& lines) {
  if (args.size() != 1) return usageError(ctx, cmd);
  jobs::JobRef job{ctx.root, args[0]};
  auto st = jobs::readDrawing(job, points, lines);
  if (!st) return fail(ctx, st.message());
  if (points.missing()) return fail(ctx, jobs::msgJobMissing(job));
  return 0;
}

int runPoints(Context& ctx, const std::vector<std::string>& args) {
  jobs::PointsTable points;
  jobs::LinesTable lines;
  if (int rc = loadDrawing(ctx, args, "points", points, lines)) return rc;
  ctx.out << "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8\n";
  for (int k = 1; k <= points.N; ++k) {
    const auto& p = points[k];
    row(ctx.out, k,
        {&p.X, &p.Y, &p.Z, &p.reserved4, &p.STATUS, &p.LABELPOS, &p.reserved7, &p.reserved8});
  }
  return 0;
}

int runLines(Context& ctx, const std::vector<std::string>& args) {
  jobs::PointsTable points;
  jobs::LinesTable lines;
  if (int rc = loadDrawing(ctx, args, "lines", points, lines)) return rc;
  ctx.out << "n,START,END,COLOUR,STATUS,reserved5,reserved6\n";
  for (int k = 1; k <= lines.M; ++k) {
    const auto& l = lines[k];
    row(ctx.out, k, {&l.START, &l.END, &l.COLOUR, &l.STATUS, &l.reserved5, &l.reserved6});
  }
  return 0;
}

const Registrar kSolve({"solve", "NAME", runSolve});
const Registrar kPoints({"points", "NAME", runPoints});
const Registrar kLines({"lines", "NAME", runLines});

}  // namespace
}  // namespace zenko::cli
