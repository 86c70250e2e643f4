#include "jobs/import_txt.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "jobs/coordinate_limit.h"
#include "jobs/keyboard_job.h"
#include "jobs/sections.h"
#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::jobs {
namespace {

// Far above a list of the most points a job holds; keeps a stray file from being read whole.
constexpr size_t kMaxFileBytes = 32u << 20;

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A field as the instrument wrote it: blanks around it and the double quotes around it dropped.
std::string_view cleanField(std::string_view f) {
  f = trim(f);
  if (!f.empty() && f.front() == '"') f.remove_prefix(1);
  if (!f.empty() && f.back() == '"') f.remove_suffix(1);
  return trim(f);
}

// The whole field is one number (sign, digits, one point, exponent): a header word or a code
// in a coordinate column is not a coordinate of 0.
std::optional<double> wholeNumber(std::string_view s) {
  size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++exp;
    if (exp == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // Beyond what a double holds is a number still, one the range check refuses.
  auto v = text::readNumber(s);
  return v ? *v : std::numeric_limits<double>::infinity();
}

// Fields are split at commas outside double quotes: a quoted name may hold a comma.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ',' && !quoted) {
      out.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(line.substr(start));
  return out;
}

// Instruments and editors of today write UTF-8; older ones the Greek code page.
Result<std::string> decodeText(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  bool ascii = true, utf8 = true;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) ascii = false;
    if (!text::nextCodePoint(bytes, i)) {
      utf8 = false;
      break;
    }
  }
  if (ascii || utf8) return bytes;
  auto decoded = text::decodeCp1253(bytes);
  if (!decoded)
    return Error{"ΤΟ ΑΡΧΕΙΟ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΔΙΑΒΑΖΟΝΤΑΙ (ΟΥΤΕ UTF-8 ΟΥΤΕ "
                 "WINDOWS-1253). ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  return *decoded;
}

// A line whose first or second character is the Latin capital S.
bool isStation(std::string_view line) {
  size_t i = 0;
  for (int k = 0; k < 2 && i < line.size(); ++k) {
    auto c = text::nextCodePoint(line, i);
    if (!c) return false;
    if (*c == U'S') return true;
  }
  return false;
}

// A header word as the column's meaning. "h" and "H" differ only in case, as in the field's
// notation (ellipsoidal h, orthometric H); other words are taken in any case, without blanks,
// underscores, hyphens and periods.
enum class Column { Other, Latitude, Longitude, Ellipsoidal, Orthometric };

Column columnOf(std::string_view word) {
  if (word == "h") return Column::Ellipsoidal;
  if (word == "H") return Column::Orthometric;
  if (word == "φ" || word == "Φ") return Column::Latitude;
  if (word == "λ" || word == "Λ") return Column::Longitude;
  std::string w;
  for (char c : word) {
    if (c == ' ' || c == '_' || c == '-' || c == '.') continue;
    w += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const char* k : {"lat", "latitude", "phi"})
    if (w == k) return Column::Latitude;
  for (const char* k : {"lon", "long", "lng", "longitude", "lambda"})
    if (w == k) return Column::Longitude;
  for (const char* k : {"ellh", "hell", "ellipsoidal", "ellipsoidalheight", "ellipsoidh"})
    if (w == k) return Column::Ellipsoidal;
  for (const char* k : {"ortho", "orthometric", "orthometricheight", "orthoh", "alt", "altitude"})
    if (w == k) return Column::Orthometric;
  return Column::Other;
}

// Where a header line puts latitude, longitude and height (-1: not named).
struct Header {
  bool present = false;
  int lat = -1, lon = -1, height = -1;
  HeightKind kind = HeightKind::Unnamed;
};

