#include "instruments/to_job.h"

#include "jobs/genikadedomena.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "adjust/free_station.h"
#include "jobs/catalogue.h"
#include "jobs/coordinate_limit.h"
#include "jobs/job_file.h"
#include "jobs/keyboard_job.h"
#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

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
    auto mix = [](size_t h, size_t v) {
      return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    };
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

// What the general data screen stores for a single-station job of a new job: options 0 and 6
// with the other groups as a new job leaves them (9 and 15), plan or plan and heights; field 1
// "1".
jobs::GeneralData singleStationGeneral(bool heights) {
  jobs::GeneralData g;
  for (int i : {0, 6, 9, 15}) g.options[i] = true;
  g.options[heights ? 5 : 4] = true;
  g.texts[1] = "1";
  return g;
}

Status listableName(int line, const std::string& point, const std::string& code) {
  Record r;
  r.line = line;
  r.point = point;
  r.code = code;
  return listable(r);
}

// A general data field holding a number, as the screen would take it typed.
std::string fieldText(double v) {
  return text::formatShortest(v);
}

// Positions the file gives: set-ups with coordinates and coordinate records, by name; the
// first one given counts.
struct Position {
  double x = 0, y = 0;
  std::optional<double> z;
};
using Positions = std::unordered_map<std::string, Position>;

Positions knownPositions(const std::vector<Record>& records) {
  Positions p;
  for (const Record& r : records)
    if (r.kind != RecordKind::Observation && r.x && r.y && !r.point.empty())
      p.emplace(r.point, Position{*r.x, *r.y, r.z});
  return p;
}

std::string stationName(const Setup& s) {
  return "Η ΣΤΑΣΗ " + (s.point.empty() ? std::string("ΧΩΡΙΣ ΟΝΟΜΑ") : s.point) +
         (s.line ? " (ΓΡΑΜΜΗ " + std::to_string(s.line) + ")" : std::string());
}

// A set-up the file gives no coordinates for, sighting points it does give, is placed by free
// station before the set-ups are classified, so it is then a set-up with coordinates like any
// other. Known points are only those of the file: a free station never places another. What
// each set-up became is said; a refusal leaves the set-up as it was, for the rules after.
struct FreeStationNotes {
  std::vector<Warning> placed, refused;
};

std::string decimals(double v, int d) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", d, std::fabs(v) < 0.5 * std::pow(10.0, -d) ? 0.0 : v);
  return b;
}

FreeStationNotes placeFreeStations(Reduction& red, const Positions& known) {
  FreeStationNotes notes;
  for (Setup& s : red.setups) {
    if ((s.x && s.y) || known.count(s.point)) continue;
    std::vector<adjust::FreeStationObs> obs;
    std::vector<const Sight*> used;
    int distances = 0;
    for (const Sight& t : s.sights) {
      if (!t.hz || t.point.empty() || t.point == s.point) continue;
      auto it = known.find(t.point);
      if (it == known.end()) continue;
      adjust::FreeStationObs o;
      o.point = static_cast<int>(used.size());
      o.X = it->second.x;
      o.Y = it->second.y;
      o.Z = it->second.z;
      o.hz = *t.hz;
      o.d = t.hd;
      // The target's ground above the station's ground; missing heights count as 0, as the
      // job's heights rule has it.
      if (t.dh) o.dh = *t.dh + s.ih.value_or(0) - t.th.value_or(0);
      if (t.hd) ++distances;
      obs.push_back(o);
      used.push_back(&t);
    }
    if (distances < 2 && obs.size() < 3) continue;
    const std::string name = "Η ΣΤΑΣΗ " + (s.point.empty() ? std::string("ΧΩΡΙΣ ΟΝΟΜΑ") : s.point);
    auto r = adjust::freeStation(obs, adjust::Sigmas{});
    if (!r) {
      notes.refused.push_back({s.line, name + " ΜΕΝΕΙ ΧΩΡΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ: " + r.message()});
      continue;
    }
    s.x = r->X;
    s.y = r->Y;
    // A height the file gives the set-up stands; else the free station's, where it has one.
    if (!s.z) s.z = r->Z;
    // The largest residual as a length at its point, across the line of sight or along it, as
    // printed: the first of equals, so exact data names the first point.
    double worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < r->residuals.size(); ++i) {
      const auto& v = r->residuals[i];
      const double mm = text::roundTo(std::max(std::fabs(v.qMm), std::fabs(v.dMm.value_or(0))), 1);
      if (mm > worst) worst = mm, at = i;
    }
    notes.placed.push_back({s.line, name + " ΥΠΟΛΟΓΙΣΤΗΚΕ ΩΣ ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ ΑΠΟ " +
                                        std::to_string(obs.size()) + " ΓΝΩΣΤΑ ΣΗΜΕΙΑ, " +
                                        (r->sigma0 ? "Σ0 = " + decimals(*r->sigma0, 2)
                                                   : std::string("ΧΩΡΙΣ ΠΛΕΟΝΑΖΟΥΣΕΣ ΜΕΤΡΗΣΕΙΣ")) +
                                        ", ΜΕΓΙΣΤΟ ΥΠΟΛΟΙΠΟ " + decimals(worst, 1) + " MM ΣΤΟ " +
                                        used[at]->point});
  }
  return notes;
}

