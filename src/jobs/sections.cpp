/*
 * Turns each section of a job file into typed data and back. Readers take a section's fields from
 * readSection or from a loaded image, then split them into fixed counts or into records of W
 * fields. Writers flatten the data into fields and pass them to rewriteSection, rewriteSections or
 * an image's rewrite. Section 8 is cut into station blocks by its marker text and by each header's
 * point count, so that count must match the number of points written. The scratch file is read as
 * eight lines per row, and WRITESCRATCH keeps the rows it wrote, with the file's state, so
 * READSCRATCH can return them while the file is unchanged.
 */
#include "jobs/sections.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include <algorithm>
#include <cmath>

#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::jobs {
namespace {

const std::array<bool, kOptionCount> kNewOptions = {true,  false, false, false, true,  false,
                                                    false, true,  false, true,  false, false,
                                                    false, false, false, true,  false, false};

// Builds the damaged-file error, naming the section by its start marker.
Error damaged(const JobRef& job, Section s, const std::string& what) {
  return Error{msgJobDamaged(job, "Η ΕΝΟΤΗΤΑ \"" + startMarker(s) + "\" " + what)};
}

// Fixed-size sections: the reader takes its number of fields; fewer is a damaged file.
Result<std::vector<Field>> fixedBody(const JobRef& job, Section s, std::vector<Field> body,
                                     size_t count) {
  if (body.size() < count) return damaged(job, s, "ΕΙΝΑΙ ΑΤΕΛΗΣ");
  // Fields beyond count are dropped, so a longer section still reads.
  body.resize(count);
  return body;
}

Result<std::vector<Field>> readFixed(const JobRef& job, Section s, size_t count) {
  auto body = readSection(job, s);
  if (!body) return body.error();
  return fixedBody(job, s, std::move(*body), count);
}

// Takes the options from fields 0 to 17, skips the three fields at 18 to 20, and takes the texts
// from 21 to 43, which is 44 fields in all, as in kGeneralFields.
Result<GeneralData> generalFrom(const Result<std::vector<Field>>& f) {
  if (!f) return f.error();
  GeneralData g;
  for (int i = 0; i < kOptionCount; ++i) g.options[i] = (*f)[i].flagValue();
  for (int i = 0; i < kGeneralTextCount; ++i) g.texts[i] = (*f)[kOptionCount + 3 + i].str();
  return g;
}

constexpr size_t kGeneralFields = kOptionCount + 3 + kGeneralTextCount;

template <size_t W>
Result<std::vector<std::array<Field, W>>> readRecords(const JobRef& job, Section s,
                                                      int maxRecords) {
  auto body = readSection(job, s);
  if (!body) return body.error();
  // The size limit is checked before the remainder. An oversized section therefore reports too
  // large even when its last record is cut short. For W = 3, seven fields give damaged: two
  // records and one field left over.
  if (body->size() > static_cast<size_t>(maxRecords) * W)
    return Error{msgJobTooLarge(job)};
  if (body->size() % W != 0) return damaged(job, s, "ΕΧΕΙ ΑΤΕΛΗ ΤΕΛΕΥΤΑΙΑ ΕΓΓΡΑΦΗ");
  std::vector<std::array<Field, W>> out(body->size() / W);
  // Field i goes to record i / W, slot i % W; with W = 3, field 7 is slot 1 of record 2.
  for (size_t i = 0; i < body->size(); ++i) out[i / W][i % W] = std::move((*body)[i]);
  return out;
}

template <size_t W>
Status writeRecords(const JobRef& job, Section s, const std::vector<std::array<Field, W>>& recs,
                    int maxRecords) {
  if (recs.size() > static_cast<size_t>(maxRecords)) return Error{msgJobTooLarge(job)};
  std::vector<Field> body;
  body.reserve(recs.size() * W);
  for (const auto& r : recs) body.insert(body.end(), r.begin(), r.end());
  return rewriteSection(job, s, body);
}

int stationNumber(const Field& f) {
  // Rounds half to even, so 2.5 gives 2 and 3.5 gives 4. Anything beyond a million becomes -1,
  // which the block parser refuses as out of range.
  double v = text::roundHalfEven(f.num());
  return std::fabs(v) > 1e6 ? -1 : static_cast<int>(v);
}

}  // namespace

