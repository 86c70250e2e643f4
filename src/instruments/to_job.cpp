#include "instruments/to_job.h"

#include "jobs/catalogue.h"
#include "jobs/coordinate_limit.h"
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

}  // namespace

Result<JobMapping> mapToJob(const std::vector<Record>& records, const MapChoices& choices) {
  if (choices.use == UseData::Obs)
    return Error{std::string("Η ΕΙΣΑΓΩΓΗ ΤΩΝ ΜΕΤΡΗΣΕΩΝ ΩΣ ΣΤΑΣΗ ΟΡΓΑΝΟΥ (--use obs) ΔΕΝ "
                             "ΥΠΟΣΤΗΡΙΖΕΤΑΙ ΑΚΟΜΗ: ΧΡΗΣΙΜΟΠΟΙΗΣΤΕ --use coords") +
                 kNothingChanged};
  std::vector<const Record*> taken;
  for (const Record& r : records) {
    if (!r.x || !r.y) continue;
    bool repeat = false;
    for (const Record* t : taken) repeat = repeat || samePoint(*t, r);
    if (repeat) continue;
    for (double v : {*r.x, *r.y, r.z.value_or(0.0)})
      if (!jobs::coordinateInRange(v))
        return Error{atLine(r.line) + " ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ " +
                     std::to_string(static_cast<long long>(jobs::kMaxCoordinate)) +
                     " Μ ΚΑΤΑ ΑΠΟΛΥΤΗ ΤΙΜΗ, ΠΟΥ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ" +
                     kNothingChanged};
    if (auto st = listable(r); !st) return st.error();
    taken.push_back(&r);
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
  if (auto st = jobs::storeKeyboardJob(job, jobs::generalFields(m.general), m.points); !st)
    return st.error();
  if (auto st = text::writeFileAtomic(ptsPath(job), ptsBytes(m)); !st)
    return Error{"ΤΑ ΣΗΜΕΙΑ ΑΠΟΘΗΚΕΥΤΗΚΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ, ΑΛΛΑ Ο ΚΑΤΑΛΟΓΟΣ ΣΗΜΕΙΩΝ " + ptsPath(job) +
                 " ΔΕΝ ΓΡΑΦΤΗΚΕ: " + st.message()};
  return {};
}

}  // namespace zenko::instruments