// Shots of a station block. A sight only for orientation (a backsight) may lack a distance.
Status checkShot(const Sight& t) {
  if (!t.hz || !t.hd)
    return Error{atLine(t.lines.front()) + " ΕΧΕΙ ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ Η ΑΠΟΣΤΑΣΗ" +
                 kNothingChanged};
  return listableName(t.lines.front(), t.point, t.code);
}

jobs::StationPoint shotFields(const Sight& t, bool heights) {
  jobs::StationPoint p{jobs::Field::number(*t.hz), jobs::Field::number(*t.hd), jobs::Field::empty(),
                       jobs::Field::empty()};
  if (heights) {
    p[2] = jobs::Field::number(*t.dh);
    p[3] = jobs::Field::number(t.th.value_or(0));
  }
  return p;
}

jobs::Field numberOrEmpty(bool present, double v) {
  return present ? jobs::Field::number(v) : jobs::Field::empty();
}

// Set-ups, their shots and blocks, shared by the job kinds of several stations.
class ObsMapper {
 public:
  ObsMapper(const Reduction& red, const Positions& known) : red_(red), known_(known) {
    byName_.resize(red.setups.size());
    for (size_t i = 0; i < red.setups.size(); ++i) {
      setupIndex_.emplace(red.setups[i].point, i);
      for (const Sight& t : red.setups[i].sights)
        if (!t.point.empty()) byName_[i].emplace(t.point, &t);
    }
  }

  Status uniqueNames() const {
    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < red_.setups.size(); ++i) {
      const Setup& s = red_.setups[i];
      if (auto st = listableName(s.line, s.point, s.code); !st) return st;
      if (s.point.empty())
        return Error{stationName(s) +
                     " ΔΕΝ ΕΧΕΙ ΟΝΟΜΑ ΣΗΜΕΙΟΥ: ΟΙ ΣΤΑΣΕΙΣ ΜΙΑΣ ΟΔΕΥΣΗΣ "
                     "ΑΝΑΓΝΩΡΙΖΟΝΤΑΙ ΑΠΟ ΤΟ ΟΝΟΜΑ ΤΟΥΣ" +
                     kNothingChanged};
      if (auto [it, added] = seen.emplace(s.point, i); !added)
        return Error{stationName(s) + " ΕΙΝΑΙ ΔΕΥΤΕΡΗ ΣΤΑΣΗ ΣΤΟ ΣΗΜΕΙΟ " + s.point +
                     ": ΚΑΘΕ ΣΗΜΕΙΟ ΔΕΧΕΤΑΙ ΜΙΑ ΣΤΑΣΗ" + kNothingChanged};
    }
    return {};
  }

  const Sight* sightTo(size_t a, const std::string& name) const {
    auto it = byName_[a].find(name);
    return it == byName_[a].end() ? nullptr : it->second;
  }
  // The set-ups that set-up a sighted, in the order sighted.
  std::vector<size_t> setupsSighted(size_t a) const {
    std::vector<size_t> out;
    for (const Sight& t : red_.setups[a].sights) {
      auto it = setupIndex_.find(t.point);
      if (it != setupIndex_.end() && it->second != a) out.push_back(it->second);
    }
    return out;
  }
  const Sight* sightTo(size_t a, size_t b) const { return sightTo(a, red_.setups[b].point); }
  bool isSetup(const std::string& name) const { return setupIndex_.count(name) > 0; }

  std::optional<Position> position(const std::string& name) const {
    auto it = known_.find(name);
    if (it == known_.end()) return std::nullopt;
    return it->second;
  }

  // The reading from set-up a towards b, refused when it was never taken.
  Result<double> reading(size_t a, size_t b) const {
    const Sight* t = sightTo(a, b);
    if (!t || !t->hz)
      return Error{stationName(red_.setups[a]) + " ΔΕΝ ΣΚΟΠΕΥΕΙ ΤΗ ΣΤΑΣΗ " + red_.setups[b].point +
                   kNothingChanged};
    return *t->hz;
  }

  // The horizontal distance of a leg: the mean of both ways where both were measured.
  Result<double> legDistance(size_t a, size_t b) const {
    double sum = 0;
    int n = 0;
    for (const Sight* t : {sightTo(a, b), sightTo(b, a)})
      if (t && t->hd) sum += *t->hd, ++n;
    if (!n)
      return Error{"ΔΕΝ ΜΕΤΡΗΘΗΚΕ Η ΑΠΟΣΤΑΣΗ ΤΩΝ ΣΤΑΣΕΩΝ " + red_.setups[a].point + " ΚΑΙ " +
                   red_.setups[b].point + kNothingChanged};
    return sum / n;
  }

  // The rise from ground mark a to ground mark b, both ways averaged; and the target height
  // of the forward sight, which the job keeps beside the height difference.
  struct Rise {
    std::optional<double> ground;
    double th = 0;
  };
  Rise legRise(size_t a, size_t b) const {
    const Sight* f = sightTo(a, b);
    const Sight* r = sightTo(b, a);
    Rise out;
    double sum = 0;
    int n = 0;
    if (f && f->dh) {
      sum += *f->dh + red_.setups[a].ih.value_or(0) - f->th.value_or(0);
      ++n;
      out.th = f->th.value_or(0);
    }
    if (r && r->dh) {
      sum -= *r->dh + red_.setups[b].ih.value_or(0) - r->th.value_or(0);
      ++n;
    }
    if (n) out.ground = sum / n;
    return out;
  }

  // The shots of set-up a: every sight to a point that is no vertex. A sight without a
  // distance that orients is passed over; one to a known point the job has no use for is
  // said.
  Result<std::vector<const Sight*>> shots(size_t a, const std::vector<const Sight*>& orienting,
                                          const std::function<bool(const std::string&)>& vertex,
                                          std::vector<Warning>& warnings) const {
    std::vector<const Sight*> out;
    for (const Sight& t : red_.setups[a].sights) {
      if (vertex(t.point)) continue;
      if (!t.hd) {
        if (std::find(orienting.begin(), orienting.end(), &t) != orienting.end()) continue;
        if (t.backsight || position(t.point)) {
          warnings.push_back(
              {t.lines.front(), "Η ΣΚΟΠΕΥΣΗ ΧΩΡΙΣ ΑΠΟΣΤΑΣΗ ΑΠΟ ΤΗ ΣΤΑΣΗ " + red_.setups[a].point +
                                    " ΠΡΟΣ ΤΟ " + t.point +
                                    " ΔΕΝ ΧΡΕΙΑΖΕΤΑΙ ΣΤΗΝ ΕΡΓΑΣΙΑ ΚΑΙ ΔΕΝ ΕΙΣΑΧΘΗΚΕ"});
          continue;
        }
      }
      if (auto st = checkShot(t); !st) return st.error();
      out.push_back(&t);
    }
    if (out.size() > static_cast<size_t>(jobs::kMaxStationPoints))
      return Error{stationName(red_.setups[a]) + " ΕΧΕΙ " + std::to_string(out.size()) +
                   " ΜΕΤΡΗΣΕΙΣ, ΕΝΩ ΜΙΑ ΣΤΑΣΗ ΧΩΡΑΕΙ ΕΩΣ " +
                   std::to_string(jobs::kMaxStationPoints) + " ΣΗΜΕΙΑ" + kNothingChanged};
    return out;
  }

  const Reduction& red_;
  const Positions& known_;
  std::unordered_map<std::string, size_t> setupIndex_;
  std::vector<std::unordered_map<std::string, const Sight*>> byName_;
};