Result<Header> readHeader(const std::vector<std::string_view>& lines) {
  Header h;
  if (lines.empty()) return h;
  auto f = splitFields(lines[0]);
  for (size_t i = 0; i < f.size(); ++i) {
    const int col = static_cast<int>(i);
    switch (columnOf(cleanField(f[i]))) {
      case Column::Latitude: h.lat = col; break;
      case Column::Longitude: h.lon = col; break;
      case Column::Ellipsoidal:
      case Column::Orthometric:
        if (h.height >= 0)
          return Error{"Η ΕΠΙΚΕΦΑΛΙΔΑ ΤΟΥ ΑΡΧΕΙΟΥ ΟΝΟΜΑΖΕΙ ΔΥΟ ΣΤΗΛΕΣ ΥΨΟΜΕΤΡΟΥ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ "
                       "ΑΛΛΑΓΗ"};
        h.height = col;
        h.kind = columnOf(cleanField(f[i])) == Column::Ellipsoidal ? HeightKind::Ellipsoidal
                                                                   : HeightKind::Orthometric;
        break;
      case Column::Other: break;
    }
  }
  if (h.lat < 0 && h.lon < 0) return Header{};  // not a header of ours: read as before
  if (h.lat < 0 || h.lon < 0)
    return Error{"Η ΕΠΙΚΕΦΑΛΙΔΑ ΤΟΥ ΑΡΧΕΙΟΥ ΟΝΟΜΑΖΕΙ " +
                 std::string(h.lat < 0 ? "ΓΕΩΓΡΑΦΙΚΟ ΜΗΚΟΣ ΧΩΡΙΣ ΠΛΑΤΟΣ" : "ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΧΩΡΙΣ ΜΗΚΟΣ") +
                 ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  h.present = true;
  return h;
}

struct Pass {
  const std::vector<std::string_view>& lines;
  bool heights;
  std::vector<CoordRecord>& points;
  ImportResult& result;
  std::optional<int> outOfRange = std::nullopt;  // first line whose coordinates are too far out
  const CoordTransform* transform = nullptr;
  std::optional<std::string> failure = std::nullopt;  // a line the transformation refused
  // The columns of the two coordinates and the height (-1: none); a header line is skipped.
  int cx = 1, cy = 2, cz = 3;
  bool header = false;

  // Reads the lines of one kind up to the first empty line or a line with too few fields.
  void run(bool stations) {
    const int last = std::max({cx, cy, heights ? cz : 0});
    const size_t need = static_cast<size_t>(last) + 1;
    for (size_t n = header ? 1 : 0; n < lines.size(); ++n) {
      std::string_view line = lines[n];
      if (trim(line).empty()) return;
      if (trim(line) == "EOF" || isStation(line) != stations) continue;
      auto f = splitFields(line);
      if (f.size() < need) {
        result.stopped.push_back(static_cast<int>(n + 1));
        return;
      }
      auto x = wholeNumber(cleanField(f[static_cast<size_t>(cx)]));
      auto y = wholeNumber(cleanField(f[static_cast<size_t>(cy)]));
      std::optional<double> z;
      std::string_view zText = heights && cz >= 0 ? cleanField(f[static_cast<size_t>(cz)]) : "OXI";
      bool noHeight = zText.empty() || zText == "OXI";
      if (!noHeight) z = wholeNumber(zText);
      if (!x || !y || (!noHeight && !z)) {
        result.skipped.push_back(static_cast<int>(n + 1));
        continue;
      }
      if (transform && *transform) {
        auto t = (*transform)(*x, *y, z.value_or(0.0));
        if (!t) {
          if (!failure) failure = "Η ΓΡΑΜΜΗ " + std::to_string(n + 1) + " ΤΟΥ ΑΡΧΕΙΟΥ: " + t.message();
          return;
        }
        x = (*t)[0];
        y = (*t)[1];
        if (z) z = (*t)[2];
      }
      if (!coordinateInRange(*x) || !coordinateInRange(*y) || (z && !coordinateInRange(*z))) {
        int line = static_cast<int>(n + 1);
        if (!outOfRange || line < *outOfRange) outOfRange = line;
        continue;
      }
      points.push_back(
          {coordText(*x), coordText(*y), noHeight ? Field::text("OXI") : coordText(*z)});
    }
  }
};

std::string lineList(const std::vector<int>& lines) {
  constexpr size_t kShown = 10;
  std::string s;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i)
    s += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > kShown) s += ", ...";
  return s;
}

}  // namespace

Result<std::string> importFilePath(const std::string& root, const std::string& typed) {
  if (typed.empty()) return Error{"ΔΕΝ ΔΟΘΗΚΕ ΟΝΟΜΑ ΑΡΧΕΙΟΥ"};
  bool plain = typed.find_first_of("/\\") == std::string::npos &&
               typed.find("..") == std::string::npos;
  for (char c : typed)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) plain = false;
  if (!plain)
    return Error{"ΤΟ ΟΝΟΜΑ ΑΡΧΕΙΟΥ \"" + typed +
                 "\" ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ: ΔΩΣΤΕ ΜΟΝΟ ΤΟ ΟΝΟΜΑ ΕΝΟΣ ΑΡΧΕΙΟΥ ΤΟΥ ΚΑΤΑΛΟΓΟΥ ZENKO" +
                 kSep + "QKTXT, ΧΩΡΙΣ / \\ Η .."};
  std::string name = typed;
  if (!endsWith(name, ".TXT") && !endsWith(name, ".txt")) name += ".TXT";
  std::string path = txtFolder(root) + name;
  if (text::fileExists(path)) return path;
  // Instruments write "points.txt" as often as "POINTS.TXT".
  std::string other = name.substr(0, name.size() - 4) + (endsWith(name, ".TXT") ? ".txt" : ".TXT");
  if (text::fileExists(txtFolder(root) + other)) return txtFolder(root) + other;
  return path;
}

