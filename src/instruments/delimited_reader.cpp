// Coordinate lists from GNSS receivers and other programs: one point a line, fields separated
// by tabs, semicolons, commas or blanks, a header line or none. The column order is the user's
// (letters P E N Z C, '-' for a column passed over) or suggested from the file. Where the
// separator is not a comma, a decimal comma is read as a point.
#include <algorithm>
#include <cmath>
#include <string>

#include "instruments/reader_support.h"
#include "text/number.h"

namespace zenko::instruments {
namespace {

// Stands for runs of blanks or tabs as the separator; splitFields collapses such runs, so this
// separator never yields empty fields.
constexpr char kBlanks = ' ';

// Looks at the first 20 non-empty lines. A tab inside a line decides at once; otherwise a
// semicolon anywhere beats a comma, so "1;2,5;3,1" gives ';' and its commas are read later as
// decimal commas.
char separatorOf(const std::vector<Line>& lines) {
  bool comma = false, semi = false;
  int seen = 0;
  for (const auto& l : lines) {
    if (trimView(l.text).empty()) continue;
    // The trimmed check ignores tabs that only indent or trail a line.
    if (l.text.find('\t') != std::string_view::npos && trimView(l.text).find('\t') != std::string_view::npos)
      return '\t';
    if (l.text.find(';') != std::string_view::npos) semi = true;
    if (l.text.find(',') != std::string_view::npos) comma = true;
    if (++seen == 20) break;
  }
  return semi ? ';' : comma ? ',' : kBlanks;
}

std::string_view unquote(std::string_view f) {
  f = trimView(f);
  // Only one pair of surrounding double quotes is removed, and the inside is trimmed again.
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = trimView(f.substr(1, f.size() - 2));
  return f;
}

void splitFields(std::string_view t, char sep, std::vector<std::string_view>& out) {
  out.clear();
  // With a single-character separator, empty fields are kept so that column positions stay fixed.
  if (sep != kBlanks) {
    for (auto f : splitAt(t, sep)) out.push_back(unquote(f));
    return;
  }
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    size_t s = i;
    while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
    if (i > s) out.push_back(unquote(t.substr(s, i - s)));
  }
}

std::optional<double> numberIn(std::string_view f, char sep) {
  if (auto v = strictNumber(f)) return v;
  // The decimal-comma retry happens only when the comma is not itself the separator.
  if (sep != ',' && f.find(',') != std::string_view::npos) return strictNumber(text::decimalComma(f));
  return std::nullopt;
}

// Only ASCII letters are raised, so the Greek names in headerLetter match only as written, in
// capitals.
std::string upper(std::string_view s) {
  std::string u(s);
  for (auto& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

// X maps to E and Y maps to N. A name outside these lists gives '-'.
char headerLetter(std::string_view name) {
  const std::string u = upper(name);
  for (const char* p : {"P", "PT", "PNT", "POINT", "NAME", "ID", "NO", "NUMBER", "ΣΗΜΕΙΟ", "Α/Α"})
    if (u == p) return 'P';
  for (const char* e : {"E", "X", "EAST", "EASTING", "EASTINGS"})
    if (u == e) return 'E';
  for (const char* n : {"N", "Y", "NORTH", "NORTHING", "NORTHINGS"})
    if (u == n) return 'N';
  for (const char* z : {"Z", "H", "ELEV", "ELEVATION", "HEIGHT", "ALT", "ALTITUDE", "ORTHO"})
    if (u == z) return 'Z';
  for (const char* c : {"C", "CODE", "DESC", "DESCRIPTION", "FEATURE", "ΚΩΔΙΚΟΣ"})
    if (u == c) return 'C';
  return '-';
}

struct Shape {
  char sep = ',';
  int headerLine = 0;  // the line number of the header, 0 for none
  std::vector<std::string_view> header;
};

// The first non-empty line is a header when its second and third fields are not numbers.
Shape shapeOf(const std::vector<Line>& lines) {
  Shape s;
  s.sep = separatorOf(lines);
  std::vector<std::string_view> f;
  for (const auto& l : lines) {
    if (trimView(l.text).empty()) continue;
    splitFields(l.text, s.sep, f);
    int numbers = 0;
    // Tests the second and third fields. "P,E,N" has no numbers and so is a header;
    // "1,100.5,200.3" has two and is data. A line with fewer than three fields always counts as a
    // header.
    for (size_t i = 1; i < f.size() && i < 3; ++i)
      if (numberIn(f[i], s.sep)) ++numbers;
    if (numbers < 2) {
      s.headerLine = l.number;
      s.header = f;
    }
    // Only the first non-empty line is examined.
    break;
  }
  return s;
}

ColumnGuess guess(const std::vector<Line>& lines, const Shape& shape) {
  ColumnGuess g;
  // A header such as "ID,X,Y,H" gives "PENZ". A repeated letter becomes '-', and without both E
  // and N the values decide instead.
  if (shape.headerLine) {
    std::string cols;
    for (auto h : shape.header) {
      char c = headerLetter(h);
      if (c != '-' && cols.find(c) != std::string::npos) c = '-';
      cols += c;
    }
    if (cols.find('E') != std::string::npos && cols.find('N') != std::string::npos) {
      if (cols.find('P') == std::string::npos && cols[0] == '-') cols[0] = 'P';
      g.columns = cols;
      g.certain = true;
      return g;
    }
  }
  // From the values of the first data lines: the first column is the point, numbers after it
  // are the coordinates and the height, a text column the code.
  std::vector<std::string_view> f;
  std::vector<int> numeric, text;
  std::vector<bool> below1e6, atLeast1e6;
  int rows = 0;
  for (const auto& l : lines) {
    if (l.number == shape.headerLine || trimView(l.text).empty()) continue;
    splitFields(l.text, shape.sep, f);
    // Columns are sized to the widest line. A new column starts as both below and at least 1e6
    // until its numbers say otherwise.
    if (f.size() > numeric.size()) {
      numeric.resize(f.size(), 0);
      text.resize(f.size(), 0);
      below1e6.resize(f.size(), true);
      atLeast1e6.resize(f.size(), true);
    }
    for (size_t i = 0; i < f.size(); ++i) {
      auto v = numberIn(f[i], shape.sep);
      if (v) {
        ++numeric[i];
        if (std::abs(*v) >= 1e6) below1e6[i] = false;
        if (std::abs(*v) < 1e6) atLeast1e6[i] = false;
      } else if (!f[i].empty()) {
        ++text[i];
      }
    }
    // At most 50 data lines are sampled.
    if (++rows == 50) break;
  }
  // At least one character, so cols[0] exists even when no data line was seen.
  std::string cols(std::max<size_t>(numeric.size(), 1), '-');
  cols[0] = 'P';
  std::vector<size_t> coords;
  // The first three columns after the point that hold numbers and no text become coordinates. The
  // first column holding any text becomes the code.
  for (size_t i = 1; i < numeric.size(); ++i) {
    if (numeric[i] > 0 && text[i] == 0 && coords.size() < 3)
      coords.push_back(i);
    else if (text[i] > 0 && cols.find('C') == std::string::npos)
      cols[i] = 'C';
  }
  if (coords.size() < 2) {
    g.columns = "PENZ";
    return g;
  }
  size_t a = coords[0], b = coords[1];
  // Northings of a transverse Mercator grid run in the millions where eastings do not.
  if (atLeast1e6[a] && below1e6[b]) {
    cols[a] = 'N';
    cols[b] = 'E';
    g.certain = true;
  } else {
    cols[a] = 'E';
    cols[b] = 'N';
    g.certain = below1e6[a] && atLeast1e6[b];
  }
  if (coords.size() > 2) cols[coords[2]] = 'Z';
  while (cols.size() > 1 && cols.back() == '-') cols.pop_back();
  g.columns = cols;
  return g;
}

Status checkColumns(const std::string& cols) {
  auto count = [&](char c) { return std::count(cols.begin(), cols.end(), c); };
  bool letters = cols.find_first_not_of("PENZC-") == std::string::npos;
  // '-' may repeat; E and N must each appear exactly once, and P, Z and C at most once.
  if (!letters || count('E') != 1 || count('N') != 1 || count('P') > 1 || count('Z') > 1 ||
      count('C') > 1)
    return Error{"ΑΚΥΡΗ ΣΕΙΡΑ ΣΤΗΛΩΝ \"" + cols +
                 "\": ΓΡΑΜΜΑΤΑ P, E, N, Z, C ΚΑΙ - , ΤΑ E ΚΑΙ N ΑΠΑΡΑΙΤΗΤΑ, ΚΑΘΕ ΓΡΑΜΜΑ ΜΙΑ ΦΟΡΑ"};
  return {};
}

}  // namespace

ColumnGuess suggestColumns(std::string_view bytes) {
  // Only the first 64 KiB is split into lines for the suggestion.
  auto lines = splitFileLines(bytes.substr(0, 64 * 1024));
  return guess(lines, shapeOf(lines));
}

Result<ReadResult> readDelimited(std::string_view bytes, const ReadOptions& options) {
  ReadResult result;
  result.format = Format::Delimited;
  const auto lines = splitFileLines(bytes);
  const Shape shape = shapeOf(lines);
  std::string cols;
  // Blanks are dropped and lowercase is raised, so "p e n z" becomes "PENZ".
  for (char c : options.columns)
    if (c != ' ') cols += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (cols.empty()) {
    // The guess gets at most the first 200 lines, of which it samples 50 data lines.
    std::vector<Line> head(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 200));
    auto g = guess(head, shape);
    cols = g.columns;
    if (!g.certain)
      result.warnings.push_back(
          {0, "Η ΣΕΙΡΑ ΤΩΝ ΣΤΗΛΩΝ ΔΕΝ ΔΗΛΩΝΕΤΑΙ ΟΥΤΕ ΦΑΙΝΕΤΑΙ ΑΠΟ ΤΙΣ ΤΙΜΕΣ: ΘΕΩΡΗΘΗΚΕ " + cols +
                  " (ΕΠΙΛΟΓΗ --columns)"});
  }
  auto st = checkColumns(cols);
  // An invalid column order fails the whole read.
  if (!st) return st.error();
  result.columns = cols;
  const size_t P = cols.find('P'), E = cols.find('E'), N = cols.find('N'), Z = cols.find('Z'),
               C = cols.find('C');
  // A line must reach the later of E and N: "P-EN" needs 4 fields. Z, P and C past the end are
  // simply absent.
  const size_t need = std::max(E, N) + 1;
  const DistanceUnit unit = options.distances.value_or(DistanceUnit::Metre);
  std::vector<std::string_view> f;
  result.records.reserve(lines.size());
  for (const auto& l : lines) {
    if (l.number == shape.headerLine || trimView(l.text).empty()) continue;
    splitFields(l.text, shape.sep, f);
    // The first line that is too short aborts the read, and no records are returned.
    if (f.size() < need)
      return lineError(l.number, "ΛΙΓΟΤΕΡΑ ΠΕΔΙΑ ΑΠΟ ΟΣΑ ΖΗΤΑ Η ΣΕΙΡΑ ΣΤΗΛΩΝ " + cols);
    Record r;
    r.line = l.number;
    r.kind = RecordKind::Point;
    if (P != std::string::npos && P < f.size()) r.point = f[P];
    if (C != std::string::npos && C < f.size()) r.code = f[C];
    auto coordinate = [&](size_t col, std::optional<double>& out, bool required) -> Status {
      // Only the height may be empty; it is then left unset.
      if (col == std::string::npos || col >= f.size() || (!required && f[col].empty())) return {};
      std::optional<double> v = lengthFromText(f[col], unit);
      if (!v && shape.sep != ',' && f[col].find(',') != std::string_view::npos)
        v = lengthFromText(text::decimalComma(f[col]), unit);
      if (!v)
        return lineError(l.number, std::string(kMsgBadNumber) + " \"" + std::string(f[col]) + "\"");
      out = *v;
      return {};
    };
    // E, then N, then Z, stopping at the first failure.
    st = coordinate(E, r.x, true);
    if (st) st = coordinate(N, r.y, true);
    if (st) st = coordinate(Z, r.z, false);
    if (!st) return st.error();
    result.records.push_back(std::move(r));
  }
  return result;
}

}  // namespace zenko::instruments
