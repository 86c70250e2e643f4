// raw: an instrument file's records as CSV, in grads and metres.
#include <ostream>

#include "cli/command.h"
#include "instruments/records.h"
#include "jobs/import_txt.h"
#include "text/files.h"

namespace zenko::cli {
namespace {

// Options shared by the commands that read instrument files; false on a usage error.
bool parseRawOptions(const std::vector<std::string>& args, size_t from,
                     instruments::ReadOptions& o) {
  for (size_t i = from; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return false;
    const std::string& key = args[i];
    const std::string& v = args[i + 1];
    if (key == "--format") {
      o.format = instruments::formatFromName(v);
      if (!o.format) return false;
    } else if (key == "--angles") {
      o.angles = instruments::angleUnitFromName(v);
      if (!o.angles) return false;
    } else if (key == "--distances") {
      o.distances = instruments::distanceUnitFromName(v);
      if (!o.distances) return false;
    } else if (key == "--columns") {
      o.columns = v;
    } else {
      return false;
    }
  }
  return true;
}

int runRaw(Context& ctx, const std::vector<std::string>& args) {
  instruments::ReadOptions options;
  if (args.empty() || args[0].empty() || !parseRawOptions(args, 1, options))
    return usageError(ctx, "raw");
  const std::string path = instruments::findInstrumentFile(ctx.root, args[0]);
  if (path.empty()) return fail(ctx, jobs::kMsgTxtNotFound);
  bool tooLarge = false;
  auto bytes = text::readFileBytes(path, instruments::kMaxFileBytes, tooLarge);
  if (tooLarge) return fail(ctx, "ΤΟ ΑΡΧΕΙΟ ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ (ΠΑΝΩ ΑΠΟ 50 MB)");
  if (!bytes) return fail(ctx, jobs::kMsgTxtNotFound);
  auto content = instruments::instrumentText(std::move(*bytes));
  if (!content) return fail(ctx, content.message());
  auto r = instruments::readInstrumentFile(*content, options);
  if (!r) return fail(ctx, r.message());
  for (const auto& w : r->warnings) ctx.err << instruments::warningText(w) << "\n";
  ctx.out << instruments::recordsCsv(r->records);
  return 0;
}

const Registrar kRaw({"raw",
                      "FILE [--format gsi|sdr|nikon|topcon|csv] [--angles gon|deg|dms|mil] "
                      "[--distances m|ft] [--columns PENZ]",
                      runRaw});

}  // namespace
}  // namespace zenko::cli
