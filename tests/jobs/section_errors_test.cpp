// Every failure of a section operation is reported and leaves the job file as it was.
#include <gtest/gtest.h>

#include <functional>

#include "jobs/drawing_tables.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::newJobLines;
using zenko::testing::slurp;
using zenko::testing::spit;
using zenko::testing::withBody;

// Builds n identical records of W fields, each field the text "1.5", so a test can fill a record
// section to any count with input that is valid field by field.
template <size_t W>
std::vector<std::array<Field, W>> records(size_t n) {
  std::array<Field, W> r;
  r.fill(Field::text("1.5"));
  return std::vector<std::array<Field, W>>(n, r);
}

// Pairs a label for failure messages with an operation whose outcome is reduced to a bool, so one
// loop can run every reader or every writer on the same job.
struct Op {
  const char* what;
  std::function<bool(const JobRef&)> run;  // true when the operation succeeded
};

// The list is built once on first call and shared by every test; each writer is given small
// well-formed input, so a failure comes from the file or the job name and not from the data.
const std::vector<Op>& writers() {
  static const std::vector<Op> ops = {
      {"WRITESITE",
       [](const JobRef& j) {
         return WRITESITE(j, {"Α", "Β"}).ok();
       }},
      {"WRITEGENERAL", [](const JobRef& j) { return WRITEGENERAL(j, {}).ok(); }},
      {"WRITEVISIBLE", [](const JobRef& j) { return WRITEVISIBLE(j, {}).ok(); }},
      {"WRITEPOINTCOORDS", [](const JobRef& j) { return WRITEPOINTCOORDS(j, records<3>(2)).ok(); }},
      {"WRITESTATIONCOORDS",
       [](const JobRef& j) { return WRITESTATIONCOORDS(j, records<3>(2)).ok(); }},
      {"WRITETRAVERSEOBS", [](const JobRef& j) { return WRITETRAVERSEOBS(j, records<6>(2)).ok(); }},
      {"WRITEBRANCH", [](const JobRef& j) { return WRITEBRANCH(j, records<8>(2)).ok(); }},
      {"WRITESTATIONPOINTS",
       [](const JobRef& j) { return WRITESTATIONPOINTS(j, 2, 1, StationBlock{}).ok(); }},
  };
  return ops;
}

// Counterpart of writers(): each reader is judged only on whether it returned ok, never on what it
// read.
const std::vector<Op>& readers() {
  static const std::vector<Op> ops = {
      {"READSITE", [](const JobRef& j) { return READSITE(j).ok(); }},
      {"READGENERAL", [](const JobRef& j) { return READGENERAL(j).ok(); }},
      {"READVISIBLE", [](const JobRef& j) { return READVISIBLE(j).ok(); }},
      {"READPOINTCOORDS", [](const JobRef& j) { return READPOINTCOORDS(j).ok(); }},
      {"READSTATIONCOORDS", [](const JobRef& j) { return READSTATIONCOORDS(j).ok(); }},
      {"READTRAVERSEOBS", [](const JobRef& j) { return READTRAVERSEOBS(j).ok(); }},
      {"READBRANCH", [](const JobRef& j) { return READBRANCH(j).ok(); }},
      {"READSTATIONPOINTS", [](const JobRef& j) { return READSTATIONPOINTS(j, 1).ok(); }},
  };
  return ops;
}

// Takes the lines by value, so the caller's copy is untouched; the line at the index lineIndex
// reports is erased and the rest keep their order.
std::vector<std::string> without(std::vector<std::string> lines, const std::string& line) {
  lines.erase(lines.begin() + static_cast<long>(zenko::testing::lineIndex(lines, line)));
  return lines;
}

class SectionErrors : public zenko::testing::Workspace {};

