// raw: an instrument file's records as CSV, in grads and metres; import-raw: its points as a job.
#include <cmath>
#include <ostream>

#include "cli/command.h"
#include "geo/crs.h"
#include "instruments/records.h"
#include "instruments/to_job.h"
#include "jobs/import_txt.h"
#include "jobs/job_lock.h"
#include "jobs/lifecycle.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::cli {
namespace {

// Options shared by the commands that read instrument files; false on a usage error.
bool parseRawOptions(const std::vector<std::string>& args, size_t from,
                     instruments::ReadOptions& o) {
  // Options come as key-value pairs: a key without a value, an unknown key or a name the lookup
  // does not recognise makes the set a usage error, and a repeated key overwrites the earlier one.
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

// The file's records; warnings go to stderr. False when it failed (the message printed).
bool readRecords(Context& ctx, const std::string& file, const instruments::ReadOptions& options,
                 instruments::ReadResult& out) {
  // The file name is resolved against the root, and an empty path means it was not found.
  const std::string path = instruments::findInstrumentFile(ctx.root, file);
  // The comma operator prints the failure through fail and still returns false to the caller.
  if (path.empty()) return fail(ctx, jobs::kMsgTxtNotFound), false;
  bool tooLarge = false;
  // A file over kMaxFileBytes gets its own message, while any other failure to read reports the
  // same not-found message as a missing file.
  auto bytes = text::readFileBytes(path, instruments::kMaxFileBytes, tooLarge);
  if (tooLarge) return fail(ctx, "ΤΟ ΑΡΧΕΙΟ ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ (ΠΑΝΩ ΑΠΟ 50 MB)"), false;
  if (!bytes) return fail(ctx, jobs::kMsgTxtNotFound), false;
  // The bytes become text before any parsing, and a file that cannot be turned into text fails
  // here with that step's message.
  auto content = instruments::instrumentText(std::move(*bytes));
  if (!content) return fail(ctx, content.message()), false;
  auto r = instruments::readInstrumentFile(*content, options);
  if (!r) return fail(ctx, r.message()), false;
  // Warnings do not stop the read: they are printed and the records are kept.
  for (const auto& w : r->warnings) ctx.err << instruments::warningText(w) << "\n";
  out = std::move(*r);
  return true;
}

int runRaw(Context& ctx, const std::vector<std::string>& args) {
  instruments::ReadOptions options;
  // raw takes the file as its only positional argument, followed by read options from args[1].
  if (args.empty() || args[0].empty() || !parseRawOptions(args, 1, options))
    return usageError(ctx, "raw");
  instruments::ReadResult r;
  if (!readRecords(ctx, args[0], options, r)) return 1;
  // The records go to stdout as CSV in grads and metres, whatever units the options named for the
  // input.
  ctx.out << instruments::recordsCsv(r.records);
  return 0;
}

int runImportRaw(Context& ctx, const std::vector<std::string>& args) {
  if (args.size() < 2 || args[0].empty() || args[1].empty()) return usageError(ctx, "import-raw");
  instruments::MapChoices choices;
  bool replace = false;
  std::string crs;
  std::vector<std::string> readArgs;
  // import-raw's own options are handled here; anything else is collected into readArgs and parsed
  // afterwards as read options, so the two kinds may be mixed in any order.
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--replace") {
      replace = true;
    } else if (args[i] == "--crs") {
      if (i + 1 >= args.size()) return usageError(ctx, "import-raw");
      crs = args[++i];
    } else if (args[i] == "--face-tol" || args[i] == "--traverse") {
      if (i + 1 >= args.size()) return usageError(ctx, "import-raw");
      const bool tol = args[i] == "--face-tol";
      auto v = text::readWholeNumber(args[++i]);
      // --face-tol takes any number, but --traverse must be whole; a traverse of size 1000 or more
      // is stored as -1, so the cast to int is only given small values.
      if (!v || (!tol && *v != std::floor(*v)))
        return fail(ctx, tol ? "Η ΑΝΟΧΗ ΤΩΝ ΔΥΟ ΘΕΣΕΩΝ (--face-tol) ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΡΙΘΜΟΣ ΣΕ GRAD"
                             : "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ (--traverse) ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ 9 ΕΩΣ 14 Η 17");
      if (tol)
        choices.faceTolerance = *v;
      else
        choices.traverse = std::abs(*v) < 1000 ? static_cast<int>(*v) : -1;
    } else if (args[i] == "--use") {
      if (i + 1 >= args.size()) return usageError(ctx, "import-raw");
      const std::string& v = args[++i];
      if (v == "coords")
        choices.use = instruments::UseData::Coords;
      else if (v == "obs")
        choices.use = instruments::UseData::Obs;
      else
        return usageError(ctx, "import-raw");
    } else {
      readArgs.push_back(args[i]);
    }
  }
  instruments::ReadOptions options;
  if (!parseRawOptions(readArgs, 0, options)) return usageError(ctx, "import-raw");
  // Traverse and face tolerance concern observations: a nonzero traverse or a tolerance other than
  // the default, given without --use obs, is refused.
  if (choices.use != instruments::UseData::Obs &&
      (choices.traverse || choices.faceTolerance != instruments::kDefaultFaceTolerance))
    return fail(ctx, "ΤΑ --traverse ΚΑΙ --face-tol ΑΦΟΡΟΥΝ ΜΕΤΡΗΣΕΙΣ: ΔΩΣΤΕ ΚΑΙ --use obs");
  const jobs::JobRef job{ctx.root, args[0]};
  // The name is checked before the file is read, so a bad name costs no file work.
  if (auto st = jobs::checkJobName(job.name); !st) return fail(ctx, st.message());
  instruments::ReadResult r;
  if (!readRecords(ctx, args[1], options, r)) return 1;
  // The records are reprojected in place, with LonLat order taking x as easting or longitude and y
  // as northing or latitude; records missing x or y are left alone and not counted.
  if (!crs.empty()) {
    // Easting (longitude) and northing (latitude) as the columns name them, into ΕΓΣΑ87.
    auto t = geo::Transformation::create(crs, geo::kGreekGrid, geo::AxisOrder::LonLat);
    if (!t) return fail(ctx, t.message());
    int outside = 0;
    for (auto& rec : r.records) {
      if (!rec.x || !rec.y) continue;
      if (!t->withinArea(*rec.x, *rec.y)) ++outside;
      // A record without z is transformed at height 0 and keeps z unset afterwards.
      auto p = t->apply(*rec.x, *rec.y, rec.z.value_or(0.0));
      if (!p) return fail(ctx, "ΓΡΑΜΜΗ " + std::to_string(rec.line) + ": " + p.message());
      rec.x = (*p)[0];
      rec.y = (*p)[1];
      if (rec.z) rec.z = (*p)[2];
    }
    if (outside) ctx.err << geo::msgOutsideArea(outside, crs) << "\n";
  }
  // The mapping is refused or accepted before the job is made, so a bad file leaves no job.
  auto m = instruments::mapToJob(r.records, choices);
  if (!m) return fail(ctx, m.message());
  for (const auto& w : m->warnings) ctx.err << instruments::warningText(w) << "\n";
  // pointListFree is checked before the job is opened or created, so a refusal there leaves no new
  // job.
  if (auto st = instruments::pointListFree(job); !st) return fail(ctx, st.message());
  auto opened = jobs::openOrCreateJob(ctx.root, job.name);
  if (!opened) return fail(ctx, opened.message());
  // From here the lock is held, so storeMapping writes to a locked job.
  auto lock = jobs::lockJobForChange(job);
  if (!lock) return fail(ctx, lock.message());
  if (auto st = instruments::storeMapping(job, *m, replace); !st) return fail(ctx, st.message());
  const bool obs = m->use == instruments::UseData::Obs;
  // The kind printed is coords for a coordinate import, and otherwise obs, vertices or traverse
  // according to the observations' kind.
  const char* kind = !obs                                           ? "coords"
                     : m->obsKind == instruments::ObsKind::Station  ? "obs"
                     : m->obsKind == instruments::ObsKind::Vertices ? "vertices"
                                                                    : "traverse";
  // POINTS counts the named points for observations and the stored points for coordinates.
  ctx.out << "JOB " << job.name << "\nKIND " << kind << "\nPOINTS "
          << (obs ? m->names.size() : m->points.size()) << "\nHEIGHTS "
          << (m->heights ? "yes" : "no") << "\n";
  // A traverse says how the set-ups were taken: stations, and branch vertices.
  if (obs && m->obsKind != instruments::ObsKind::Station) {
    // texts[1] of the general data is printed as STATIONS, and for a traverse texts[2] as BRANCH,
    // with an empty text shown as 0.
    ctx.out << "STATIONS " << m->general.texts[1] << "\n";
    if (m->obsKind == instruments::ObsKind::Traverse)
      ctx.out << "BRANCH " << (m->general.texts[2].empty() ? "0" : m->general.texts[2]) << "\n";
  }
  // Each named point is printed as its number and name, followed by its code after one space when
  // it has one.
  for (const auto& p : m->names)
    ctx.out << "PT " << p.number << " " << p.name << (p.code.empty() ? "" : " " + p.code) << "\n";
  return 0;
}

const Registrar kRaw({"raw",
                      "FILE [--format gsi|sdr|nikon|topcon|csv] [--angles gon|deg|dms|mil] "
                      "[--distances m|ft] [--columns PENZ]",
                      runRaw});
const Registrar kImportRaw(
    {"import-raw",
     "NAME FILE [--format gsi|sdr|nikon|topcon|csv] [--angles "
     "gon|deg|dms|mil] [--distances m|ft] [--columns PENZ] [--use "
     "coords|obs] [--face-tol GRAD] [--traverse 9-14|17] [--replace] [--crs EPSG:4326]",
     runImportRaw});

}  // namespace
}  // namespace zenko::cli