int stationPointCount(const StationBlock& block) {
  double n = block.header[3].num();
  // A value below 1 gives 0; otherwise the whole part is used, capped at a million, so 2.7 gives
  // 2.
  return n < 1 ? 0 : static_cast<int>(std::min(std::floor(n), 1e6));
}

Status NEWJOBFILE(const JobRef& job) {
  auto st = checkJobName(job.name);
  if (!st) return st;
  std::vector<Field> f;
  f.reserve(143);
  auto marker = [&](Section s) {
    f.push_back(Field::text(startMarker(s)));
  };
  auto end = [&](Section s) { f.push_back(Field::text(endMarker(s))); };
  // Lays out the whole file as fields in order: the header, the maker and the job name, then each
  // section between its markers, and EOF last.
  f.push_back(Field::text(kHeaderText));
  f.push_back(Field::text(kMakerText));
  f.push_back(Field::text(job.name));
  marker(Section::Site);
  f.push_back(Field::text(""));
  f.push_back(Field::text(""));
  end(Section::Site);
  marker(Section::General);
  for (bool b : kNewOptions) f.push_back(Field::flag(b));
  // These three texts fill the fields that the reader skips between the options and the texts.
  for (const char* r : {"OPMELONTIKO1", "OPMELONTIKO2", "OPMELONTIKO3"}) f.push_back(Field::text(r));
  for (int i = 0; i < kGeneralTextCount; ++i) f.push_back(Field::text(""));
  end(Section::General);
  marker(Section::Visible);
  // Writes 71 visibility flags, as READVISIBLE reads them (18 + 23 + 23 + 7); only the first four
  // are set.
  for (int i = 0; i < 71; ++i) f.push_back(Field::flag(i < 4));
  end(Section::Visible);
  // Sections 4 to 8 start empty, with each marker directly followed by its end marker.
  for (Section s : {Section::PointCoords, Section::StationCoords, Section::TraverseObs,
                    Section::Branch, Section::StationPoints}) {
    marker(s);
    end(s);
  }
  marker(Section::Points);
  // Points and Lines each start with the single number text 0.
  f.push_back(Field::numberText("0"));
  end(Section::Points);
  marker(Section::Lines);
  f.push_back(Field::numberText("0"));
  end(Section::Lines);
  f.push_back(Field::text("EOF"));
  std::string out;
  // The text is built and checked before the job is held, so a field that cannot be written leaves
  // no file behind.
  st = appendFields(out, f);
  if (!st) return st;
  // The job stays held for the rewrite until the atomic write returns.
  auto lock = holdJobForRewrite(job);
  if (!lock) return lock.error();
  return text::writeFileAtomic(job.path(), out);
}

Result<SiteData> READSITE(const JobRef& job) {
  auto f = readFixed(job, Section::Site, 2);
  if (!f) return f.error();
  return SiteData{(*f)[0].str(), (*f)[1].str()};
}

Status WRITESITE(const JobRef& job, const SiteData& site) {
  return rewriteSection(job, Section::Site,
                        {Field::text(site.description), Field::text(site.owners)});
}

Result<GeneralData> READGENERAL(const JobRef& job) {
  return generalFrom(readFixed(job, Section::General, kGeneralFields));
}

Result<GeneralData> READGENERAL(const JobRef& job, const JobFileImage& img) {
  // Reads section 2 from the loaded image, with the same checks as when reading from the file.
  return generalFrom(fixedBody(job, Section::General, img.body(Section::General), kGeneralFields));
}

std::vector<Field> generalFields(const GeneralData& g) {
  std::vector<Field> body;
  for (bool b : g.options) body.push_back(Field::flag(b));
  // The three fields between the options and the texts are written empty; readers skip them.
  for (int i = 0; i < 3; ++i) body.push_back(Field::empty());
  for (const auto& t : g.texts) body.push_back(Field::text(t));
  return body;
}

