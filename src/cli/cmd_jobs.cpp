// init, list, new, copy, delete: the job manager's operations from the command line.
#include <ostream>

#include "cli/command.h"
#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/lifecycle.h"

namespace zenko::cli {
namespace {

int runInit(Context& ctx, const std::vector<std::string>& args) {
  // init takes no arguments; the workspace is made under the root chosen for the command's
  // context.
  if (!args.empty()) return usageError(ctx, "init");
  auto st = jobs::initWorkspace(ctx.root);
  if (!st) return fail(ctx, st.message());
  return 0;
}

int runList(Context& ctx, const std::vector<std::string>& args) {
  if (!args.empty()) return usageError(ctx, "list");
  auto rows = jobs::listJobs(ctx.root);
  if (!rows) return fail(ctx, rows.message());
  // listJobs returns its rows ready for printing, and each row goes out on its own line.
  for (const auto& r : *rows) ctx.out << r << "\n";
  return 0;
}

int runNew(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError(ctx, "new");
  auto r = jobs::openOrCreateJob(ctx.root, args[0]);
  if (!r) return fail(ctx, r.message());
  // Opening an existing job is not an error: the notice tells whether the job was created or
  // already existed.
  ctx.out << (r->isNew ? jobs::kNoticeNew : jobs::kNoticeArchive) << "\n";
  return 0;
}

int runCopy(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 2) return usageError(ctx, "copy");
  // The arguments go in the order given, source then destination, and any refusal is printed
  // through fail.
  auto st = jobs::copyJob(ctx.root, args[0], args[1]);
  if (!st) return fail(ctx, st.message());
  return 0;
}

int runDelete(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError(ctx, "delete");
  auto st = jobs::deleteJob(ctx.root, args[0]);
  if (!st) return fail(ctx, st.message());
  return 0;
}

// An empty usage text marks a command that takes no arguments after its name.
const Registrar kInit({"init", "", runInit});
const Registrar kList({"list", "", runList});
const Registrar kNew({"new", "NAME", runNew});
const Registrar kCopy({"copy", "SRC DST", runCopy});
const Registrar kDelete({"delete", "NAME", runDelete});

}  // namespace
}  // namespace zenko::cli