// The shots of every station, in station order, into the blocks and the names; heights only
// where every shot has a height difference.
struct StationShots {
  size_t setup;
  int orientation;  // vertex number, 0 none
  std::optional<double> reading;
  std::vector<const Sight*> shots;
};

Status finishBlocks(const ObsMapper& om, const std::vector<StationShots>& stations, int vertexCount,
                    bool heights, JobMapping& m) {
  size_t total = 0;
  for (const auto& s : stations) total += s.shots.size();
  if (total > static_cast<size_t>(jobs::kMaxAllStationPoints))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(total) +
                 " ΜΕΤΡΗΣΕΙΣ ΣΗΜΕΙΩΝ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " +
                 std::to_string(jobs::kMaxAllStationPoints) + kNothingChanged};
  m.blocks.assign(static_cast<size_t>(vertexCount), {});
  for (size_t v = 0; v < stations.size(); ++v) {
    const auto& s = stations[v];
    const Setup& su = om.red_.setups[s.setup];
    auto& b = m.blocks[v];
    b.header = {s.orientation ? jobs::Field::number(s.orientation) : jobs::Field::empty(),
                numberOrEmpty(s.reading.has_value(), s.reading.value_or(0)),
                numberOrEmpty(heights, su.ih.value_or(0)),
                jobs::Field::number(static_cast<double>(s.shots.size()))};
    for (const Sight* t : s.shots) b.points.push_back(shotFields(*t, heights));
  }
  for (const auto& s : stations)
    for (const Sight* t : s.shots)
      m.names.push_back({static_cast<int>(m.names.size()) + 1, t->point, t->code});
  if (!m.blocks.empty()) m.station = m.blocks.front();
  return {};
}

bool shotsHaveHeights(const std::vector<StationShots>& stations) {
  for (const auto& s : stations)
    for (const Sight* t : s.shots)
      if (!t->dh) return false;
  return true;
}

jobs::CoordRecord vertexRecord(const Position& p, bool heights) {
  return {jobs::coordText(p.x), jobs::coordText(p.y),
          heights && p.z ? jobs::coordText(*p.z) : jobs::Field::text("OXI")};
}