Status WRITEGENERAL(const JobRef& job, const GeneralData& g) {
  return rewriteSection(job, Section::General, generalFields(g));
}

Result<VisibleData> READVISIBLE(const JobRef& job) {
  auto f = readFixed(job, Section::Visible, 71);
  if (!f) return f.error();
  VisibleData v;
  size_t k = 0;
  // Reads the flags in the order visibleFields writes them: options, labels, texts, pictures.
  for (auto& b : v.options) b = (*f)[k++].flagValue();
  for (auto& b : v.labels) b = (*f)[k++].flagValue();
  for (auto& b : v.texts) b = (*f)[k++].flagValue();
  for (auto& b : v.pictures) b = (*f)[k++].flagValue();
  return v;
}

std::vector<Field> visibleFields(const VisibleData& v) {
  std::vector<Field> body;
  for (bool b : v.options) body.push_back(Field::flag(b));
  for (bool b : v.labels) body.push_back(Field::flag(b));
  for (bool b : v.texts) body.push_back(Field::flag(b));
  for (bool b : v.pictures) body.push_back(Field::flag(b));
  return body;
}

Status WRITEVISIBLE(const JobRef& job, const VisibleData& v) {
  return rewriteSection(job, Section::Visible, visibleFields(v));
}

Status writeGeneralAndVisible(const JobRef& job, const GeneralData& g, const VisibleData& v) {
  // Both bodies go to one rewriteSections call starting at General, so sections 2 and 3 change in
  // a single write.
  return rewriteSections(job, Section::General, {generalFields(g), visibleFields(v)});
}

Result<std::vector<CoordRecord>> READPOINTCOORDS(const JobRef& job) {
  return readRecords<3>(job, Section::PointCoords, kMaxCoordRecords);
}
Status WRITEPOINTCOORDS(const JobRef& job, const std::vector<CoordRecord>& r) {
  return writeRecords(job, Section::PointCoords, r, kMaxCoordRecords);
}
Result<std::vector<CoordRecord>> READSTATIONCOORDS(const JobRef& job) {
  return readRecords<3>(job, Section::StationCoords, kMaxCoordRecords);
}
Status WRITESTATIONCOORDS(const JobRef& job, const std::vector<CoordRecord>& r) {
  return writeRecords(job, Section::StationCoords, r, kMaxCoordRecords);
}
Result<std::vector<TraverseRecord>> READTRAVERSEOBS(const JobRef& job) {
  return readRecords<6>(job, Section::TraverseObs, kMaxTraverseRecords);
}
Status WRITETRAVERSEOBS(const JobRef& job, const std::vector<TraverseRecord>& r) {
  return writeRecords(job, Section::TraverseObs, r, kMaxTraverseRecords);
}
Result<std::vector<BranchRecord>> READBRANCH(const JobRef& job) {
  return readRecords<8>(job, Section::Branch, kMaxBranchRecords);
}
Status WRITEBRANCH(const JobRef& job, const std::vector<BranchRecord>& r) {
  return writeRecords(job, Section::Branch, r, kMaxBranchRecords);
}

