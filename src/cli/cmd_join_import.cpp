// join, import-txt: a new job from two, and a job's points from an instrument's text file.
#include <ostream>

#include "cli/command.h"
#include "jobs/folders.h"
#include "jobs/import_txt.h"
#include "jobs/job_lock.h"
#include "jobs/join.h"

namespace zenko::cli {
namespace {

int runJoin(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 3) return usageError(ctx, "join");
  auto r = jobs::joinJobs(ctx.root, args[0], args[1], args[2]);
  if (!r) return fail(ctx, r.message());
  ctx.out << jobs::kMsgJoined << "\n";
  return 0;
}

int runImportTxt(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 2 || args[1].empty()) return usageError(ctx, "import-txt");
  auto lock = jobs::lockJobForChange(jobs::JobRef{ctx.root, args[0]});
  if (!lock) return fail(ctx, lock.message());
  auto r = jobs::importTxt(jobs::JobRef{ctx.root, args[0]}, args[1]);
  if (!r) return fail(ctx, r.message());
  ctx.out << jobs::importMessage(*r) << "\n";
  return 0;
}

const Registrar kJoin({"join", "A B C", runJoin});
const Registrar kImportTxt({"import-txt", "NAME FILE", runImportTxt});

}  // namespace
}  // namespace zenko::cli