// Set-ups with coordinates: a traverse by vertex coordinates. Each station is oriented on a
// vertex it sighted, its backsight first; a point of known coordinates sighted for that
// becomes a vertex after the set-ups.
Result<JobMapping> mapVertices(const Reduction& red, const Positions& known) {
  ObsMapper om(red, known);
  if (auto st = om.uniqueNames(); !st) return st.error();
  const size_t n = red.setups.size();
  if (n > static_cast<size_t>(jobs::kMaxTraverseRecords))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(n) + " ΣΤΑΣΕΙΣ, ΕΝΩ ΜΙΑ ΟΔΕΥΣΗ ΧΩΡΑΕΙ ΕΩΣ " +
                 std::to_string(jobs::kMaxTraverseRecords) + kNothingChanged};
  std::vector<std::string> vertexNames;
  std::vector<Position> vertexPos;
  std::unordered_map<std::string, int> vertexNo;
  for (const Setup& s : red.setups) {
    Position p{*s.x, *s.y, s.z};
    vertexNames.push_back(s.point);
    vertexPos.push_back(p);
    vertexNo.emplace(s.point, static_cast<int>(vertexNames.size()));
  }
  std::vector<StationShots> stations;
  for (size_t a = 0; a < n; ++a) {
    const Setup& s = red.setups[a];
    const Sight* best = nullptr;
    for (const Sight& t : s.sights) {
      if (!t.hz || t.point.empty() || t.point == s.point) continue;
      if (!vertexNo.count(t.point) && !known.count(t.point)) continue;
      if (!best || (t.backsight && !best->backsight)) best = &t;
      if (best->backsight) break;
    }
    if (!best)
      return Error{stationName(s) +
                   " ΔΕΝ ΣΚΟΠΕΥΕΙ ΑΛΛΗ ΣΤΑΣΗ Η ΣΗΜΕΙΟ ΓΝΩΣΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΓΙΑ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ" +
                   kNothingChanged};
    if (!vertexNo.count(best->point)) {
      vertexNames.push_back(best->point);
      vertexPos.push_back(known.at(best->point));
      vertexNo.emplace(best->point, static_cast<int>(vertexNames.size()));
    }
    stations.push_back({a, vertexNo.at(best->point), best->hz, {}});
  }
  JobMapping m;
  auto isVertex = [&](const std::string& name) { return vertexNo.count(name) > 0; };
  for (auto& st : stations) {
    auto shots = om.shots(st.setup, {}, isVertex, m.warnings);
    if (!shots) return shots.error();
    st.shots = std::move(*shots);
  }
  m.use = UseData::Obs;
  m.obsKind = ObsKind::Vertices;
  // A point sighted only to orient may lack a height: it stays "OXI", the job keeps heights.
  m.heights = shotsHaveHeights(stations);
  for (size_t v = 0; v < n; ++v) m.heights = m.heights && vertexPos[v].z.has_value();
  for (size_t v = 0; v < vertexPos.size(); ++v) {
    for (double c : {vertexPos[v].x, vertexPos[v].y, vertexPos[v].z.value_or(0)})
      if (!jobs::coordinateInRange(c))
        return Error{"ΤΟ ΣΗΜΕΙΟ " + vertexNames[v] + " ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΕΚΤΟΣ ΟΡΙΩΝ" +
                     kNothingChanged};
    m.vertices.push_back(vertexRecord(vertexPos[v], m.heights));
    const auto it = om.setupIndex_.find(vertexNames[v]);
    m.names.push_back({static_cast<int>(v) + 1, vertexNames[v],
                       it != om.setupIndex_.end() ? red.setups[it->second].code : std::string()});
  }
  for (int i : {0, 8, 9, 15}) m.general.options[static_cast<size_t>(i)] = true;
  m.general.options[m.heights ? 5 : 4] = true;
  m.general.texts[1] = std::to_string(vertexPos.size());
  m.visible = jobs::layoutFor(m.general);
  if (auto st = finishBlocks(om, stations, static_cast<int>(vertexPos.size()), m.heights, m); !st)
    return st.error();
  return m;
}

// One set-up without a known orientation: a single-station job.
Result<JobMapping> mapStation(const Reduction& red) {
  std::vector<const Sight*> shots;
  std::vector<Warning> dropped;
  const Setup* setup = red.setups.empty() ? nullptr : &red.setups.front();
  if (setup)
    for (const Sight& t : setup->sights) {
      if (t.backsight)
        dropped.push_back({t.lines.front(),
                           "Η ΣΚΟΠΕΥΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ ΔΕΝ ΕΧΕΙ ΘΕΣΗ ΣΕ ΕΡΓΑΣΙΑ ΜΙΑΣ ΣΤΑΣΗΣ "
                           "ΚΑΙ ΔΕΝ ΕΙΣΑΧΘΗΚΕ: Ο ΑΞΟΝΑΣ +X ΠΕΡΝΑ ΑΠΟ ΤΟ ΠΡΩΤΟ ΣΗΜΕΙΟ"});
      else
        shots.push_back(&t);
    }
  if (shots.empty())
    return Error{std::string("ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΕΧΕΙ ΜΕΤΡΗΣΕΙΣ ΣΗΜΕΙΩΝ ΑΠΟ ΣΤΑΣΗ ΟΡΓΑΝΟΥ") +
                 kNothingChanged};
  if (shots.size() > static_cast<size_t>(jobs::kMaxStationPoints))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(shots.size()) +
                 " ΜΕΤΡΗΣΕΙΣ, ΕΝΩ ΜΙΑ ΣΤΑΣΗ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(jobs::kMaxStationPoints) +
                 " ΣΗΜΕΙΑ" + kNothingChanged};
  for (const Sight* t : shots)
    if (auto st = checkShot(*t); !st) return st.error();
  if (setup->line) {
    if (auto st = listableName(setup->line, setup->point, setup->code); !st) return st.error();
  }

  JobMapping m;
  m.use = UseData::Obs;
  m.obsKind = ObsKind::Station;
  m.heights = true;
  for (const Sight* t : shots) m.heights = m.heights && t->dh.has_value();
  m.general = singleStationGeneral(m.heights);
  m.visible = jobs::layoutFor(m.general);
  // A single station has no orientation station: the solve turns the system onto its first
  // shot, so the header's first two fields stay empty as the entry screen leaves them.
  m.station.header = {jobs::Field::empty(), jobs::Field::empty(),
                      m.heights ? jobs::Field::number(setup->ih.value_or(0)) : jobs::Field::empty(),
                      jobs::Field::number(static_cast<double>(shots.size()))};
  for (const Sight* t : shots) m.station.points.push_back(shotFields(*t, m.heights));
  m.blocks = {m.station};
  // The station is job point 1, its shots follow in the order of the block.
  m.names.push_back({1, setup->point, setup->code});
  for (const Sight* t : shots)
    m.names.push_back({static_cast<int>(m.names.size()) + 1, t->point, t->code});
  m.warnings = std::move(dropped);
  return m;
}