namespace {

// Cuts section 8 into blocks: "ΣΤΑΣΗΣ", t, four header fields, then the points.
Result<std::map<int, StationBlock>> parseBlocks(const JobRef& job,
                                                const std::vector<Field>& body) {
  std::map<int, StationBlock> blocks;
  long total = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    if (!body[i].isText("ΣΤΑΣΗΣ")) continue;
    // A block needs its marker, its station number and four header fields, at i to i + 5, all
    // inside the body.
    if (i + 5 >= body.size()) return damaged(job, Section::StationPoints, "ΕΧΕΙ ΑΤΕΛΗ ΣΤΑΣΗ");
    int t = stationNumber(body[i + 1]);
    // The negative case also covers a number that stationNumber found beyond a million.
    if (t < 0 || t > kMaxStation) return Error{msgJobTooLarge(job)};
    StationBlock b;
    for (int k = 0; k < 4; ++k) b.header[k] = body[i + 2 + k];
    // The program writes the count of the points that follow; anything else would cut the
    // section differently from how it was written.
    double count = b.header[3].num();
    // A fractional or negative count is refused, not floored as stationPointCount would floor it.
    if (count < 0 || count != std::floor(count))
      return damaged(job, Section::StationPoints, "ΕΧΕΙ ΛΑΘΟΣ ΠΛΗΘΟΣ ΣΗΜΕΙΩΝ");
    int n = stationPointCount(b);
    total += n;
    // total sums every block read, including blocks whose station number repeats.
    if (n > kMaxStationPoints || total > kMaxAllStationPoints) return Error{msgJobTooLarge(job)};
    // The last point field is at i + 5 + 4n and must lie inside the body.
    if (i + 5 + 4 * static_cast<size_t>(n) >= body.size())
      return damaged(job, Section::StationPoints, "ΕΧΕΙ ΑΤΕΛΗ ΣΤΑΣΗ");
    b.points.resize(n);
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < 4; ++k) b.points[j][k] = body[i + 6 + 4 * j + k];
    // When a station number repeats, its last block is the one kept.
    blocks[t] = std::move(b);
    // Moves to the last field of the block, and the loop's ++i moves past it. For example, the
    // marker, 3, four header fields with count 2, then eight point fields: i advances 13, then 1,
    // covering 14 fields in all.
    i += 5 + 4 * static_cast<size_t>(n);
  }
  return blocks;
}

}  // namespace

Result<std::map<int, StationBlock>> readStationBlocks(const JobRef& job) {
  auto body = readSection(job, Section::StationPoints);
  if (!body) return body.error();
  return parseBlocks(job, *body);
}

Result<std::optional<StationBlock>> READSTATIONPOINTS(const JobRef& job, int s) {
  auto blocks = readStationBlocks(job);
  if (!blocks) return blocks.error();
  auto it = blocks->find(s);
  if (it == blocks->end()) return std::optional<StationBlock>();
  return std::optional<StationBlock>(std::move(it->second));
}

