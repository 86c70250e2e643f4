/*
 * Turns the vertices, segments and texts read from a DXF file into a job's points, lines and point
 * names, then stores them. mapDxf keeps only the chosen layers. It merges vertices that lie within
 * kCoincident of each other into one point, drops repeated or collapsed segments, and gives each
 * point the name of the nearest suitable text. storeDxfJob writes the job first, then the .PTS
 * name list, then the imported lines. importDxf runs the name check, reading, mapping and storing
 * in that order, and stops at the first error.
 */
#include "dxf/import_dxf.h"

#include <cmath>
#include <set>
#include <unordered_map>

#include "jobs/coordinate_limit.h"
#include "jobs/import_txt.h"
#include "jobs/keyboard_job.h"
#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::dxf {
namespace {

constexpr const char* kNothingChanged = ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";

// Only ASCII letters are folded, so Greek layer names must match exactly, letter case included.
std::string upperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Cells of a square grid, for finding what lies near a position without looking at everything.
class Grid {
 public:
  explicit Grid(double cell) : cell_(cell) {}
  void add(double x, double y, int id) { cells_[key(cellOf(x), cellOf(y))].push_back(id); }
  // Every id within one cell of (x, y): the caller measures the distance.
  template <class F>
  void near(double x, double y, F&& f) const {
    // Only the 3x3 block of cells around (x, y) is scanned, so a search finds everything only when
    // its radius is no larger than the cell. Both callers build the grid with the same value they
    // search with.
    long long cx = cellOf(x), cy = cellOf(y);
    for (long long i = cx - 1; i <= cx + 1; ++i)
      for (long long j = cy - 1; j <= cy + 1; ++j) {
        auto it = cells_.find(key(i, j));
        if (it == cells_.end()) continue;
        for (int id : it->second) f(id);
      }
  }

 private:
  long long cellOf(double v) const { return static_cast<long long>(std::floor(v / cell_)); }
  // Two different cells can share a key. That only adds candidates, because the caller measures
  // every distance itself.
  static unsigned long long key(long long i, long long j) {
    return static_cast<unsigned long long>(i) * 0x9E3779B97F4A7C15ULL ^
           static_cast<unsigned long long>(j);
  }
  double cell_;
  std::unordered_map<unsigned long long, std::vector<int>> cells_;
};

// A text the point list can hold as a name: the code page has it, and no comma or quote.
bool nameFits(const std::string& t) {
  // The .PTS line is "number,name,\r\n", so a comma, quote or line break in a name would break the
  // line's fields.
  if (t.empty() || t.find_first_of(",\"\r\n") != std::string::npos) return false;
  return text::encodeCp1253(t).has_value();
}

}  // namespace