bool closedKind(int k) {
  return k == 13 || k == 14;
}

// Several set-ups: a traverse by observations of the kind chosen.
Result<JobMapping> mapTraverse(const Reduction& red, const Positions& known, int kind) {
  const std::string kindName = "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ " + std::to_string(kind);
  ObsMapper om(red, known);
  if (auto st = om.uniqueNames(); !st) return st.error();
  const size_t n = red.setups.size();
  const Setup* su = red.setups.data();
  auto linked = [&](size_t a, size_t b) { return om.sightTo(a, b) || om.sightTo(b, a); };
  // The set-ups each one is linked with, either way: one pass over the sights.
  std::vector<std::vector<size_t>> links(n);
  for (size_t a = 0; a < n; ++a)
    for (size_t b : om.setupsSighted(a)) {
      links[a].push_back(b);
      links[b].push_back(a);
    }
  std::vector<int> degree(n, 0);
  for (size_t a = 0; a < n; ++a) {
    std::sort(links[a].begin(), links[a].end());
    links[a].erase(std::unique(links[a].begin(), links[a].end()), links[a].end());
    degree[a] = static_cast<int>(links[a].size());
  }

  // The traverse: set-ups in file order, each linked with the last one taken. One linked
  // with nothing else can only end it, so it is passed over while a later set-up carries the
  // traverse on from the same station.
  std::vector<size_t> chain{0};
  for (size_t i = 1; i < n; ++i) {
    const size_t end = chain.back();
    if (degree[end] == 1 && chain.size() > 1) break;
    if (!linked(i, end)) continue;
    if (degree[i] == 1) {
      bool goesOn = false;
      for (size_t j : links[end]) goesOn = goesOn || (j > i && degree[j] >= 2);
      if (goesOn) continue;
    }
    chain.push_back(i);
  }
  const size_t S = chain.size();
  const bool closed = closedKind(kind);
  if (S < (closed ? 3u : 2u))
    return Error{std::string("ΟΙ ΣΤΑΣΕΙΣ ΤΟΥ ΑΡΧΕΙΟΥ ΔΕΝ ΣΧΗΜΑΤΙΖΟΥΝ ΟΔΕΥΣΗ: ΚΑΘΕ ΣΤΑΣΗ ΠΡΕΠΕΙ ΝΑ "
                             "ΣΚΟΠΕΥΕΙ ΤΗΝ ΠΡΟΗΓΟΥΜΕΝΗ ΚΑΙ ΤΗΝ ΕΠΟΜΕΝΗ") +
                 kNothingChanged};
  if (closed && !linked(chain.back(), chain.front()))
    return Error{kindName + " ΕΙΝΑΙ ΚΛΕΙΣΤΗ ΟΔΕΥΣΗ, ΑΛΛΑ Η ΤΕΛΕΥΤΑΙΑ ΣΤΑΣΗ " +
                 su[chain.back()].point + " ΚΑΙ Η ΠΡΩΤΗ " + su[chain.front()].point +
                 " ΔΕΝ ΣΚΟΠΕΥΟΥΝ Η ΜΙΑ ΤΗΝ ΑΛΛΗ" + kNothingChanged};

  // Branch vertices: the other set-ups, each sighted with a distance from a vertex placed
  // before it, in the order the vertices are reached.
  std::vector<int> vertexOf(n, 0);
  for (size_t k = 0; k < S; ++k) vertexOf[chain[k]] = static_cast<int>(k) + 1;
  std::vector<size_t> vertexSetup(chain);
  std::vector<size_t> from(n, n);  // the vertex a branch vertex was shot from
  for (size_t q = 0; q < vertexSetup.size(); ++q) {
    const size_t v = vertexSetup[q];
    for (size_t r : om.setupsSighted(v)) {
      if (vertexOf[r]) continue;
      const Sight* t = om.sightTo(v, r);
      const Sight* back = om.sightTo(r, v);
      if (!t->hz || !(t->hd || (back && back->hd))) continue;
      from[r] = v;
      vertexSetup.push_back(r);
      vertexOf[r] = static_cast<int>(vertexSetup.size());
    }
  }
  for (size_t r = 0; r < n; ++r)
    if (!vertexOf[r])
      return Error{stationName(su[r]) +
                   " ΔΕΝ ΣΥΝΔΕΕΤΑΙ ΜΕ ΤΗΝ ΟΔΕΥΣΗ: ΟΥΤΕ ΣΥΝΕΧΙΖΕΙ ΑΠΟ ΤΗΝ ΠΡΟΗΓΟΥΜΕΝΗ ΣΤΑΣΗ ΟΥΤΕ "
                   "ΤΗ ΣΚΟΠΕΥΣΕ ΜΕ ΑΠΟΣΤΑΣΗ ΚΑΠΟΙΑ ΚΟΡΥΦΗ" +
                   kNothingChanged};
  const size_t B = vertexSetup.size() - S;
  if (S > static_cast<size_t>(jobs::kMaxTraverseRecords) ||
      B > static_cast<size_t>(jobs::kMaxBranchRecords) ||
      S + B > static_cast<size_t>(jobs::kMaxStation))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(S) + " ΣΤΑΣΕΙΣ ΟΔΕΥΣΗΣ ΚΑΙ " +
                 std::to_string(B) + " ΣΕ ΔΙΑΚΛΑΔΩΣΗ, ΠΕΡΙΣΣΟΤΕΡΕΣ ΑΠΟ ΟΣΕΣ ΧΩΡΑΕΙ ΜΙΑ ΕΡΓΑΣΙΑ" +
                 kNothingChanged};

  // Known points sighted from an end station to orient it: a backsight first, then any
  // point of the file that is no station; a backsight by azimuth alone where the station
  // itself is known.
  struct Orienting {
    const Sight* sight = nullptr;
    Position at;
  };
  auto setupPosition = [&](size_t a) -> std::optional<Position> {
    if (su[a].x && su[a].y) return Position{*su[a].x, *su[a].y, su[a].z};
    return om.position(su[a].point);
  };
  auto orienting = [&](size_t a) -> std::optional<Orienting> {
    std::optional<Orienting> best;
    for (const Sight& t : su[a].sights) {
      if (!t.hz || om.isSetup(t.point)) continue;
      auto p = om.position(t.point);
      if (!p && t.backsight && t.azimuth) {
        if (auto here = setupPosition(a)) {
          const double T = *t.azimuth * M_PI / 200;
          p = Position{here->x + 100 * std::sin(T), here->y + 100 * std::cos(T), std::nullopt};
        }
      }
      if (!p) continue;
      if (!best || (t.backsight && !best->sight->backsight)) best = Orienting{&t, *p};
      if (best->sight->backsight) break;
    }
    return best;
  };
  auto missing = [&](const std::string& what) {
    return Error{kindName + " ΧΡΕΙΑΖΕΤΑΙ " + what + ", ΠΟΥ ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΙΝΕΙ" + kNothingChanged};
  };
  auto coordsOf = [&](size_t a) -> Result<Position> {
    auto p = setupPosition(a);
    if (!p) return missing("ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΤΗΣ ΣΤΑΣΗΣ " + su[a].point);
    return *p;
  };
  const size_t first = chain.front(), last = chain.back();
  std::optional<Orienting> startOri, endOri;
  if (kind == 11 || kind == 14 || kind == 17) {
    startOri = orienting(first);
    if (!startOri)
      return missing("ΣΚΟΠΕΥΣΗ ΑΠΟ ΤΗΝ ΠΡΩΤΗ ΣΤΑΣΗ " + su[first].point +
                     " ΠΡΟΣ ΣΗΜΕΙΟ ΓΝΩΣΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ (ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ)");
  }
  if (kind == 11) {
    endOri = orienting(last);
    if (!endOri)
      return missing("ΣΚΟΠΕΥΣΗ ΑΠΟ ΤΗΝ ΤΕΛΕΥΤΑΙΑ ΣΤΑΣΗ " + su[last].point +
                     " ΠΡΟΣ ΣΗΜΕΙΟ ΓΝΩΣΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ (ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ)");
  }

  // Section 6: row k for station k, its leg to the next.
  JobMapping m;
  m.use = UseData::Obs;
  m.obsKind = ObsKind::Traverse;
  struct Row {
    std::optional<double> back, fore, dist;
    ObsMapper::Rise rise;
  };
  std::vector<Row> rows(S);
  bool heights = true;
  for (size_t k = 0; k < S; ++k) {
    const size_t a = chain[k];
    const bool hasPrev = k > 0 || closed, hasNext = k + 1 < S || closed;
    const size_t prev = chain[(k + S - 1) % S], next = chain[(k + 1) % S];
    if (hasPrev) {
      auto h = om.reading(a, prev);
      if (!h) return h.error();
      rows[k].back = *h;
    } else if (startOri) {
      rows[k].back = startOri->sight->hz;
    }
    if (hasNext) {
      auto h = om.reading(a, next);
      if (!h) return h.error();
      rows[k].fore = *h;
      auto d = om.legDistance(a, next);
      if (!d) return d.error();
      rows[k].dist = *d;
      rows[k].rise = om.legRise(a, next);
      heights = heights && rows[k].rise.ground.has_value();
    } else if (endOri) {
      rows[k].fore = endOri->sight->hz;
    }
  }
  // Section 7, and the block orientation of every vertex: its previous station (the first
  // its next one, or the last in a closed traverse); a branch vertex the vertex it was shot
  // from, or else any vertex it sighted.
  std::vector<size_t> orientOn(vertexSetup.size());
  for (size_t k = 0; k < S; ++k)
    orientOn[k] = k > 0 ? chain[k - 1] : closed ? chain[S - 1] : chain[1];
  std::vector<ObsMapper::Rise> branchRise;
  for (size_t v = S; v < vertexSetup.size(); ++v) {
    const size_t r = vertexSetup[v];
    orientOn[v] = from[r];
    if (!om.sightTo(r, from[r]) || !om.sightTo(r, from[r])->hz)
      for (size_t w : om.setupsSighted(r))
        if (om.sightTo(r, w)->hz) {
          orientOn[v] = w;
          break;
        }
    branchRise.push_back(om.legRise(from[r], r));
    heights = heights && branchRise.back().ground.has_value();
  }

  std::vector<StationShots> stations;
  for (size_t v = 0; v < vertexSetup.size(); ++v) {
    const size_t a = vertexSetup[v];
    auto h = om.reading(a, orientOn[v]);
    if (!h) return h.error();
    std::vector<const Sight*> orient;
    if (a == first && startOri) orient.push_back(startOri->sight);
    if (a == last && endOri) orient.push_back(endOri->sight);
    auto shots = om.shots(
        a, orient, [&](const std::string& name) { return om.isSetup(name); }, m.warnings);
    if (!shots) return shots.error();
    stations.push_back({a, vertexOf[orientOn[v]], *h, std::move(*shots)});
  }
  heights = heights && shotsHaveHeights(stations);
  m.heights = heights;

  for (size_t k = 0; k < S; ++k) {
    const Row& w = rows[k];
    const double ih = su[chain[k]].ih.value_or(0);
    const bool leg = w.dist.has_value();
    m.traverse.push_back({numberOrEmpty(heights, ih),
                          numberOrEmpty(w.back.has_value(), w.back.value_or(0)),
                          numberOrEmpty(w.fore.has_value(), w.fore.value_or(0)),
                          numberOrEmpty(leg, w.dist.value_or(0)),
                          numberOrEmpty(heights && leg, w.rise.ground.value_or(0) - ih + w.rise.th),
                          numberOrEmpty(heights && leg, w.rise.th)});
  }
  for (size_t v = S; v < vertexSetup.size(); ++v) {
    const size_t r = vertexSetup[v], st = from[r];
    size_t ori = orientOn[static_cast<size_t>(vertexOf[st]) - 1];
    auto aOri = om.reading(st, ori);
    if (!aOri) return aOri.error();
    auto aNew = om.reading(st, r);
    if (!aNew) return aNew.error();
    auto d = om.legDistance(st, r);
    if (!d) return d.error();
    const auto& rise = branchRise[v - S];
    const double ih = su[st].ih.value_or(0);
    m.branch.push_back({jobs::Field::number(vertexOf[st]), numberOrEmpty(heights, ih),
                        jobs::Field::number(vertexOf[ori]), jobs::Field::number(*aOri),
                        jobs::Field::number(*aNew), jobs::Field::number(*d),
                        numberOrEmpty(heights, rise.ground.value_or(0) - ih + rise.th),
                        numberOrEmpty(heights, rise.th)});
  }

  // The general data: what each kind holds fixed, from the file.
  auto& g = m.general;
  for (int i : {0, 7, kind}) g.options[static_cast<size_t>(i)] = true;
  g.options[heights ? 5 : 4] = true;
  g.texts[1] = std::to_string(S);
  if (B) g.texts[2] = std::to_string(B);
  auto angle = [](double to, double from) {
    double b = to - from;
    return b < 0 ? b + 400 : b;
  };
  bool zKnown = heights;
  std::vector<std::pair<int, double>> z;  // height fields, used only when all are known
  auto put = [&](int f, double v) { g.texts[static_cast<size_t>(f)] = fieldText(v); };
  auto putPoint = [&](int fx, const Position& p, int fz) {
    put(fx, p.x);
    put(fx + 1, p.y);
    if (fz < 0) return;
    if (p.z)
      z.emplace_back(fz, *p.z);
    else
      zKnown = false;
  };
  if (kind == 13) put(13, angle(*rows[0].fore, *rows[0].back));
  if (kind == 10 || kind == 11 || kind == 14 || kind == 17) {
    auto k1 = coordsOf(first);
    if (!k1) return k1.error();
    putPoint(5, *k1, 7);
  }
  if (kind == 10 || kind == 11) {
    auto kn = coordsOf(last);
    if (!kn) return kn.error();
    putPoint(8, *kn, 10);
  }
  if (startOri) {
    putPoint(3, startOri->at, -1);
    put(13, angle(*rows[0].fore, *startOri->sight->hz));
  }
  if (kind == 11) {
    putPoint(11, endOri->at, -1);
    put(14, angle(*endOri->sight->hz, *rows[S - 1].back));
  }
  if (kind == 14) put(14, angle(*startOri->sight->hz, *rows[0].back));  // at 1, from S to Κα
  if (kind == 12) {
    std::vector<size_t> tied;
    for (size_t k = 0; k < S; ++k)
      if (setupPosition(chain[k])) tied.push_back(k);
    if (tied.size() < 2) return missing("ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΕ ΔΥΟ ΣΤΑΣΕΙΣ ΤΗΣ ΟΔΕΥΣΗΣ");
    const size_t i = tied.front(), j = tied.back();
    put(15, static_cast<double>(i + 1));
    put(16, static_cast<double>(j + 1));
    putPoint(17, *setupPosition(chain[i]), 19);
    putPoint(20, *setupPosition(chain[j]), 22);
  }
  const bool tiedKind = kind != 9 && kind != 13;
  g.options[tiedKind && heights && zKnown && !z.empty() ? 16 : 15] = true;
  if (g.options[16])
    for (auto [f, v] : z) put(f, v);
  m.visible = jobs::layoutFor(g);

  for (size_t v = 0; v < vertexSetup.size(); ++v)
    m.names.push_back({static_cast<int>(v) + 1, su[vertexSetup[v]].point, su[vertexSetup[v]].code});
  if (auto st = finishBlocks(om, stations, static_cast<int>(vertexSetup.size()), heights, m); !st)
    return st.error();
  return m;
}