TEST_F(SectionErrors, DamagedFilesAreRefusedUnchanged) {
  auto base = newJobLines("ΕΡΓΟ");
  // Sections 4 and 5 swapped: each marker is there, but out of order.
  auto swapped = base;
  // With empty bodies each section is a start line followed by an end line, so trading the pair at
  // s4 with the pair after it keeps every marker but puts the next section first.
  size_t s4 = zenko::testing::lineIndex(swapped, "\"<<ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ\"");
  std::swap(swapped[s4], swapped[s4 + 2]);
  std::swap(swapped[s4 + 1], swapped[s4 + 3]);
  std::string undefinedByte = crlfFile(base);
  // The byte goes right after the first quote of the first empty quoted field, so only the
  // encoding is damaged and the markers stay intact.
  undefinedByte.insert(undefinedByte.find("\"\"") + 1, "\x81");
  auto unquoted = base;
  unquoted[zenko::testing::lineIndex(base, "\"<<ΣΗΜΕΙΑ\"")] = "<<ΣΗΜΕΙΑ";
  auto noEof = base;
  noEof.pop_back();
  auto eofTooEarly = base;  // the only "EOF" stands before the last markers
  // Index 10 is before the last markers, and dropping the final line removes the real one.
  eofTooEarly.insert(eofTooEarly.begin() + 10, "\"EOF\"");
  eofTooEarly.pop_back();

  // nullopt leaves no file at all, while the empty string writes a file of zero bytes; the two
  // must fail the same way.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing file", std::nullopt},
      {"start marker missing", crlfFile(without(base, "\"<<ΘΕΣΗ ΣΤΟΙΧΕΙΑ\""))},
      {"end marker missing", crlfFile(without(base, "\">>ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\""))},
      {"last marker missing", crlfFile(without(base, "\">>ΓΡΑΜΜΕΣ\""))},
      {"marker not a text", crlfFile(unquoted)},
      {"markers out of order", crlfFile(swapped)},
      {"no EOF", crlfFile(noEof)},
      {"EOF before the markers", crlfFile(eofTooEarly)},
      {"byte outside Windows-1253", undefinedByte},
      {"empty file", std::string()},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // The old file is removed first so the nullopt case really has no file, and no case sees bytes
    // left by the one before.
    std::filesystem::remove(jobPath());
    if (bytes) spit(jobPath(), *bytes);
    auto before = snapshot();
    for (const auto& op : writers()) EXPECT_FALSE(op.run(job())) << op.what;
    for (const auto& op : readers()) EXPECT_FALSE(op.run(job())) << op.what;
    // The snapshot is taken after the damaged file is written, so it shows that no operation
    // repaired, truncated or added anything.
    EXPECT_EQ(snapshot(), before);
  }
}

