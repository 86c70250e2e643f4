#include "instruments/to_job.h"

#include <optional>
#include <string>
#include <unordered_set>

#include "jobs/catalogue.h"
#include "jobs/coordinate_limit.h"
#include "jobs/job_file.h"
#include "jobs/keyboard_job.h"
#include "text/codec.h"
#include "text/files.h"

namespace zenko::instruments {
namespace {

constexpr const char* kNothingChanged = ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";

std::string atLine(int line) {
  return line > 0 ? "Η ΓΡΑΜΜΗ " + std::to_string(line) + " ΤΟΥ ΑΡΧΕΙΟΥ" : "ΤΟ ΑΡΧΕΙΟ";
}

bool samePoint(const Record& a, const Record& b) {
  return a.point == b.point && a.x == b.x && a.y == b.y && a.z == b.z;
}

// A hash that agrees with samePoint (0 and -0 alike), so a file of 100 000 points is checked
// for repeats in one pass rather than each point against all before it.
struct PointHash {
  size_t operator()(const Record* r) const {
    auto mix = [](size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); };
    auto number = [](const std::optional<double>& v) {
      return v ? std::hash<double>{}(*v == 0 ? 0.0 : *v) : size_t{1};
    };
    size_t h = std::hash<std::string>{}(r->point);
    for (const auto* v : {&r->x, &r->y, &r->z}) h = mix(h, number(*v));
    return h;
  }
};
struct PointEqual {
  bool operator()(const Record* a, const Record* b) const { return samePoint(*a, *b); }
};

// The point list is a comma-separated Windows-1253 file: a name or code must fit it as it is.
Status listable(const Record& r) {
  for (const std::string* s : {&r.point, &r.code}) {
    if (s->find_first_of(",\r\n") != std::string::npos || !text::fitsCp1253(*s))
      return Error{atLine(r.line) + " ΕΧΕΙ ΟΝΟΜΑ Η ΚΩΔΙΚΟ \"" + *s +
                   "\" ΠΟΥ ΔΕΝ ΓΡΑΦΕΤΑΙ ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΣΗΜΕΙΩΝ (ΚΟΜΜΑ Η ΧΑΡΑΚΤΗΡΑΣ ΕΚΤΟΣ "
                   "WINDOWS-1253)" +
                   kNothingChanged};
  }
  return {};
}

bool sameSetup(const Record& a, const Record& b) { return samePoint(a, b) && a.ih == b.ih; }

// What the general data screen stores for a single-station job of a new job: options 0 and 6
// with the other groups as a new job leaves them (9 and 15), plan or plan and heights; field 1
// "1"; shown are options 0 to 8 and no field.
jobs::GeneralData singleStationGeneral(bool heights) {
  jobs::GeneralData g;
  for (int i : {0, 6, 9, 15}) g.options[i] = true;
  g.options[heights ? 5 : 4] = true;
  g.texts[1] = "1";
  return g;
}

jobs::VisibleData singleStationVisibility() {
  jobs::VisibleData v;
  for (int i = 0; i <= 8; ++i) v.options[i] = true;
  return v;
}

Result<JobMapping> mapStation(const std::vector<Record>& records) {
  const Record* setup = nullptr;
  int setups = 0;
  std::vector<const Record*> shots;
  std::vector<Warning> dropped;
  for (const Record& r : records) {
    if (r.kind == RecordKind::Observation && r.backsight)
      dropped.push_back({r.line, "Η ΣΚΟΠΕΥΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ ΔΕΝ ΕΧΕΙ ΘΕΣΗ ΣΕ ΕΡΓΑΣΙΑ ΜΙΑΣ ΣΤΑΣΗΣ "
                                     "ΚΑΙ ΔΕΝ ΕΙΣΑΧΘΗΚΕ: Ο ΑΞΟΝΑΣ +X ΠΕΡΝΑ ΑΠΟ ΤΟ ΠΡΩΤΟ ΣΗΜΕΙΟ"});
    if (r.kind == RecordKind::Station) {
      // The same set-up written twice is still one station.
      if (!setup || !sameSetup(*setup, r)) ++setups;
      if (!setup) setup = &r;
    } else if (r.kind == RecordKind::Observation && !r.backsight) {
      shots.push_back(&r);
    }
  }
  if (setups > 1)
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(setups) +
                 " ΣΤΑΣΕΙΣ ΟΡΓΑΝΟΥ: ΟΙ ΜΕΤΡΗΣΕΙΣ (--use obs) ΕΙΣΑΓΟΝΤΑΙ ΜΟΝΟ ΑΠΟ ΜΙΑ ΣΤΑΣΗ. "
                 "ΧΡΗΣΙΜΟΠΟΙΗΣΤΕ --use coords" +
                 kNothingChanged};
  if (shots.empty())
    return Error{std::string("ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΕΧΕΙ ΜΕΤΡΗΣΕΙΣ ΣΗΜΕΙΩΝ ΑΠΟ ΣΤΑΣΗ ΟΡΓΑΝΟΥ") +
                 kNothingChanged};
  if (shots.size() > static_cast<size_t>(jobs::kMaxStationPoints))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(shots.size()) +
                 " ΜΕΤΡΗΣΕΙΣ, ΕΝΩ ΜΙΑ ΣΤΑΣΗ ΧΩΡΑΕΙ ΕΩΣ " +
                 std::to_string(jobs::kMaxStationPoints) + " ΣΗΜΕΙΑ" + kNothingChanged};
  for (const Record* r : shots) {
    if (!r->hz || !r->hd)
      return Error{atLine(r->line) + " ΕΧΕΙ ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ Η ΑΠΟΣΤΑΣΗ" +
                   kNothingChanged};
    if (auto st = listable(*r); !st) return st.error();
  }
  if (setup) {
    if (auto st = listable(*setup); !st) return st.error();
  }

  JobMapping m;
  m.use = UseData::Obs;
  m.heights = true;
  for (const Record* r : shots) m.heights = m.heights && r->dh.has_value();
  m.general = singleStationGeneral(m.heights);
  // A single station has no orientation station: the solve turns the system onto its first
  // shot, so the header's first two fields stay empty as the entry screen leaves them.
  m.station.header = {jobs::Field::empty(), jobs::Field::empty(),
                      m.heights ? jobs::Field::number(setup ? setup->ih.value_or(0) : 0)
                                : jobs::Field::empty(),
                      jobs::Field::number(static_cast<double>(shots.size()))};
  for (const Record* r : shots) {
    jobs::StationPoint p{jobs::Field::number(*r->hz), jobs::Field::number(*r->hd),
                         jobs::Field::empty(), jobs::Field::empty()};
    if (m.heights) {
      p[2] = jobs::Field::number(*r->dh);
      p[3] = jobs::Field::number(r->th.value_or(0));
    }
    m.station.points.push_back(p);
  }
  // The station is job point 1, its shots follow in the order of the block.
  m.names.push_back({1, setup ? setup->point : std::string(), setup ? setup->code : std::string()});
  for (const Record* r : shots)
    m.names.push_back({static_cast<int>(m.names.size()) + 1, r->point, r->code});
  m.warnings = std::move(dropped);
  return m;
}