Result<JobMapping> mapObservations(const std::vector<Record>& records, const MapChoices& c) {
  if (c.traverse != 0 && !(c.traverse >= 9 && c.traverse <= 14) && c.traverse != 17)
    return Error{"ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ " + std::to_string(c.traverse) +
                 " ΔΕΝ ΥΠΑΡΧΕΙ: ΔΩΣΤΕ 9 ΕΩΣ 14 Η 17" + kNothingChanged};
  if (!(c.faceTolerance >= 0))
    return Error{std::string("Η ΑΝΟΧΗ ΤΩΝ ΔΥΟ ΘΕΣΕΩΝ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΜΗ ΑΡΝΗΤΙΚΟΣ ΑΡΙΘΜΟΣ") +
                 kNothingChanged};
  Reduction red = reduceObservations(records, c.faceTolerance);
  const Positions known = knownPositions(records);
  const FreeStationNotes placed = placeFreeStations(red, known);
  red.warnings.insert(red.warnings.end(), placed.placed.begin(), placed.placed.end());
  red.warnings.insert(red.warnings.end(), placed.refused.begin(), placed.refused.end());
  auto withWarnings = [&](Result<JobMapping> m) -> Result<JobMapping> {
    if (!m) {
      // A set-up left without coordinates is often why the file is refused: say so with it.
      if (placed.refused.empty()) return m;
      std::string why;
      for (const Warning& w : placed.refused) why += warningText(w) + "\n";
      return Error{why + m.message()};
    }
    m->warnings.insert(m->warnings.begin(), red.warnings.begin(), red.warnings.end());
    return m;
  };
  if (red.setups.size() <= 1) {
    if (c.traverse)
      red.warnings.push_back({0, "ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ ΜΙΑ ΜΟΝΟ ΣΤΑΣΗ ΟΡΓΑΝΟΥ: ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ " +
                                     std::to_string(c.traverse) + " ΔΕΝ ΧΡΗΣΙΜΟΠΟΙΗΘΗΚΕ"});
    // A known set-up that sights a known point is oriented: two vertices.
    if (!red.setups.empty() && red.setups[0].x && red.setups[0].y)
      for (const Sight& t : red.setups[0].sights)
        if (t.hz && !t.point.empty() && t.point != red.setups[0].point && known.count(t.point))
          return withWarnings(mapVertices(red, known));
    return withWarnings(mapStation(red));
  }
  if (c.traverse) return withWarnings(mapTraverse(red, known, c.traverse));
  for (const Setup& s : red.setups)
    if (!s.x || !s.y)
      return withWarnings(
          Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(red.setups.size()) + " ΣΤΑΣΕΙΣ ΟΡΓΑΝΟΥ ΚΑΙ " +
                stationName(s) +
                " ΔΕΝ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ: ΓΙΑ ΟΔΕΥΣΗ ΑΠΟ ΤΙΣ ΜΕΤΡΗΣΕΙΣ ΔΩΣΤΕ ΤΟ ΕΙΔΟΣ ΤΗΣ "
                "(--traverse 9 ΕΩΣ 14 Η 17)" +
                kNothingChanged});
  return withWarnings(mapVertices(red, known));
}

