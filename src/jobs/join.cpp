/*
 * Merges two jobs into a new one. Both sources' drawing tables are read and the combined totals
 * checked against the job capacities. The second job's points and lines are then appended, its
 * line ends renumbered past the first job's points. Only then is the new job file made, its
 * sections 2 to 4 and drawing written, and the job added to the catalogue; a failure at any of
 * these steps removes the new file.
 */
#include "jobs/join.h"

#include "jobs/drawing_tables.h"
#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/keyboard_job.h"
#include "jobs/sections.h"
#include "text/files.h"

namespace zenko::jobs {

using jobs::LinesTable;
using jobs::PointsTable;

namespace {

constexpr const char* kNotJoined = "ΔΕΝ ΕΓΙΝΕ Η ΣΥΝΕΝΩΣΗ.  ";

// A point without height: "OXI", or nothing at all in its height field.
bool noHeight(const Field& z) { return z.isText("OXI") || z.isEmpty(); }

Status readSource(const std::string& root, const std::string& name, PointsTable& points,
                  LinesTable& lines) {
  auto st = jobs::readDrawing(JobRef{root, name}, points, lines);
  if (!st) return st;
  if (points.missing()) return Error{withLookAlike(root, name, msgJoinSourceMissing(name))};
  return {};
}

// The general data of the new job: coordinates by keyboard, the point count, the survey kind
// by the heights; options 0 and 3 are left as empty fields.
std::vector<Field> joinedGeneral(int count, bool heights) {
  GeneralData g;
  g.options[1] = true;
  g.options[4] = !heights;
  g.options[5] = heights;
  g.texts[0] = std::to_string(count);
  auto fields = generalFields(g);
  fields[0] = Field::empty();
  fields[3] = Field::empty();
  return fields;
}

}  // namespace

std::string msgJoinExists(const std::string& target) {
  return std::string(kNotJoined) + "Η ΕΡΓΑΣΙΑ " + target + " ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ";
}

std::string msgJoinSourceMissing(const std::string& source) {
  return "ΤΟ ΑΡΧΕΙΟ " + source + " ΔΕΝ ΒΡΕΘΗΚΕ";
}

Result<JoinResult> joinJobs(const std::string& root, const std::string& first,
                            const std::string& second, const std::string& target) {
  for (const auto* name : {&first, &second, &target})
    if (auto st = checkJobName(*name); !st) return st.error();
  const JobRef C{root, target};
  // The catalogue lock is held until return, across the existence check and the catalogue
  // addition.
  CatalogueLock lock(root);
  // A target named like either source is refused even before its file is looked for.
  if (target == first || target == second || text::fileExists(C.path()))
    return Error{msgJoinExists(target)};

  PointsTable points, pointsB;
  LinesTable lines, linesB;
  if (auto st = readSource(root, first, points, lines); !st) return st.error();
  if (auto st = readSource(root, second, pointsB, linesB); !st) return st.error();
  // N1 is the offset for the second job's numbering. If the first job has 120 points, the second's
  // point 3 becomes 123.
  const int N1 = points.N, N = points.N + pointsB.N, M = lines.M + linesB.M;
  if (N > kMaxWorkPoints)
    return Error{std::string(kNotJoined) + "ΟΙ ΔΥΟ ΕΡΓΑΣΙΕΣ ΕΧΟΥΝ ΜΑΖΙ " + std::to_string(N) +
                 " ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(kMaxWorkPoints)};
  if (M > kMaxJoinLines)
    return Error{std::string(kNotJoined) + "ΟΙ ΔΥΟ ΕΡΓΑΣΙΕΣ ΕΧΟΥΝ ΜΑΖΙ " + std::to_string(M) +
                 " ΓΡΑΜΜΕΣ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(kMaxJoinLines)};

  for (int j = 1; j <= pointsB.N; ++j) points.append() = pointsB[j];
  for (int j = 1; j <= linesB.M; ++j) {
    auto& l = lines.append();
    l = linesB[j];
    l.START = Field::number(linesB[j].START.num() + N1);
    l.END = Field::number(linesB[j].END.num() + N1);
  }

  bool heights = false;
  std::vector<CoordRecord> work;
  work.reserve(static_cast<size_t>(N));
  for (int k = 1; k <= N; ++k) {
    const auto& p = points[k];
    // One point with a height is enough to make the new job a survey with heights; points without
    // one are stored as "OXI".
    heights = heights || !noHeight(p.Z);
    work.push_back({coordText(p.X.num()), coordText(p.Y.num()),
                    noHeight(p.Z) ? Field::text("OXI") : coordText(p.Z.num())});
  }

  // Everything is known to fit: only now is the new job written. A later failure removes it.
  if (auto st = NEWJOBFILE(C); !st) return st.error();
  // Sections 2 to 4 go first, then the drawing; the catalogue entry comes last, so an earlier
  // failure never reaches the catalogue.
  Status st = storeKeyboardJob(C, joinedGeneral(N, heights), work);
  if (st) st = jobs::WRITEDRAWING(C, points, lines);
  if (st) st = addToCatalogueCopy(root, target);
  if (!st) {
    (void)text::removeFile(C.path());
    return st.error();
  }
  return JoinResult{N, M};
}

}  // namespace zenko::jobs