Status storeStation(const jobs::JobRef& job, const JobMapping& m) {
  std::vector<jobs::Field> block{jobs::Field::text("ΣΤΑΣΗΣ"), jobs::Field::number(1)};
  block.insert(block.end(), m.station.header.begin(), m.station.header.end());
  for (const auto& p : m.station.points) block.insert(block.end(), p.begin(), p.end());
  // Sections 2 to 8 in one rewrite: whatever the job held before is replaced whole.
  return jobs::rewriteSections(job, jobs::Section::General,
                               {jobs::generalFields(m.general),
                                jobs::visibleFields(singleStationVisibility()),
                                {}, {}, {}, {}, block});
}

}  // namespace

Result<JobMapping> mapToJob(const std::vector<Record>& records, const MapChoices& choices) {
  if (choices.use == UseData::Obs) return mapStation(records);
  std::vector<const Record*> taken;
  std::unordered_set<const Record*, PointHash, PointEqual> seen;
  for (const Record& r : records) {
    if (!r.x || !r.y) continue;
    if (seen.count(&r)) continue;
    for (double v : {*r.x, *r.y, r.z.value_or(0.0)})
      if (!jobs::coordinateInRange(v))
        return Error{atLine(r.line) + " ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ " +
                     std::to_string(static_cast<long long>(jobs::kMaxCoordinate)) +
                     " Μ ΚΑΤΑ ΑΠΟΛΥΤΗ ΤΙΜΗ, ΠΟΥ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ" +
                     kNothingChanged};
    if (auto st = listable(r); !st) return st.error();
    taken.push_back(&r);
    seen.insert(&r);
  }
  if (taken.empty())
    return Error{std::string("ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ") + kNothingChanged};
  if (taken.size() > static_cast<size_t>(jobs::kMaxCoordRecords))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(taken.size()) +
                 " ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(jobs::kMaxCoordRecords) +
                 kNothingChanged};

  JobMapping m;
  for (const Record* r : taken) m.heights = m.heights || r->z.has_value();
  m.points.reserve(taken.size());
  m.names.reserve(taken.size());
  for (const Record* r : taken) {
    // Without heights every Z is "OXI", as the text import stores it.
    jobs::Field z = m.heights && r->z ? jobs::coordText(*r->z) : jobs::Field::text("OXI");
    m.points.push_back({jobs::coordText(*r->x), jobs::coordText(*r->y), z});
    m.names.push_back({static_cast<int>(m.names.size()) + 1, r->point, r->code});
  }
  // Coordinates by keyboard (option 1 of its group), plan or plan and heights (4 or 5).
  m.general.options[1] = true;
  m.general.options[m.heights ? 5 : 4] = true;
  m.general.texts[0] = std::to_string(m.points.size());
  return m;
}