// Each bad name must be refused before any path is formed; the snapshot shows the file it would
// reach was neither read into a change nor rewritten.
TEST_F(SectionErrors, ANameThatIsNotAFileNameReachesNoFile) {
  // A job file one folder up, where "../ΕΡΓΟ" would lead.
  std::string outside = root_ + "ZENKO/ΕΡΓΟ";
  spit(outside, crlfFile(newJobLines("ΕΡΓΟ")));
  auto before = snapshot();
  for (const char* bad : {"../ΕΡΓΟ", "QKFILE/../../ΕΡΓΟ", ""}) {
    for (const auto& op : writers()) EXPECT_FALSE(op.run(job(bad))) << bad << " " << op.what;
    for (const auto& op : readers()) EXPECT_FALSE(op.run(job(bad))) << bad << " " << op.what;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(SectionErrors, MessagesNameTheJob) {
  // No file exists for this job, so the error text must carry the job name.
  auto st = WRITESITE(job("ΑΠΟΝ"), {"Α", "Β"});
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("ΑΠΟΝ"), std::string::npos) << st.message();
  writeJob(without(newJobLines("ΕΡΓΟ"), "\">>ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\""));
  st = WRITESITE(job(), {"Α", "Β"});
  ASSERT_FALSE(st.ok());
  // With the end marker removed, the message must name that marker rather than only saying the
  // file is bad.
  EXPECT_NE(st.message().find(">>ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ"), std::string::npos) << st.message();
}

TEST_F(SectionErrors, InjectedWriteFailureLeavesTheOldFileWhole) {
  auto lines = withBody(newJobLines("ΕΡΓΟ"), "ΘΕΣΗ ΣΤΟΙΧΕΙΑ", {"\"ΠΑΛΙΑ, ΠΕΡΙΓΡΑΦΗ\"", "\"\""});
  writeJob(lines);
  auto before = snapshot();
  int attempts = 0;
  // The hook returns true to make the write fail; counting its calls shows every writer got as far
  // as writing before it was stopped.
  text::gFailWriteForTesting = [&](const std::string&) {
    ++attempts;
    return true;
  };
  for (const auto& op : writers()) EXPECT_FALSE(op.run(job())) << op.what;
  // One call per writer, eight in all: no writer retries, and none fails before reaching the
  // write.
  EXPECT_EQ(attempts, static_cast<int>(writers().size()));
  EXPECT_EQ(snapshot(), before);  // no temporary file left either
  // The hook is global, so it is cleared before the last loop; the same writers must then succeed
  // on the untouched file, which shows the failed attempts left nothing behind.
  text::gFailWriteForTesting = nullptr;
  for (const auto& op : writers()) EXPECT_TRUE(op.run(job())) << op.what;
}

template <class T>
std::optional<size_t> count(const Result<std::vector<T>>& r) {
  if (!r.ok()) return std::nullopt;
  return r->size();
}

// width is the number of fields in one record and max the most records the section accepts.
struct CapacityCase {
  const char* section;
  size_t width;
  size_t max;
  std::function<std::optional<size_t>(const JobRef&)> read;  // records read, or an error
  std::function<bool(const JobRef&, size_t)> write;
};

TEST_F(SectionErrors, RecordSectionsHoldTheirCapacityAndNoMore) {
  const CapacityCase cases[] = {
      {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ", 3, 100000, [](const JobRef& j) { return count(READPOINTCOORDS(j)); },
       [](const JobRef& j, size_t n) { return WRITEPOINTCOORDS(j, records<3>(n)).ok(); }},
      {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ", 3, 100000, [](const JobRef& j) { return count(READSTATIONCOORDS(j)); },
       [](const JobRef& j, size_t n) { return WRITESTATIONCOORDS(j, records<3>(n)).ok(); }},
      {"ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ", 6, 1000,
       [](const JobRef& j) { return count(READTRAVERSEOBS(j)); },
       [](const JobRef& j, size_t n) { return WRITETRAVERSEOBS(j, records<6>(n)).ok(); }},
      {"ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ", 8, 1000, [](const JobRef& j) { return count(READBRANCH(j)); },
       [](const JobRef& j, size_t n) { return WRITEBRANCH(j, records<8>(n)).ok(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    // Reading: max records can be read, one more cannot.
    for (size_t n : {c.max, c.max + 1}) {
      writeJob(
          withBody(newJobLines("ΕΡΓΟ"), c.section, std::vector<std::string>(n * c.width, "\"1\"")));
      auto got = c.read(job());
      if (n == c.max) {
        EXPECT_EQ(got, n);
      } else {
        EXPECT_FALSE(got.has_value());
      }
    }
    // Writing: max records are written, one more is refused and changes nothing.
    ASSERT_TRUE(NEWJOBFILE(job()));
    EXPECT_TRUE(c.write(job(), c.max));
    std::string full = slurp(jobPath());
    // A new file has 143 lines, and a full section adds max × width; for branch stations that is
    // 143 + 1000 × 8 = 8143.
    EXPECT_EQ(zenko::testing::fileLines(jobPath()).size(), 143 + c.max * c.width);
    // One record too many must be refused as a whole, so the bytes match the full file exactly.
    EXPECT_FALSE(c.write(job(), c.max + 1));
    EXPECT_EQ(slurp(jobPath()), full);
  }
}

TEST_F(SectionErrors, AnIncompleteLastRecordIsRefused) {
  const struct {
    const char* section;
    size_t width;
    std::function<bool(const JobRef&)> read;
  } cases[] = {
      {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ", 3, [](const JobRef& j) { return READPOINTCOORDS(j).ok(); }},
      {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ", 3, [](const JobRef& j) { return READSTATIONCOORDS(j).ok(); }},
      {"ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ", 6, [](const JobRef& j) { return READTRAVERSEOBS(j).ok(); }},
      {"ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ", 8, [](const JobRef& j) { return READBRANCH(j).ok(); }},
  };
  for (const auto& c : cases) {
    // None of these counts is a multiple of the width; for width 3 they are 1, 2, 4 and 5, and the
    // last leaves one field short of a second record.
    for (size_t fields : {size_t{1}, c.width - 1, c.width + 1, 2 * c.width - 1}) {
      SCOPED_TRACE(std::string(c.section) + " " + std::to_string(fields));
      writeJob(withBody(newJobLines("ΕΡΓΟ"), c.section, std::vector<std::string>(fields, "\"1\"")));
      auto before = snapshot();
      EXPECT_FALSE(c.read(job()));
      // The other sections are still whole, and so is the file.
      EXPECT_TRUE(READSITE(job()).ok());
      EXPECT_EQ(snapshot(), before);
    }
    // Exactly two whole records, 2 × width fields, must read, so the refusals above come from the
    // leftover fields alone.
    writeJob(
        withBody(newJobLines("ΕΡΓΟ"), c.section, std::vector<std::string>(2 * c.width, "\"1\"")));
    EXPECT_TRUE(c.read(job()));
  }
}

TEST_F(SectionErrors, FixedSectionsWithTooFewFieldsAreRefused) {
  const struct {
    const char* section;
    size_t fields;
    std::function<bool(const JobRef&)> read;
  } cases[] = {
      {"ΘΕΣΗ ΣΤΟΙΧΕΙΑ", 1, [](const JobRef& j) { return READSITE(j).ok(); }},
      {"ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ", 43, [](const JobRef& j) { return READGENERAL(j).ok(); }},
      {"VISIBLE ΔΕΔΟΜΕΝΩΝ", 70, [](const JobRef& j) { return READVISIBLE(j).ok(); }},
  };
  // Each section is refused at the listed count and accepted one field later; for the general data
  // that is 43 refused, 44 accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    writeJob(
        withBody(newJobLines("ΕΡΓΟ"), c.section, std::vector<std::string>(c.fields, "#TRUE#")));
    EXPECT_FALSE(c.read(job()));
    writeJob(
        withBody(newJobLines("ΕΡΓΟ"), c.section, std::vector<std::string>(c.fields + 1, "#TRUE#")));
    EXPECT_TRUE(c.read(job()));
  }
}

TEST_F(SectionErrors, HeadAndTailCapacitiesOfTheRewrite) {
  // Filler lines in section 4 lengthen the tail of a WRITESITE and the head of a WRITEBRANCH.
  // A new file has 136 fields after ">>ΘΕΣΗ ΣΤΟΙΧΕΙΑ" ("EOF" included) and 133 up to
  // "<<ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ" (preamble and marker included).
  const struct {
    // Filler lines to place in the point coordinates section, and whether each rewrite is expected
    // to succeed.
    size_t filler;
    bool siteOk;
    bool branchOk;
  } cases[] = {
      {kMaxTailFields - 136, true, true},
      {kMaxTailFields - 136 + 1, false, true},
      {kMaxHeadFields - 133, false, true},
      {kMaxHeadFields - 133 + 1, false, false},
  };
  // The first two cases sit at the tail limit and one past it, the last two at the head limit and
  // one past it; only the second limit stops WRITEBRANCH.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filler);
    writeJob(withBody(newJobLines("ΕΡΓΟ"), "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ",
                      std::vector<std::string>(c.filler, "")));
    std::string before = slurp(jobPath());
    auto site = WRITESITE(job(), {"", ""});  // the same body: the file stays as it was
    EXPECT_EQ(site.ok(), c.siteOk) << site.message();
    // The branch section is empty in a new file, so writing no records also keeps its body.
    auto branch = WRITEBRANCH(job(), {});
    EXPECT_EQ(branch.ok(), c.branchOk) << branch.message();
    // Whether they pass or are refused, both calls must leave the bytes unchanged.
    EXPECT_EQ(slurp(jobPath()), before);
  }
}

TEST_F(SectionErrors, AJobFullInEverySectionStillSavesItsSiteData) {
  // Every section at its capacity at once: the rewrite of the first must still fit.
  ASSERT_TRUE(NEWJOBFILE(job()));
  ASSERT_TRUE(WRITEPOINTCOORDS(job(), records<3>(kMaxCoordRecords)));
  ASSERT_TRUE(WRITESTATIONCOORDS(job(), records<3>(kMaxCoordRecords)));
  ASSERT_TRUE(WRITETRAVERSEOBS(job(), records<6>(kMaxTraverseRecords)));
  ASSERT_TRUE(WRITEBRANCH(job(), records<8>(kMaxBranchRecords)));
  // Section 8 full: every station number, the most shots a station holds, and the most shots
  // all stations hold together.
  StationBlock block;
  block.header = {Field::text("1"), Field::text("0"), Field::text("1.5"),
                  Field::text(std::to_string(kMaxStationPoints))};
  block.points = records<4>(kMaxStationPoints);
  // Integer division: only whole stations are filled, so the total stays at or below
  // kMaxAllStationPoints.
  constexpr int kFullStations = kMaxAllStationPoints / kMaxStationPoints;
  // Station kMaxStation is then never among those filled, so the extra shot below fails on the
  // total across stations, not on one station's limit.
  static_assert(kFullStations < kMaxStation);
  for (int s = 1; s <= kFullStations; ++s)
    ASSERT_TRUE(WRITESTATIONPOINTS(job(), kMaxStation, s, block));
  // One shot more anywhere is refused, and the file stays as it was.
  {
    std::string full = slurp(jobPath());
    StationBlock one = block;
    one.points.resize(1);
    auto st = WRITESTATIONPOINTS(job(), kMaxStation, kMaxStation, one);
    EXPECT_FALSE(st);
    // The refusal must be the specific too-large message for this job, not some other error.
    EXPECT_EQ(st.message(), msgJobTooLarge(job()));
    EXPECT_EQ(slurp(jobPath()), full);
  }
  // The drawing sections are also filled to their maximum, kMaxPoints points and kMaxLines lines,
  // so no part of the file is left short.
  jobs::PointsTable points;
  for (int k = 1; k <= jobs::kMaxPoints; ++k) {
    auto& p = points.append();
    p.X = p.Y = p.Z = Field::number(k);
    p.STATUS = p.LABELPOS = Field::number(1);
  }
  jobs::LinesTable lines;
  for (int k = 1; k <= jobs::kMaxLines; ++k) {
    auto& l = lines.append();
    l.START = l.END = l.STATUS = Field::number(1);
    l.COLOUR = l.reserved5 = l.reserved6 = Field::number(0);
  }
  ASSERT_TRUE(jobs::WRITEDRAWING(job(), points, lines));

  // The site section comes first, so this rewrite carries the whole rest of the file as its tail;
  // it must still fit.
  auto st = WRITESITE(job(), {"ΟΙΚΟΠΕΔΟ, ΘΕΣΗ ΛΟΥΤΡΑ", "ΙΩΑΝΝΟΥ"});
  ASSERT_TRUE(st) << st.message();
  auto site = READSITE(job());
  ASSERT_TRUE(site);
  EXPECT_EQ(site->description, "ΟΙΚΟΠΕΔΟ, ΘΕΣΗ ΛΟΥΤΡΑ");
  auto blocks = readStationBlocks(job());
  ASSERT_TRUE(blocks);
  // One block is expected for every station number up to kMaxStation, including those that were
  // never given shots.
  EXPECT_EQ(blocks->size(), static_cast<size_t>(kMaxStation));
}

}  // namespace
}  // namespace zenko::jobs