Status WRITESTATIONPOINTS(const JobRef& job, int S, int s, const StationBlock& block) {
  if (S > kMaxStation || s > kMaxStation || block.points.size() > kMaxStationPoints)
    return Error{msgJobTooLarge(job)};
  // The blocks written are those of stations 1 to S; a station outside them would be
  // reported as stored and then dropped.
  if (s < 1) return Error{"ΛΑΘΟΣ ΑΡΙΘΜΟΣ ΣΤΑΣΗΣ " + std::to_string(s) + ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  // S is raised to s, so with S = 3 and s = 5, stations 1 to 5 are written.
  S = std::max(S, s);
  auto img = JobFileImage::loadForRewrite(job);
  if (!img) return img.error();
  // The blocks are cut from the loaded image, the same image the final rewrite goes through.
  auto blocks = parseBlocks(job, img->body(Section::StationPoints));
  if (!blocks) return blocks.error();
  StationBlock mine = block;
  // The header's count is what a reader will cut by, so it must match the points written.
  if (mine.header[3].num() != static_cast<double>(mine.points.size()))
    mine.header[3] = Field::number(static_cast<double>(mine.points.size()));
  (*blocks)[s] = std::move(mine);
  long total = 0;
  for (const auto& [t, b] : *blocks)
    if (t <= S) total += static_cast<long>(b.points.size());
  if (total > kMaxAllStationPoints) return Error{msgJobTooLarge(job)};
  std::vector<Field> body;
  // Blocks of station 0, or above S, are not written back. A station with no block is written as
  // its marker and number, four empty header fields and no points.
  for (int t = 1; t <= S; ++t) {
    body.push_back(Field::text("ΣΤΑΣΗΣ"));
    body.push_back(Field::number(t));
    auto it = blocks->find(t);
    if (it == blocks->end()) {
      for (int k = 0; k < 4; ++k) body.push_back(Field::empty());
      continue;
    }
    body.insert(body.end(), it->second.header.begin(), it->second.header.end());
    for (const auto& p : it->second.points) body.insert(body.end(), p.begin(), p.end());
  }
  std::string middle;
  auto st = appendFields(middle, body);
  if (!st) return st;
  return img->rewrite(Section::StationPoints, Section::StationPoints, middle, false);
}

namespace {

// The rows this program last wrote to its scratch file, with the file's state then: a page
// change reads them back without parsing the whole table again.
struct KeptScratch {
  std::string path;
  text::FileState state;
  std::vector<ScratchRow> rows;
};
// Every access to gScratch happens under gScratchMutex.
std::mutex gScratchMutex;
std::optional<KeptScratch> gScratch;

}  // namespace

Result<std::vector<ScratchRow>> READSCRATCH(const std::string& root, int n) {
  const std::string path = scratchPath(root);
  // A negative n asks for no rows.
  const size_t rowsNeeded = static_cast<size_t>(std::max(n, 0));
  if (auto state = text::fileState(path)) {
    std::lock_guard lock(gScratchMutex);
    // The kept rows serve only the same path, an unchanged file state and no more rows than were
    // kept; a larger n reads the file.
    if (gScratch && gScratch->path == path && gScratch->state == *state &&
        gScratch->rows.size() >= rowsNeeded)
      return std::vector<ScratchRow>(gScratch->rows.begin(),
                                     gScratch->rows.begin() + static_cast<std::ptrdiff_t>(rowsNeeded));
  }
  auto bytes = text::readFileBytes(path);
  // Any read failure is reported as the file being missing.
  if (!bytes) return Error{"ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΒΟΗΘΗΤΙΚΟ ΑΡΧΕΙΟ JUSTFILE"};
  auto utf8 = text::decodeCp1253(*bytes);
  if (!utf8) return Error{"ΤΟ ΒΟΗΘΗΤΙΚΟ ΑΡΧΕΙΟ JUSTFILE ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΕΚΤΟΣ ΤΟΥ ΕΛΛΗΝΙΚΟΥ ΚΩΔΙΚΑ"};
  auto lines = text::splitLines(*utf8);
  // Each row takes eight lines, so n = 3 needs 24; lines past that are ignored.
  size_t need = rowsNeeded * 8;
  if (lines.size() < need) return Error{"ΤΟ ΒΟΗΘΗΤΙΚΟ ΑΡΧΕΙΟ JUSTFILE ΕΙΝΑΙ ΑΤΕΛΕΣ"};
  std::vector<ScratchRow> rows(rowsNeeded);
  for (size_t i = 0; i < need; ++i) rows[i / 8][i % 8] = Field::parseLine(lines[i]);
  // Reading from the file does not fill the kept rows; only WRITESCRATCH does that.
  return rows;
}

Status WRITESCRATCH(const std::string& root, int n, const std::vector<ScratchRow>& rows) {
  std::string out;
  static const ScratchRow kEmptyRow{};
  for (int k = 0; k < n; ++k) {
    const ScratchRow& r = static_cast<size_t>(k) < rows.size() ? rows[k] : kEmptyRow;
    for (const auto& f : r) {
      // All fields are turned into text before the file is touched, so a field that fails leaves
      // the file as it was.
      auto st = appendField(out, f);
      if (!st) return st;
    }
  }
  claimScratch(root);
  const std::string path = scratchPath(root);
  {
    std::lock_guard lock(gScratchMutex);
    // The kept rows are dropped before the replace, so a failed replace or an unreadable state
    // leaves no kept rows that could disagree with the file.
    gScratch.reset();
  }
  if (auto st = text::replaceWorkingFile(path, out); !st) return st;
  if (auto state = text::fileState(path)) {
    // What a reading of the file gives: the rows written, the missing ones empty.
    std::vector<ScratchRow> kept(static_cast<size_t>(std::max(n, 0)));
    // Rows beyond n are not kept, and a negative n keeps none.
    std::copy_n(rows.begin(), std::min(rows.size(), kept.size()), kept.begin());
    std::lock_guard lock(gScratchMutex);
    gScratch = KeptScratch{path, *state, std::move(kept)};
  }
  return {};
}

}  // namespace zenko::jobs