std::string ptsBytes(const JobMapping& m) {
  std::string s;
  for (const auto& p : m.names) {
    s += std::to_string(p.number) + ",";
    // The mapping let through only names and codes the code page holds.
    text::appendCp1253(s, p.name);
    s += ",";
    text::appendCp1253(s, p.code);
    s += "\r\n";
  }
  return s;
}

std::string ptsPath(const jobs::JobRef& job) {
  return job.path() + ".PTS";
}

Result<bool> jobHasData(const jobs::JobRef& job) {
  auto work = jobs::READPOINTCOORDS(job);
  if (!work) return work.error();
  auto vertices = jobs::READSTATIONCOORDS(job);
  if (!vertices) return vertices.error();
  auto obs = jobs::READTRAVERSEOBS(job);
  if (!obs) return obs.error();
  auto branch = jobs::READBRANCH(job);
  if (!branch) return branch.error();
  auto stations = jobs::readStationBlocks(job);
  if (!stations) return stations.error();
  return !work->empty() || !vertices->empty() || !obs->empty() || !branch->empty() ||
         !stations->empty();
}

Status pointListFree(const jobs::JobRef& job) {
  auto pointListIsJob = jobs::isCatalogued(job.root, job.name + ".PTS");
  if (!pointListIsJob) return pointListIsJob.error();
  if (*pointListIsJob)
    return Error{"ΥΠΑΡΧΕΙ ΕΡΓΑΣΙΑ ΜΕ ΤΟ ΟΝΟΜΑ " + job.name +
                 ".PTS, ΟΠΟΥ ΘΑ ΓΡΑΦΟΤΑΝ Ο ΚΑΤΑΛΟΓΟΣ ΣΗΜΕΙΩΝ" + kNothingChanged};
  return {};
}

Status storeMapping(const jobs::JobRef& job, const JobMapping& m, bool replace) {
  if (auto st = jobs::checkJobName(job.name); !st) return st.error();
  if (auto st = pointListFree(job); !st) return st.error();
  if (!replace) {
    auto has = jobHasData(job);
    if (!has) return has.error();
    if (*has)
      return Error{"Η ΕΡΓΑΣΙΑ " + job.name +
                   " ΕΧΕΙ ΗΔΗ ΔΕΔΟΜΕΝΑ: ΓΙΑ ΝΑ ΑΝΤΙΚΑΤΑΣΤΑΘΟΥΝ ΔΩΣΤΕ --replace" + kNothingChanged};
  }
  if (auto st = m.use == UseData::Obs
                    ? storeStation(job, m)
                    : jobs::storeKeyboardJob(job, jobs::generalFields(m.general), m.points);
      !st)
    return st.error();
  if (auto st = text::writeFileAtomic(ptsPath(job), ptsBytes(m)); !st)
    return Error{"ΤΑ ΣΗΜΕΙΑ ΑΠΟΘΗΚΕΥΤΗΚΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ, ΑΛΛΑ Ο ΚΑΤΑΛΟΓΟΣ ΣΗΜΕΙΩΝ " + ptsPath(job) +
                 " ΔΕΝ ΓΡΑΦΤΗΚΕ: " + st.message()};
  return {};
}

}  // namespace zenko::instruments