Result<ImportResult> importTxt(const JobRef& job, const std::string& typed,
                               const TransformFor& transformFor) {
  auto general = READGENERAL(job);
  if (!general) return general.error();
  auto path = importFilePath(job.root, typed);
  if (!path) return path.error();
  if (!text::fileExists(*path)) return Error{kMsgTxtNotFound};
  // Too large is seen from the size, before anything is read.
  bool tooLarge = false;
  auto bytes = text::readFileBytes(*path, kMaxFileBytes, tooLarge);
  if (tooLarge)
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ ΓΙΑ ΑΡΧΕΙΟ ΣΥΝΤΕΤΑΓΜΕΝΩΝ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  if (!bytes) return Error{kMsgTxtNotFound};
  auto content = decodeText(std::move(*bytes));
  if (!content) return content.error();
  const auto lines = text::splitLines(*content);

  auto header = readHeader(lines);
  if (!header) return header.error();
  // Degrees stored as metres would put every point near the grid's origin without a word.
  if (header->present && !transformFor)
    return Error{kMsgDegreesNeedSystem};
  CoordTransform transform;
  if (transformFor) {
    auto made = transformFor(ListColumns{header->present, header->kind});
    if (!made) return made.error();
    transform = std::move(*made);
  }

  GeneralData g = *general;
  ImportResult r;
  std::vector<CoordRecord> points;
  Pass pass{lines, g.options[5], points, r};
  pass.transform = &transform;
  if (header->present) {
    // Latitude, longitude as PROJ orders a geographic system's axes.
    pass.header = true;
    pass.cx = header->lat;
    pass.cy = header->lon;
    pass.cz = header->height;
  }
  pass.run(true);
  if (!pass.failure) pass.run(false);
  if (pass.failure) return Error{*pass.failure + ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  r.count = static_cast<int>(points.size());
  if (pass.outOfRange)
    return Error{"Η ΓΡΑΜΜΗ " + std::to_string(*pass.outOfRange) +
                 " ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ " +
                 std::to_string(static_cast<long long>(kMaxCoordinate)) +
                 " Μ ΚΑΤΑ ΑΠΟΛΥΤΗ ΤΙΜΗ, ΠΟΥ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ "
                 "ΑΛΛΑΓΗ"};
  if (points.size() > static_cast<size_t>(kMaxWorkPoints))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ " + std::to_string(points.size()) +
                 " ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(kMaxWorkPoints) +
                 ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  // A file of no points would only wipe the points the job has.
  if (points.empty()) {
    std::string why = "ΔΕΝ ΒΡΕΘΗΚΕ ΚΑΝΕΝΑ ΣΗΜΕΙΟ ΣΤΟ ΑΡΧΕΙΟ";
    if (!r.skipped.empty()) why += " (ΓΡΑΜΜΕΣ ΧΩΡΙΣ ΑΡΙΘΜΟΥΣ: " + lineList(r.skipped) + ")";
    if (!r.stopped.empty()) why += " (ΓΡΑΜΜΗ ΜΕ ΛΙΓΟΤΕΡΑ ΣΤΟΙΧΕΙΑ: " + lineList(r.stopped) + ")";
    return Error{why + ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  }

  for (int i = 6; i < kOptionCount; ++i) g.options[i] = false;
  // Options 0 to 3 are one group: with 1 set the others are clear, whatever the job said before
  // (a job never through the general data screen still has option 0 of a new job).
  for (int i = 0; i <= 3; ++i) g.options[i] = i == 1;
  for (auto& t : g.texts) t.clear();
  g.texts[0] = std::to_string(r.count);
  auto st = storeKeyboardJob(job, generalFields(g), points);
  if (!st) return st.error();
  return r;
}

std::string importMessage(const ImportResult& r) {
  // The last letter of ΣΗΜΕΙA is a Latin A.
  std::string m = text::formatSigned(r.count) +
                  " ΣΗΜΕΙA ΒΡΕΘΗΚΑΝ ΣΤΟ ΑΡΧΕΙΟ ΤΑ ΟΠΟΙΑ ΣΤΟ ΕΞΗΣ ΑΝΤΙΜΕΤΩΠΙΖΟΝΤΑΙ ΩΣ ΣΗΜΕΙΑ ΠΟΥ "
                  "ΔΟΘΗΚΑΝ ΑΠΟ ΤΟ ΠΛΗΚΤΡΟΛΟΓΙΟ";
  if (!r.skipped.empty())
    m += ".  ΔΕΝ ΔΙΑΒΑΣΤΗΚΑΝ " + std::to_string(r.skipped.size()) +
         " ΓΡΑΜΜΕΣ ΜΕ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΠΟΥ ΔΕΝ ΕΙΝΑΙ ΑΡΙΘΜΟΙ (ΓΡΑΜΜΕΣ " + lineList(r.skipped) + ")";
  if (!r.stopped.empty())
    m += ".  Η ΑΝΑΓΝΩΣΗ ΣΤΑΜΑΤΗΣΕ ΣΕ ΓΡΑΜΜΗ ΜΕ ΛΙΓΟΤΕΡΑ ΣΤΟΙΧΕΙΑ (ΓΡΑΜΜΗ " + lineList(r.stopped) +
         ")";
  return m;
}

}  // namespace zenko::jobs