// Pieces are trimmed of blanks and empty ones are dropped. For example, " A, B,,C," gives
// {"A","B","C"}, and "" gives an empty list. The loop's <= also reads the piece after the last
// comma.
std::vector<std::string> splitLayers(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string l = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t b = l.find_first_not_of(' '), e = l.find_last_not_of(' ');
    if (b != std::string::npos) out.push_back(l.substr(b, e - b + 1));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

Result<DxfJob> mapDxf(const DxfContent& content, const DxfImportChoices& choices) {
  // With no layers asked for, every layer counts as chosen. A wanted name may match several
  // layers, and one that matches none stops the whole import.
  std::vector<bool> chosen(content.layers.size(), choices.layers.empty());
  for (const auto& want : choices.layers) {
    bool found = false;
    for (size_t k = 0; k < content.layers.size(); ++k)
      if (content.layers[k].name == want ||
          upperAscii(content.layers[k].name) == upperAscii(want)) {
        chosen[k] = true;
        found = true;
      }
    if (!found)
      return Error{"ΤΟ ΣΤΡΩΜΑ (LAYER) \"" + want + "\" ΔΕΝ ΥΠΑΡΧΕΙ ΣΤΟ ΑΡΧΕΙΟ" + kNothingChanged};
  }
  auto isChosen = [&](int layer) { return chosen[static_cast<size_t>(layer)]; };

  DxfJob m;
  // A 0 marks a vertex on a layer that was not chosen.
  std::vector<int> number(content.vertices.size(), 0);  // vertex -> point number
  Grid same(kCoincident);
  for (size_t v = 0; v < content.vertices.size(); ++v) {
    const DxfVertex& p = content.vertices[v];
    if (!isChosen(p.layer)) continue;
    if (!jobs::coordinateInRange(p.x) || !jobs::coordinateInRange(p.y) ||
        !jobs::coordinateInRange(p.z))
      return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ " +
                   std::to_string(static_cast<long long>(jobs::kMaxCoordinate)) +
                   " Μ ΚΑΤΑ ΑΠΟΛΥΤΗ ΤΙΜΗ, ΠΟΥ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ" + kNothingChanged};
    // Ids in `same` are point numbers from 1, which is why the lookup subtracts 1. A vertex joins
    // the nearest existing point within kCoincident, since best only shrinks.
    int found = 0;
    double best = kCoincident;
    same.near(p.x, p.y, [&](int id) {
      const DxfPoint& q = m.points[static_cast<size_t>(id - 1)];
      double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d <= best) {
        best = d;
        found = id;
      }
    });
    if (!found) {
      // The first vertex of a cluster fixes the point's position and height, and later vertices in
      // the cluster are not averaged in. heights turns true once any kept point has a non-zero z.
      m.points.push_back({p.x, p.y, p.z, {}});
      found = static_cast<int>(m.points.size());
      same.add(p.x, p.y, found);
      m.heights = m.heights || p.z != 0;
    }
    number[v] = found;
  }
  if (m.points.empty())
    return Error{std::string("ΔΕΝ ΒΡΕΘΗΚΕ ΚΑΝΕΝΑ ΣΗΜΕΙΟ ΣΤΟ ΑΡΧΕΙΟ") +
                 (choices.layers.empty() ? "" : " (ΣΤΑ ΣΤΡΩΜΑΤΑ ΠΟΥ ΕΠΙΛΕΧΘΗΚΑΝ)") +
                 kNothingChanged};
  // The limit is checked after merging, so coincident vertices do not count twice.
  if (m.points.size() > static_cast<size_t>(jobs::kMaxWorkPoints))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(m.points.size()) +
                 " ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(jobs::kMaxWorkPoints) +
                 kNothingChanged};

  if (choices.lines) {
    std::set<std::pair<int, int>> seen;
    for (const DxfSegment& s : content.segments) {
      // A segment is dropped when an end lies off the chosen layers or both ends merged into one
      // point. The sorted pair makes A-B and B-A one line, kept in the direction first met.
      int a = number[s.a], b = number[s.b];
      if (a == 0 || b == 0 || a == b) continue;
      if (seen.insert({std::min(a, b), std::max(a, b)}).second) m.lines.push_back({a, b});
    }
  }

  if (choices.nameDistance > 0) {
    // Here ids are 0-based indexes into m.points.
    Grid byPoint(choices.nameDistance);
    for (size_t k = 0; k < m.points.size(); ++k)
      byPoint.add(m.points[k].x, m.points[k].y, static_cast<int>(k));
    // Each text goes to its nearest point within nameDistance, and a point then keeps the closest
    // of the texts that chose it. For example, texts at 0.3 and then 0.2 from one point leave the
    // second as its name.
    std::vector<double> bestDistance(m.points.size(), choices.nameDistance);
    std::vector<bool> named(m.points.size(), false);
    for (const DxfText& t : content.texts) {
      if (!isChosen(t.layer) || !nameFits(t.text)) continue;
      int nearest = -1;
      double best = choices.nameDistance;
      byPoint.near(t.x, t.y, [&](int id) {
        const DxfPoint& q = m.points[static_cast<size_t>(id)];
        double d = std::hypot(q.x - t.x, q.y - t.y);
        if (d <= best) {
          best = d;
          nearest = id;
        }
      });
      if (nearest < 0) continue;
      auto k = static_cast<size_t>(nearest);
      // The nearest text names the point; of two at one distance the first in the file.
      if (!named[k] || best < bestDistance[k]) {
        m.points[k].name = t.text;
        bestDistance[k] = best;
        named[k] = true;
      }
    }
  }
  return m;
}