// Sections 2 to 8 in one rewrite: whatever the job held before is replaced whole.
Status storeObservations(const jobs::JobRef& job, const JobMapping& m) {
  auto flat = [](const auto& recs) {
    std::vector<jobs::Field> out;
    for (const auto& r : recs) out.insert(out.end(), r.begin(), r.end());
    return out;
  };
  std::vector<jobs::Field> blocks;
  for (size_t s = 0; s < m.blocks.size(); ++s) {
    blocks.push_back(jobs::Field::text("ΣΤΑΣΗΣ"));
    blocks.push_back(jobs::Field::number(static_cast<double>(s + 1)));
    const auto& b = m.blocks[s];
    blocks.insert(blocks.end(), b.header.begin(), b.header.end());
    for (const auto& p : b.points) blocks.insert(blocks.end(), p.begin(), p.end());
  }
  return jobs::rewriteSections(job, jobs::Section::General,
                               {jobs::generalFields(m.general),
                                jobs::visibleFields(m.visible),
                                {},
                                flat(m.vertices),
                                flat(m.traverse),
                                flat(m.branch),
                                blocks});
}

}  // namespace

Result<JobMapping> mapToJob(const std::vector<Record>& records, const MapChoices& choices) {
  if (choices.use == UseData::Obs) return mapObservations(records, choices);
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
                    ? storeObservations(job, m)
                    : jobs::storeKeyboardJob(job, jobs::generalFields(m.general), m.points);
      !st)
    return st.error();
  if (auto st = text::writeFileAtomic(ptsPath(job), ptsBytes(m)); !st)
    return Error{"ΤΑ ΣΗΜΕΙΑ ΑΠΟΘΗΚΕΥΤΗΚΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ, ΑΛΛΑ Ο ΚΑΤΑΛΟΓΟΣ ΣΗΜΕΙΩΝ " + ptsPath(job) +
                 " ΔΕΝ ΓΡΑΦΤΗΚΕ: " + st.message()};
  return {};
}

}  // namespace zenko::instruments