Status storeDxfJob(const jobs::JobRef& job, const DxfJob& m) {
  jobs::GeneralData g;
  g.options[1] = true;
  // When there are no heights, each z field is stored as the text "OXI" in place of a coordinate.
  g.options[m.heights ? 5 : 4] = true;
  g.texts[0] = std::to_string(m.points.size());
  std::vector<jobs::CoordRecord> coords;
  coords.reserve(m.points.size());
  for (const auto& p : m.points)
    coords.push_back({jobs::coordText(p.x), jobs::coordText(p.y),
                      m.heights ? jobs::coordText(p.z) : jobs::Field::text("OXI")});
  if (auto st = jobs::storeKeyboardJob(job, jobs::generalFields(g), coords); !st) return st;

  std::string pts;
  for (size_t k = 0; k < m.points.size(); ++k) {
    // Points are numbered from 1 in m.points order, with an empty third field after the name.
    pts += std::to_string(k + 1) + ",";
    text::appendCp1253(pts, m.points[k].name);  // mapDxf took only names the code page holds
    pts += ",\r\n";
  }
  std::vector<jobs::ImportedLine> lines;
  lines.reserve(m.lines.size());
  for (auto [a, b] : m.lines) {
    const auto& s = m.points[static_cast<size_t>(a - 1)];
    const auto& e = m.points[static_cast<size_t>(b - 1)];
    lines.push_back({a, b, s.x, s.y, e.x, e.y});
  }
  // By this point the job is already stored, so a later failure leaves it in place and its message
  // says so.
  const std::string done = "ΤΑ ΣΗΜΕΙΑ ΑΠΟΘΗΚΕΥΤΗΚΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ, ΑΛΛΑ ";
  if (auto st = text::writeFileAtomic(job.path() + ".PTS", pts); !st)
    return Error{done + "Ο ΚΑΤΑΛΟΓΟΣ ΣΗΜΕΙΩΝ " + job.path() + ".PTS ΔΕΝ ΓΡΑΦΤΗΚΕ: " + st.message()};
  if (auto st = jobs::writeImportedLines(job, lines); !st)
    return Error{done + "Ο ΚΑΤΑΛΟΓΟΣ ΓΡΑΜΜΩΝ " + jobs::importedLinesPath(job) +
                 " ΔΕΝ ΓΡΑΦΤΗΚΕ: " + st.message()};
  return {};
}

Result<DxfContent> readDxfFile(const std::string& root, const std::string& file) {
  const std::string path = findDxfFile(root, file);
  // A missing file and an unreadable one give the same message. tooLarge is tested first, so an
  // oversized file reports its size instead.
  if (path.empty()) return Error{jobs::kMsgTxtNotFound};
  bool tooLarge = false;
  auto bytes = text::readFileBytes(path, kMaxDxfBytes, tooLarge);
  if (tooLarge) return Error{"ΤΟ ΑΡΧΕΙΟ DXF ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ" + std::string(kNothingChanged)};
  if (!bytes) return Error{jobs::kMsgTxtNotFound};
  return readDxf(*bytes);
}

Result<DxfJob> importDxf(const jobs::JobRef& job, const std::string& file,
                         const DxfImportChoices& choices) {
  // The name is checked before any file is read or written.
  if (auto st = jobs::checkJobName(job.name); !st) return st.error();
  auto content = readDxfFile(job.root, file);
  if (!content) return content.error();
  auto m = mapDxf(*content, choices);
  if (!m) return m.error();
  if (auto st = storeDxfJob(job, *m); !st) return st.error();
  return m;
}

std::string dxfImportMessage(const DxfJob& m) {
  jobs::ImportResult r;
  r.count = static_cast<int>(m.points.size());
  std::string s = jobs::importMessage(r);
  if (!m.lines.empty())
    s += ".  " + std::to_string(m.lines.size()) +
         " ΓΡΑΜΜΕΣ ΜΕΤΑΞΥ ΤΩΝ ΣΗΜΕΙΩΝ ΘΑ ΜΠΟΥΝ ΣΤΟ ΣΧΕΔΙΟ ΜΕ ΤΗΝ ΕΠΙΛΥΣΗ";
  return s;
}

}  // namespace zenko::dxf
